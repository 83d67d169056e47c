/*
 * Keeps the chosen ids in order, the ids chosen at load, a filter and a search, and works out
 * everything shown from them on demand. `visibles` applies search and filter together; the
 * summary, the bulk label and the bulk action all start from it, so label and action agree for the
 * same state and time. The choice is stored apart from the visible list, so hiding a chat does not
 * unchoose it. Saving depends on the difference from the load and on the limit.
 */
#include "features/workspace/presentation/reglas_de_paneles/eleccion_de_chats.h"

#include <algorithm>
#include <cstdlib>
#include <regex>

#include "core/utils/utf16.h"

namespace zavilo {
namespace {

// 2,592,000 seconds are 30 days of 86,400. The LL matters: the product, 2,592,000,000, does not
// fit a 32-bit int.
constexpr std::int64_t kTreintaDiasMs = 2'592'000LL * 1000;

bool hay(const std::vector<std::string>& lista, const std::string& id) {
  return std::find(lista.begin(), lista.end(), id) != lista.end();
}

// Filters its own copy of the list; the pointers still lead to the chats held by the choice.
std::vector<const ChatElegible*> permitidos(std::vector<const ChatElegible*> lista) {
  std::erase_if(lista, [](const ChatElegible* c) { return !c->permitido; });
  return lista;
}

}  // namespace

std::string nombreDe(FiltroDeChats filtro) {
  switch (filtro) {
    case FiltroDeChats::recientes: return "recientes";
    case FiltroDeChats::fijados: return "fijados";
    case FiltroDeChats::equipos: return "equipos";
    case FiltroDeChats::directos: return "directos";
  }
  return {};
}

std::string etiquetaDe(FiltroDeChats filtro) {
  std::string nombre = nombreDe(filtro);
  // ASCII arithmetic: 'r' is 114, and 114 - 97 + 65 = 82, 'R'. It holds because each filter's name
  // starts with a plain lower-case letter.
  nombre[0] = static_cast<char>(nombre[0] - 'a' + 'A');
  return nombre;
}

const std::vector<FiltroDeChats>& filtrosDeChats() {
  static const std::vector<FiltroDeChats> filtros = {FiltroDeChats::recientes, FiltroDeChats::fijados,
                                                     FiltroDeChats::equipos, FiltroDeChats::directos};
  return filtros;
}

std::string plano(const std::string& texto) {
  // Both strings pair up by position, so a new letter must go at the same place in each: ñ, at
  // index 20, becomes the n at index 20. UTF-16 makes every accented letter here a single unit,
  // which UTF-8 would not.
  static const std::u16string acentos = u"áàäâéèëêíìïîóòöôúùüûñ";
  static const std::u16string planas = u"aaaaeeeeiiiioooouuuun";
  std::u16string letras = utf16::aUtf16(enMinusculas(texto));
  for (char16_t& letra : letras) {
    auto donde = acentos.find(letra);
    if (donde != std::u16string::npos) letra = planas[donde];
  }
  return utf16::aUtf8(letras);
}

ColorDeChat colorDeChat(const ChatElegible& chat) {
  static const std::regex hex("^#[0-9a-fA-F]{6}$");
  // The pattern also guards `stoul`: exactly six hex digits can neither throw nor exceed 24 bits.
  // "#0f2615" gives 0x0F2615.
  if (chat.equipoColor && std::regex_match(*chat.equipoColor, hex)) {
    return {static_cast<std::uint32_t>(std::stoul(chat.equipoColor->substr(1), nullptr, 16)), 0};
  }
  // FNV-1a: stable across runs, unlike std::hash.
  std::uint32_t hash = 2166136261u;
  // Reading bytes as unsigned avoids sign extension of non-ASCII ones, and the product wraps
  // modulo 2^32. An empty name keeps the seed, whose remainder by 5 is 1.
  for (unsigned char c : chat.nombre) hash = (hash ^ c) * 16777619u;
  return {std::nullopt, static_cast<int>(hash % 5)};
}

EleccionDeChats::EleccionDeChats(std::vector<ChatElegible> chats) : chats_(std::move(chats)) {
  for (const ChatElegible& chat : chats_) {
    // Repeated ids enter once, which `hayCambios` relies on. A chat marked chosen is kept even
    // when it is not `permitido`.
    if (chat.elegido && !hay(elegidos_, chat.id)) elegidos_.push_back(chat.id);
  }
  inicial_ = elegidos_;
}

bool EleccionDeChats::elegido(const std::string& id) const { return hay(elegidos_, id); }

void EleccionDeChats::alternar(const std::string& id) {
  auto chat = std::find_if(chats_.begin(), chats_.end(), [&](const ChatElegible& c) { return c.id == id; });
  // An unknown id is ignored too. A chat chosen at load but not `permitido` stays chosen, as it
  // cannot be toggled off.
  if (chat == chats_.end() || !chat->permitido) return;
  auto it = std::find(elegidos_.begin(), elegidos_.end(), id);
  if (it == elegidos_.end()) elegidos_.push_back(id);
  else elegidos_.erase(it);
}

void EleccionDeChats::tocarFiltro(FiltroDeChats filtro) {
  if (filtro_ == filtro) filtro_.reset();
  else filtro_ = filtro;
}

std::vector<const ChatElegible*> EleccionDeChats::visibles(std::int64_t ahoraMs) const {
  // The search is folded the same way as the names, so accents and case do not matter on either
  // side.
  const std::string s = plano(std::string(trim(busqueda_)));
  std::vector<const ChatElegible*> lista;
  for (const ChatElegible& chat : chats_) {
    if (!s.empty() && plano(chat.nombre).find(s) == std::string::npos) continue;
    if (filtro_) {
      // In these cases `continue` skips to the next chat, while `break` only leaves the switch and
      // lets the chat be added.
      switch (*filtro_) {
        case FiltroDeChats::recientes:
          // A chat with no last message counts as time 0 and drops out. One exactly thirty days
          // old stays: at 1,700,000,000,000 the oldest time kept is 1,697,408,000,000.
          if (chat.ultimoMensajeAt.value_or(0) < ahoraMs - kTreintaDiasMs) continue;
          break;
        case FiltroDeChats::fijados:
          if (!chat.fijado) continue;
          break;
        case FiltroDeChats::equipos:
          if (!chat.equipoNombre) continue;
          break;
        case FiltroDeChats::directos:
          if (!chat.esDirecto()) continue;
          break;
      }
    }
    // Points into `chats_`, so the result must not outlive this object.
    lista.push_back(&chat);
  }
  return lista;
}

std::string EleccionDeChats::resumen(std::int64_t ahoraMs) const {
  const std::size_t n = visibles(ahoraMs).size();
  if (filtro_ || !trim(busqueda_).empty()) return std::to_string(n) + (n == 1 ? " chat" : " chats");
  return "Todos tus chats  " + std::to_string(n);
}

bool EleccionDeChats::todosElegidos(const std::vector<const ChatElegible*>& lista) const {
  // True for an empty list, which is why `textoMasivo` returns before asking.
  return std::all_of(lista.begin(), lista.end(), [&](const ChatElegible* c) { return elegido(c->id); });
}

std::optional<std::string> EleccionDeChats::textoMasivo(std::int64_t ahoraMs) const {
  const auto lista = permitidos(visibles(ahoraMs));
  if (lista.empty()) return std::nullopt;
  return (todosElegidos(lista) ? "Quitar los " : "Elegir los ") + std::to_string(lista.size());
}

void EleccionDeChats::aplicarMasivo(std::int64_t ahoraMs) {
  const auto lista = permitidos(visibles(ahoraMs));
  // Settled before the loop, which changes the very choice it looks at. With two of three chats
  // chosen it is false, and only the third is added.
  const bool quitar = todosElegidos(lista);
  for (const ChatElegible* chat : lista) {
    if (quitar) std::erase(elegidos_, chat->id);
    else if (!elegido(chat->id)) elegidos_.push_back(chat->id);
  }
}

EleccionDeChats::Contador EleccionDeChats::contador() const {
  const std::size_t k = elegidos_.size();
  Contador contador{std::to_string(k) + (k == 1 ? " elegido" : " elegidos"), std::nullopt};
  // The limit does not stop choosing, only saving: 300 of 320 reads "300 elegidos de 320", while
  // 301 reads "301 elegidos" and sets `pasado`.
  if (k <= kLimiteDeChatsElegidos) contador.texto += " de " + std::to_string(chats_.size());
  else contador.pasado = " · hasta 300";
  return contador;
}

bool EleccionDeChats::hayCambios() const {
  if (elegidos_.size() != inicial_.size()) return true;
  // Ids are unique in both lists, so equal sizes with every initial id still chosen mean the same
  // set. Order is ignored: removing a chat and adding it back is no change.
  return std::any_of(inicial_.begin(), inicial_.end(), [&](const std::string& id) { return !elegido(id); });
}

bool EleccionDeChats::puedeGuardar(bool guardando) const {
  return !guardando && hayCambios() && elegidos_.size() <= kLimiteDeChatsElegidos;
}

}  // namespace zavilo
