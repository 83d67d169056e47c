/*
 * Loads the emoji catalogue from a serialized GVariant and answers group, code point and text
 * queries on it. The reader checks the data as a whole, then drops single entries that cannot be
 * used, and the constructor builds the group lists and the search texts from what remains. Groups
 * and searches return positions in the emoji vector, so that vector's order must not change once
 * the indexes exist. A code point of 0 inside an emoji marks the place where a skin tone goes.
 */
#include "features/workspace/presentation/emojis/catalogo_de_emojis.h"

#include <algorithm>

#include <glib.h>

#include "core/utils/utf16.h"

namespace zavilo {
namespace {

// Emojis of this group have no category in the list below and are skipped by buscar, yet
// buscarPorPuntos still finds them.
constexpr std::uint32_t kGrupoDeTonos = 2;
// leerEntrada rejects higher groups, and the constructor sizes grupos_ from this value.
constexpr std::uint32_t kUltimoGrupo = 9;

constexpr CategoriaDeEmojis kCategorias[] = {
    {0, "emoji-people-symbolic", "Caras y emociones"},
    {1, "emoji-body-symbolic", "Personas y cuerpo"},
    {3, "emoji-nature-symbolic", "Animales y naturaleza"},
    {4, "emoji-food-symbolic", "Comida y bebida"},
    {5, "emoji-travel-symbolic", "Viajes y lugares"},
    {6, "emoji-activities-symbolic", "Actividades"},
    {7, "emoji-objects-symbolic", "Objetos"},
    {8, "emoji-symbols-symbolic", "Símbolos"},
    {9, "emoji-flags-symbolic", "Banderas"},
};

// Rejects surrogates and values beyond Unicode. 0 passes, as it is the tone placeholder.
bool valido(char32_t punto) { return punto <= 0x10FFFF && !(punto >= 0xD800 && punto <= 0xDFFF); }

// Splits the lower-cased query at blanks: "  Gato  negro" gives "gato" and "negro". For the last
// word find_first_of returns npos, which min cuts down to the text's length.
std::vector<std::string> palabrasDe(std::string_view consulta) {
  std::vector<std::string> palabras;
  const std::string plegada = enMinusculas(consulta);
  std::size_t i = 0;
  while (i < plegada.size()) {
    const std::size_t inicio = plegada.find_first_not_of(" \t\n", i);
    if (inicio == std::string::npos) break;
    const std::size_t fin = std::min(plegada.find_first_of(" \t\n", inicio), plegada.size());
    palabras.push_back(plegada.substr(inicio, fin - inicio));
    i = fin;
  }
  return palabras;
}

// Reads one "(ausasu)" entry; nothing when it cannot be offered.
std::optional<Emoji> leerEntrada(GVariant* entrada) {
  // Each child fetched is a new reference, so the function has no early return before the unref
  // loop. The strings are copied into the emoji before that point, because their memory belongs to
  // the variants.
  GVariant* puntosV = g_variant_get_child_value(entrada, 0);
  GVariant* nombreV = g_variant_get_child_value(entrada, 1);
  GVariant* palabrasV = g_variant_get_child_value(entrada, 2);
  GVariant* grupoV = g_variant_get_child_value(entrada, 3);
  Emoji emoji;
  gsize n = 0;
  const auto* puntos = static_cast<const guint32*>(g_variant_get_fixed_array(puntosV, &n, sizeof(guint32)));
  // An empty sequence is refused, and the loop stops at the first invalid code point.
  bool bien = n > 0;
  for (gsize i = 0; bien && i < n; ++i) {
    bien = valido(puntos[i]);
    emoji.puntos.push_back(puntos[i]);
  }
  emoji.nombre = g_variant_get_string(nombreV, nullptr);
  const gsize cuantas = g_variant_n_children(palabrasV);
  for (gsize i = 0; i < cuantas; ++i) {
    GVariant* palabra = g_variant_get_child_value(palabrasV, i);
    emoji.palabras.emplace_back(g_variant_get_string(palabra, nullptr));
    g_variant_unref(palabra);
  }
  emoji.grupo = g_variant_get_uint32(grupoV);
  bien = bien && emoji.grupo <= kUltimoGrupo && !emoji.nombre.empty();
  for (GVariant* v : {puntosV, nombreV, palabrasV, grupoV}) g_variant_unref(v);
  if (!bien) return std::nullopt;
  return emoji;
}

}  // namespace

bool esTono(char32_t punto) { return punto >= kTonos[0] && punto <= kTonos[4]; }

bool Emoji::tomaTonos() const { return std::find(puntos.begin(), puntos.end(), 0) != puntos.end(); }

// Each 0 becomes the tone, or disappears when there is none or the value given is not a tone: {A,
// 0, B} gives A, tone, B or just A, B.
std::string Emoji::texto(std::optional<char32_t> tono) const {
  std::vector<char32_t> conTono;
  for (char32_t p : puntos) {
    if (p != 0) conTono.push_back(p);
    else if (tono && esTono(*tono)) conTono.push_back(*tono);
  }
  return textoDePuntos(conTono);
}

std::string textoDePuntos(const std::vector<char32_t>& puntos) {
  std::string texto;
  for (char32_t p : puntos) {
    if (p == 0 || !valido(p)) continue;
    // g_unichar_to_utf8 may write up to 6 bytes and adds no terminator, so its returned length is
    // what gets appended.
    char bytes[6];
    texto.append(bytes, static_cast<std::size_t>(g_unichar_to_utf8(p, bytes)));
  }
  return texto;
}

std::span<const CategoriaDeEmojis> categoriasDeEmojis() { return kCategorias; }

// Expects groups no higher than kUltimoGrupo, since grupos_ is indexed without a check.
// buscables_[i] belongs to emojis_[i].
CatalogoDeEmojis::CatalogoDeEmojis(std::vector<Emoji> emojis)
    : emojis_(std::move(emojis)), grupos_(kUltimoGrupo + 1) {
  buscables_.reserve(emojis_.size());
  for (std::size_t i = 0; i < emojis_.size(); ++i) {
    const Emoji& e = emojis_[i];
    grupos_[e.grupo].push_back(i);
    // One lower-cased text per emoji; a query word never holds a line break,
    // so it is found inside one of the joined parts.
    std::string buscable = enMinusculas(e.nombre);
    for (const auto& p : e.palabras) buscable += "\n" + enMinusculas(p);
    buscables_.push_back(std::move(buscable));
  }
}

// An unknown group returns a static empty list, so the reference stays valid.
const std::vector<std::size_t>& CatalogoDeEmojis::delGrupo(std::uint32_t grupo) const {
  static const std::vector<std::size_t> ninguno;
  return grupo < grupos_.size() ? grupos_[grupo] : ninguno;
}

// Compares whole sequences, tone placeholders included: the caller must pass the 0 where the
// catalogue has it. The pointer refers into the catalogue and lasts no longer than it does.
const Emoji* CatalogoDeEmojis::buscarPorPuntos(const std::vector<char32_t>& puntos) const {
  auto it = std::find_if(emojis_.begin(), emojis_.end(), [&](const Emoji& e) { return e.puntos == puntos; });
  return it == emojis_.end() ? nullptr : &*it;
}

// An emoji matches when all the words occur in its text, in whatever order and also inside longer
// words: "ne ga" finds "gato negro". A blank query finds nothing, and results keep the catalogue's
// order.
std::vector<std::size_t> CatalogoDeEmojis::buscar(std::string_view consulta) const {
  const auto palabras = palabrasDe(consulta);
  std::vector<std::size_t> hallados;
  if (palabras.empty()) return hallados;
  for (std::size_t i = 0; i < emojis_.size(); ++i) {
    if (emojis_[i].grupo == kGrupoDeTonos) continue;
    const std::string& texto = buscables_[i];
    if (std::all_of(palabras.begin(), palabras.end(),
                    [&](const std::string& palabra) { return texto.find(palabra) != std::string::npos; }))
      hallados.push_back(i);
  }
  return hallados;
}

std::variant<CatalogoDeEmojis, std::string> leerCatalogoDeEmojis(std::span<const std::uint8_t> datos) {
  if (datos.empty()) return std::string("los datos de emojis están vacíos");
  // g_bytes_new copies the data, so the caller's buffer is not needed afterwards.
  GBytes* bytes = g_bytes_new(datos.data(), datos.size());
  // The new variant is floating; ref_sink turns that into a reference owned here, released on both
  // ways out. It also holds its own reference to the bytes, so they can be dropped next.
  GVariant* raiz = g_variant_ref_sink(g_variant_new_from_bytes(G_VARIANT_TYPE("a(ausasu)"), bytes, FALSE));
  g_bytes_unref(bytes);
  // Data out of normal form reads as defaults everywhere: say it is damaged
  // instead of offering an empty or half-read picker.
  if (!g_variant_is_normal_form(raiz)) {
    g_variant_unref(raiz);
    return std::string("los datos de emojis están dañados");
  }
  std::vector<Emoji> emojis;
  const gsize n = g_variant_n_children(raiz);
  emojis.reserve(n);
  for (gsize i = 0; i < n; ++i) {
    GVariant* entrada = g_variant_get_child_value(raiz, i);
    // An unusable entry is skipped without failing the load, so the catalogue may hold fewer than
    // n emojis.
    if (auto emoji = leerEntrada(entrada)) emojis.push_back(std::move(*emoji));
    g_variant_unref(entrada);
  }
  g_variant_unref(raiz);
  return CatalogoDeEmojis(std::move(emojis));
}

}  // namespace zavilo
