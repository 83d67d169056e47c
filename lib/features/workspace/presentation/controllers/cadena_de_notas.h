#pragma once
// The chain of voice notes: when a note ends by itself and the next message
// of the chat is another voice note, a short transition sound plays and that
// note starts. This is the chain's own state; playing a note is the
// controller's.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/runtime/alive.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "features/multimedia/services/sonido_de_transicion.h"

namespace zavilo {

// Whether a message map is a voice note that can be played: "type" "audio",
// not deleted, with a non-empty "mediaUrl" or "localPath".
bool esNotaDeVozReproducible(const Json& message);

// The voice note that follows position `from` in `messages` (oldest first),
// across system notices and deleted messages only; nullptr when anything
// else comes first, when nothing follows, or when `from` is negative.
const Json* siguienteNotaEncadenable(const Json& messages, int from);

// One step of the chain: the note to play next.
struct PasoDeCadena {
  PasoDeCadena(std::string chatId, Json mensaje);

  std::string chatId;
  Json mensaje;
  // The message's "id" when it is a text.
  std::optional<std::string> id;
  // The message's "duration" in whole seconds, 10 when it has none.
  std::int64_t duracion;
};

class CadenaDeNotas {
 public:
  // The active chat's messages at the moment they are asked for.
  using Mensajes = std::function<const Json&()>;
  // Plays the note at that position of the active chat.
  using Empezar = std::function<void(int posicion, const PasoDeCadena& paso)>;
  // Whether that chat is still the one shown.
  using SigueAhi = std::function<bool(const std::string& chatId)>;

  explicit CadenaDeNotas(std::unique_ptr<SonidoDeTransicion> sonido);

  // A note started (none when the position was outside the list). Unless the
  // chain itself started it, any step still waiting gives up.
  void empezo(std::optional<std::string> chatId, Json mensaje);
  // Nothing follows the current note, and a waiting step gives up.
  void cortar();
  // The user moved within the playing note: dragged to 97 % or more, it is
  // not followed; moved back below, it is again.
  void salto(double fraccion);
  // Another chat was opened: a chain of a different chat is cut.
  void cambioDeChat(const std::string& chatId);
  // The note ended by itself: the next step, or nothing when the chain was
  // cut, belongs to another chat or has no next note.
  std::optional<PasoDeCadena> alTerminarSola(const std::optional<std::string>& chatId, const Json& messages) const;
  // Plays the transition sound, then starts the step's note when nothing
  // started or cut playback meanwhile and its chat is still shown.
  Task<> seguir(PasoDeCadena paso, Mensajes mensajes, Empezar empezar, SigueAhi sigueAhi);
  // Drops the transition sound; steps still waiting give up.
  void dispose();

  // The position of `message` in `messages`: the first equal map, else the
  // first map with the same non-empty "id"; -1 when neither is there.
  static int ubicar(const Json& messages, const Json& message);

 private:
  std::unique_ptr<SonidoDeTransicion> sonido_;
  std::uint64_t generacion_ = 0;
  std::optional<std::string> chatId_;
  Json mensaje_;
  bool cortada_ = false;
  bool siguiendo_ = false;
  Alive alive_;
};

}  // namespace zavilo
