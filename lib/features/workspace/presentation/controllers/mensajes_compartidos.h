#pragma once
// Each chat's messages as the screens read them: one immutable, shared
// version of the list while the controller's own list stays as it was, and
// a new version, with how it differs from the one before, once it changed.
// A reader keeps the version it was handed alive for as long as it reads
// from it, so nothing it holds is ever freed or changed under it.

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/utils/json.h"

namespace zavilo {

// How a version of a chat's messages differs from the one it was made from.
enum class CambioDeMensajes {
  otro,         // anything else, or no version before: read it whole
  alFinal,      // `cantidad` messages added after the last one
  alPrincipio,  // `cantidad` older messages added before the first one
  reemplazo,    // the message at `posicion` is another map now
  quitado,      // the message at `posicion` is gone
};

// One version of a chat's messages, never changed once made.
struct VersionDeMensajes {
  Json mensajes = Json::array();  // always a list, oldest first
  std::uint64_t version = 0;      // unique in the process
  std::uint64_t anterior = 0;     // the version this one was made from; 0 for none
  CambioDeMensajes cambio = CambioDeMensajes::otro;
  std::size_t posicion = 0;
  std::size_t cantidad = 0;

  // A version of its own for a list that belongs to no chat (a single
  // build, a test), with no version before it.
  static std::shared_ptr<const VersionDeMensajes> suelta(Json mensajes);
};

using MensajesDeChat = std::shared_ptr<const VersionDeMensajes>;

// The last version handed out for each of the few chats read most recently.
class MensajesCompartidos {
 public:
  explicit MensajesCompartidos(std::size_t chatsGuardados = 4) : capacidad_(chatsGuardados) {}

  // The chat map's messages ("messages") as a shared version: the same one
  // as last time when every message is still equal to it, else a new one.
  // Checking costs a comparison of the messages, never a copy; a copy is
  // made once per change.
  MensajesDeChat de(const Json& chat);

 private:
  std::size_t capacidad_;
  // Most recently read first.
  std::list<std::pair<std::string, MensajesDeChat>> guardadas_;
};

}  // namespace zavilo
