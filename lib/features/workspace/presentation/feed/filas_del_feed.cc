/*
 * Derives what each feed row shows from a chat's list of messages: day separators, the unread
 * divider, author groups and runs of notices folded into blocks. Rows are worked out on demand:
 * `en` calls `derivar`, which relies on `derivarSinBloque` and records progress in `estado_`, so
 * later reads are cheap. The key methods translate between message positions, oldest first, and
 * screen rows, newest first, with the typing row at 0 and the loading row after the oldest
 * message. `galeria` collects the images once and keeps them.
 */
#include "features/workspace/presentation/feed/filas_del_feed.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>

#include "core/config/api_config.h"

namespace zavilo::feed {
namespace {

// Keys of rows whose message has no unique id: a control character keeps
// them apart from any id the server hands out.
constexpr std::string_view kPrefijoSinId = "\x1fsin-id-";

bool esTipo(const Json& mensaje, std::string_view tipo) { return json::text(mensaje, "type") == tipo; }

// The keys of one message that every build reads, found in one pass over
// it: a message's keys are a list, and looking each one up walks it again.
// Pointers into the message, which outlives them.
struct Campos {
  const std::string* id = nullptr;  // a text id only
  const Json* tipo = nullptr;
  const Json* creado = nullptr;
  const Json* remitenteId = nullptr;
  const Json* remitente = nullptr;
  bool mio = false;
  bool eliminado = false;

  static Campos de(const Json& mensaje) {
    Campos c;
    // A message that is not an object yields the defaults: no id, no type, no author.
    if (!mensaje.is_object()) return c;
    for (auto it = mensaje.begin(); it != mensaje.end(); ++it) {
      const std::string& clave = it.key();
      const Json& valor = it.value();
      if (clave == "id") c.id = valor.is_string() ? &valor.get_ref<const std::string&>() : nullptr;
      else if (clave == "type") c.tipo = &valor;
      else if (clave == "createdAtMs") c.creado = &valor;
      else if (clave == "senderId") c.remitenteId = &valor;
      else if (clave == "sender") c.remitente = &valor;
      else if (clave == "isMe") c.mio = json::isTrue(valor);
      else if (clave == "deleted") c.eliminado = json::isTrue(valor);
    }
    return c;
  }
  // As `json::text(mensaje, "type") == tipo` reads it, for the names of types.
  bool esTipo(std::string_view nombre) const {
    return tipo && tipo->is_string() && tipo->get_ref<const std::string&>() == nombre;
  }
  bool esAviso() const { return esTipo("system") && !eliminado; }
  // The author as `autorDe` reads it; a text is not copied.
  std::string_view autor(std::string& respaldo) const {
    // `senderId` wins over `sender`, and null counts as absent. The view returned points into the
    // message or into `respaldo`, so both must outlive it.
    for (const Json* valor : {remitenteId, remitente}) {
      if (!valor || valor->is_null()) continue;
      if (valor->is_string()) return valor->get_ref<const std::string&>();
      respaldo = json::dump(*valor);
      return respaldo;
    }
    return {};
  }
};

// `empiezaTanda` over the keys already read.
bool empiezaOtraTanda(const Campos* anterior, const Campos& actual) {
  if (!anterior) return true;
  // Looks at the type alone, so a deleted system message also breaks a group, though `esAviso` no
  // longer counts it as a notice.
  if (anterior->esTipo("system") || actual.esTipo("system")) return true;
  if (anterior->mio != actual.mio) return true;
  if (anterior->mio) return false;
  // Two buffers, because both views are alive during the comparison; a shared one would be
  // overwritten by the second author.
  std::string unRespaldo, otroRespaldo;
  return anterior->autor(unRespaldo) != actual.autor(otroRespaldo);
}

bool tieneBytes(const Json& mensaje) {
  const Json* bytes = json::find(mensaje, "bytes");
  return bytes && !bytes->is_null();
}

std::string aMinusculasAscii(std::string texto) {
  // Changes A to Z alone, leaving the bytes of UTF-8 characters intact.
  std::transform(texto.begin(), texto.end(), texto.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return texto;
}

}  // namespace

std::string autorDe(const Json& mensaje) {
  for (std::string_view clave : {"senderId", "sender"}) {
    const Json* valor = json::find(mensaje, clave);
    if (valor && !valor->is_null()) {
      if (auto texto = json::asText(*valor)) return *texto;
      // An author that is not text is compared by its JSON form.
      return json::dump(*valor);
    }
  }
  return {};
}

// The same rule as `empiezaOtraTanda`, over whole messages; the two must change together.
bool empiezaTanda(const Json* anterior, const Json& actual) {
  if (!anterior) return true;
  if (esTipo(*anterior, "system") || esTipo(actual, "system")) return true;
  const bool anteriorMio = json::flag(*anterior, "isMe"), actualMio = json::flag(actual, "isMe");
  if (anteriorMio != actualMio) return true;
  if (anteriorMio) return false;
  return autorDe(*anterior) != autorDe(actual);
}

bool pareceImagen(std::optional<std::string_view> mediaUrl, bool conBytes) {
  if (conBytes) return true;
  if (!mediaUrl || mediaUrl->empty()) return false;
  std::string_view segmento = *mediaUrl;
  // Looks at the last segment alone, so a dot in the host or a folder is not taken for an
  // extension.
  if (auto barra = segmento.rfind('/'); barra != std::string_view::npos) segmento.remove_prefix(barra + 1);
  auto punto = segmento.rfind('.');
  // A name without an extension gets the benefit of the doubt.
  if (punto == std::string_view::npos) return true;
  static constexpr std::array<std::string_view, 6> kExtensiones{"png", "jpg", "jpeg", "webp", "gif", "bmp"};
  const std::string extension = aMinusculasAscii(std::string(segmento.substr(punto + 1)));
  return std::find(kExtensiones.begin(), kExtensiones.end(), extension) != kExtensiones.end();
}

bool esAviso(const Json& mensaje) { return esTipo(mensaje, "system") && !json::flag(mensaje, "deleted"); }

// Keeps a pointer to `mensajes`, not a copy: the list must outlive this object and stay unchanged,
// as derived rows are cached.
FilasDelFeed::FilasDelFeed(const Json& mensajes, const std::optional<std::string>& firstUnreadId,
                           const ZonaHoraria& zona)
    : lista_(mensajes.is_array() ? &mensajes : &json::emptyList()),
      firstUnreadId_(firstUnreadId),
      zona_(zona),
      filas_(lista_->size()),
      estado_(lista_->size(), Derivada::no),
      indice_(std::make_shared<IndiceDeMensajes>(*lista_)) {}

// Holds the version itself, so the list lives as long as this object. The given index is reused
// when its version and count match the list; otherwise a new one is built, since stale positions
// would point to other messages.
FilasDelFeed::FilasDelFeed(MensajesDeChat mensajes, std::shared_ptr<const IndiceDeMensajes> indice,
                           const std::optional<std::string>& firstUnreadId, const ZonaHoraria& zona)
    : sostenida_(mensajes ? std::move(mensajes) : VersionDeMensajes::suelta(Json::array())),
      lista_(&sostenida_->mensajes),
      firstUnreadId_(firstUnreadId),
      zona_(zona),
      filas_(lista_->size()),
      estado_(lista_->size(), Derivada::no),
      indice_(indice && indice->version() == sostenida_->version && indice->cantidad() == lista_->size()
                  ? std::move(indice)
                  : std::make_shared<IndiceDeMensajes>(*lista_, sostenida_->version)) {}

// First stage, needing just the message and the one before it. `estado_` makes a second call
// return at once, which also protects the run fields that `derivar` writes later.
void FilasDelFeed::derivarSinBloque(std::size_t p) const {
  if (estado_[p] != Derivada::no) return;
  const Json& lista = *lista_;
  const Campos mensaje = Campos::de(lista[p]);
  const std::optional<Campos> anterior = p > 0 ? std::optional(Campos::de(lista[p - 1])) : std::nullopt;
  FilaDeMensaje& fila = filas_[p];
  if (const std::string* clave = indice_->claveEn(p)) fila.clave = *clave;
  // A day separator goes where the day differs from the previous message's,
  // or where that one carries no time.
  if (auto cuando = mensaje.creado ? json::asInteger(*mensaje.creado) : std::nullopt) {
    const auto antes = anterior && anterior->creado ? json::asInteger(*anterior->creado) : std::nullopt;
    const auto dia = antes ? diaLocalDe(*antes, zona_) : std::nullopt;
    // The first message, or one after a message without a time, has no day to compare with and so
    // opens a new one.
    fila.nuevoDia = !dia || !dia->contiene(*cuando);
  }
  fila.divisor = mensaje.id && firstUnreadId_ && *mensaje.id == *firstUnreadId_;
  fila.empiezaGrupo = fila.nuevoDia || fila.divisor || empiezaOtraTanda(anterior ? &*anterior : nullptr, mensaje);
  // Provisional: a row is its own run of one until `derivar` finds it inside a longer run of
  // notices.
  fila.forma = FormaDeFila::mensaje;
  fila.finDeRacha = p;
  estado_[p] = Derivada::sinBloque;
}

void FilasDelFeed::derivar(std::size_t p) const {
  if (estado_[p] == Derivada::entera) return;
  const Json& lista = *lista_;
  derivarSinBloque(p);
  if (!esAviso(lista[p])) {
    estado_[p] = Derivada::entera;
    return;
  }
  // Runs of notices: a run goes on while the next one is a notice that
  // neither starts a new day nor carries the divider. The whole run is
  // derived at once, so each notice is walked over once.
  const auto sigue = [&](std::size_t q) {
    if (!esAviso(lista[q])) return false;
    // The flags read next exist once the first stage has run for `q`.
    derivarSinBloque(q);
    return !filas_[q].nuevoDia && !filas_[q].divisor;
  };
  // Any notice of a run may be asked for first, so the walk goes back to where the run starts and
  // then forward to its end. Asking for 5 in a run 4 to 6 finds 4 and 6.
  std::size_t inicio = p;
  while (inicio > 0 && sigue(inicio) && esAviso(lista[inicio - 1])) --inicio;
  std::size_t fin = inicio;
  while (fin + 1 < filas_.size() && sigue(fin + 1)) ++fin;
  for (std::size_t q = inicio; q <= fin; ++q) {
    // Row 0 can be reached by the backward walk without passing through `sigue`, because `inicio >
    // 0` is tested first; here it gets its first stage.
    derivarSinBloque(q);
    filas_[q].finDeRacha = fin;
    // For a run 4 to 6, row 4 becomes the block and 5 and 6 are hidden under it; a notice alone
    // stays an ordinary row.
    filas_[q].forma = fin == inicio ? FormaDeFila::mensaje : q == inicio ? FormaDeFila::bloque : FormaDeFila::avisoOculto;
    estado_[q] = Derivada::entera;
  }
}

const FilaDeMensaje& FilasDelFeed::en(std::size_t posicion) const {
  // The reference returned points into `filas_`, sized at construction and not resized by
  // deriving.
  if (posicion >= filas_.size()) throw std::out_of_range("FilasDelFeed::en");
  derivar(posicion);
  return filas_[posicion];
}

const std::vector<ImagenDeGaleria>& FilasDelFeed::galeria() const {
  if (galeria_) return *galeria_;
  // Set before the loop, so a chat without images is also remembered and not searched again.
  galeria_.emplace();
  for (const Json& mensaje : *lista_) {
    const Campos campos = Campos::de(mensaje);
    if (!campos.id || !campos.esTipo("image") || campos.eliminado) continue;
    const std::string& id = *campos.id;
    const auto media = json::optionalText(mensaje, "mediaUrl");
    const bool conBytes = tieneBytes(mensaje);
    if (!pareceImagen(media, conBytes)) continue;
    ImagenDeGaleria imagen{id, "Imagen de " + json::text(mensaje, "sender"), {}, {}, {}};
    // Bytes at hand take precedence; the address and cache key are filled in just for images that
    // must be fetched.
    if (conBytes) {
      imagen.bytes = mensaje.at("bytes");
    } else {
      imagen.url = ApiConfig::mediaUrl(media);
      imagen.claveDeCache = "msg_" + id;
    }
    galeria_->push_back(std::move(imagen));
  }
  return *galeria_;
}

std::vector<std::string> FilasDelFeed::clavesDeFilas(bool cargandoAnteriores) const {
  std::vector<std::string> claves;
  claves.reserve(filas_.size() + 2);
  claves.emplace_back(kClaveEscribiendo);
  // Counts down from the newest: with 3 messages, position 2 lands in row 1 and position 0 in row
  // 3. Testing before the decrement avoids wrapping below zero.
  for (std::size_t i = filas_.size(); i-- > 0;) {
    const std::string* clave = indice_->claveEn(i);
    claves.push_back(clave ? *clave : std::string(kPrefijoSinId) + std::to_string(i));
  }
  if (cargandoAnteriores) claves.emplace_back(kClaveCargando);
  return claves;
}

std::optional<std::size_t> FilasDelFeed::filaDeClave(std::string_view clave) const {
  if (clave == kClaveEscribiendo) return 0;
  const auto posicion = indice_->posicionDe(clave);
  if (!posicion) return std::nullopt;
  // The inverse of the order in `clavesDeFilas`; the typing row at 0 shifts messages by one.
  return filas_.size() - *posicion;
}

// Also resolves the keys that `clavesDeFilas` makes up: the loading row and messages without a
// unique id, whose position is read back from the key.
std::optional<std::size_t> FilasDelFeed::filaDeSuClave(std::string_view clave) const {
  if (clave == kClaveCargando) return filas_.size() + 1;
  if (clave.starts_with(kPrefijoSinId)) {
    clave.remove_prefix(kPrefijoSinId.size());
    std::size_t posicion = 0;
    const auto [fin, error] = std::from_chars(clave.data(), clave.data() + clave.size(), posicion);
    // The whole rest must be a number within the list: "12x" or a position past the end finds no
    // row.
    if (error != std::errc() || fin != clave.data() + clave.size() || posicion >= filas_.size()) return std::nullopt;
    return filas_.size() - posicion;
  }
  return filaDeClave(clave);
}

std::optional<std::size_t> FilasDelFeed::posicionDeFila(std::size_t fila) const {
  // Row 0 and the row past the oldest message hold no message.
  if (fila == 0 || fila > filas_.size()) return std::nullopt;
  return filas_.size() - fila;
}

bool FilasDelFeed::bloqueForzado(std::size_t posicion, std::optional<std::size_t> searchFocusedIndex) const {
  if (!searchFocusedIndex || posicion >= filas_.size()) return false;
  // True when the focused message lies between this position and the end of its run: in a run 4 to
  // 6, focus on 5 forces the block at 4.
  return *searchFocusedIndex >= posicion && *searchFocusedIndex <= en(posicion).finDeRacha;
}

}  // namespace zavilo::feed
