/*
 * Decides which voice note follows one that ended and starts it after a transition sound. empezo
 * records the current note, alTerminarSola looks for its successor, and seguir waits for the sound
 * before calling back to play it. A generation counter links them: a step remembers its number,
 * and any cut, outside start or newer step raises the counter, so the older step gives up when it
 * wakes.
 */
#include "features/workspace/presentation/controllers/cadena_de_notas.h"

namespace zavilo {

namespace {

// Only a text counts: these keys are never converted from numbers.
std::optional<std::string> soloTexto(const Json& map, std::string_view key) {
  const Json* value = json::find(map, key);
  return value ? json::asString(*value) : std::nullopt;
}

bool textoNoVacio(const Json& map, std::string_view key) {
  const auto value = soloTexto(map, key);
  return value && !value->empty();
}

bool esDeTipo(const Json& message, std::string_view type) {
  const Json* value = json::find(message, "type");
  return value && value->is_string() && value->get_ref<const std::string&>() == type;
}

bool borrado(const Json& message) { return json::flag(message, "deleted"); }

}  // namespace

bool esNotaDeVozReproducible(const Json& message) {
  return esDeTipo(message, "audio") && !borrado(message) &&
         (textoNoVacio(message, "mediaUrl") || textoNoVacio(message, "localPath"));
}

const Json* siguienteNotaEncadenable(const Json& messages, int from) {
  if (from < 0 || !messages.is_array()) return nullptr;
  for (std::size_t i = static_cast<std::size_t>(from) + 1; i < messages.size(); ++i) {
    const Json& message = messages[i];
    if (esNotaDeVozReproducible(message)) return &message;
    if (!message.is_object()) return nullptr;
    // With a note at 0, a system notice at 1, a deleted message at 2 and a note at 3, a search
    // from 0 returns the one at 3; a text message at 2 would have ended it.
    if (esDeTipo(message, "system") || borrado(message)) continue;
    return nullptr;
  }
  return nullptr;
}

// The members are read through this-> because the parameter of the same name has been moved from.
// This relies on mensaje being declared before id and duracion.
PasoDeCadena::PasoDeCadena(std::string chatId, Json mensaje)
    : chatId(std::move(chatId)),
      mensaje(std::move(mensaje)),
      id(soloTexto(this->mensaje, "id")),
      duracion(json::integer(this->mensaje, "duration", 10)) {}

CadenaDeNotas::CadenaDeNotas(std::unique_ptr<SonidoDeTransicion> sonido) : sonido_(std::move(sonido)) {}

void CadenaDeNotas::empezo(std::optional<std::string> chatId, Json mensaje) {
  // While seguir is starting its own note this is skipped, so the chain does not cancel itself.
  if (!siguiendo_) {
    ++generacion_;
    sonido_->parar();
  }
  chatId_ = std::move(chatId);
  mensaje_ = std::move(mensaje);
  cortada_ = false;
}

void CadenaDeNotas::cortar() {
  ++generacion_;
  cortada_ = true;
  sonido_->parar();
}

// The flag is set both ways: 0.98 stops the chain, and a later move to 0.5 lets it go on.
void CadenaDeNotas::salto(double fraccion) { cortada_ = fraccion >= 0.97; }

void CadenaDeNotas::cambioDeChat(const std::string& chatId) {
  if (chatId_ && *chatId_ != chatId) cortar();
}

std::optional<PasoDeCadena> CadenaDeNotas::alTerminarSola(const std::optional<std::string>& chatId,
                                                          const Json& messages) const {
  if (cortada_ || !chatId_ || mensaje_.is_null() || chatId != chatId_) return std::nullopt;
  // A note no longer in the list gives -1, for which the search returns nullptr, so the chain
  // ends.
  const Json* siguiente = siguienteNotaEncadenable(messages, ubicar(messages, mensaje_));
  if (!siguiente) return std::nullopt;
  return PasoDeCadena(*chatId_, *siguiente);
}

Task<> CadenaDeNotas::seguir(PasoDeCadena paso, Mensajes mensajes, Empezar empezar, SigueAhi sigueAhi) {
  if (!alive_.isAlive()) co_return;
  const auto vivo = alive_.token();
  // Taking a new number also makes an earlier step that is still waiting for its sound give up.
  const auto generacion = ++generacion_;
  co_await sonido_->reproducir();
  // vivo comes first: once the object is gone, generacion_ may no longer be read.
  if (!vivo || generacion != generacion_ || !sigueAhi(paso.chatId)) co_return;
  // The position is looked up only now, in the current list, because messages may have been added
  // or removed while the sound played.
  const int posicion = ubicar(mensajes(), paso.mensaje);
  if (posicion < 0) co_return;
  // The step's own start is no change that should make it give up.
  siguiendo_ = true;
  try {
    empezar(posicion, paso);
  } catch (...) {
    // empezar may end the life of this object, so the flag is touched only if it is still alive.
    if (vivo) siguiendo_ = false;
    throw;
  }
  if (vivo) siguiendo_ = false;
}

void CadenaDeNotas::dispose() {
  alive_.dispose();
  sonido_->dispose();
}

int CadenaDeNotas::ubicar(const Json& messages, const Json& message) {
  if (!messages.is_array()) return -1;
  // The list holds copies, so "that very map" is the first one equal to it.
  for (std::size_t i = 0; i < messages.size(); ++i) {
    if (json::deepEqual(messages[i], message)) return static_cast<int>(i);
  }
  const auto id = soloTexto(message, "id");
  // Without a usable id there is nothing left to compare; two messages that both lack one must not
  // count as the same.
  if (!id || id->empty()) return -1;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    if (soloTexto(messages[i], "id") == id) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace zavilo
