#pragma once
// Typing indicators both ways: who is typing in each chat (each label lapses
// 6 s after its last signal) and this user's own announcements (typing at
// most once per 3 s while keys come, stopped 4 s after the last one).

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/runtime/clock.h"
#include "core/utils/json.h"

namespace zavilo {

class EstadoDeEscritura {
 public:
  static constexpr Millis kVencimiento{6000};
  static constexpr Millis kIntervaloDeAviso{3000};
  static constexpr Millis kParada{4000};

  // `alCambiar` gets the chat whose label changed; `enviar` writes one typing
  // envelope for a chat.
  using AlCambiar = std::function<void(const std::string& chatId)>;
  using Enviar = std::function<void(const std::string& chatId, bool isTyping)>;

  EstadoDeEscritura(Clock& clock, AlCambiar alCambiar, Enviar enviar);

  // An incoming "typing" payload: "isTyping" (absent counts as true), the
  // "name" of a member, or the "label" of an external access when
  // "isExternal" is true.
  void aplicar(const std::string& chatId, const Json& payload);
  // The label shown for a chat while someone types there.
  std::optional<std::string> etiquetaDe(const std::string& chatId) const;

  // The composer of `chatId` changed and is not blank.
  void notificar(const std::string& chatId);
  // Stops announcing: typing false for the chat where it was announced.
  void detener();
  // Where typing is being announced, if anywhere.
  const std::optional<std::string>& chatDondeEscribo() const { return chatDondeEscribo_; }

  // Cancels every timer; nothing is signalled or sent afterwards.
  void cerrar();

 private:
  void vencer(const std::string& chatId);

  Clock& clock_;
  AlCambiar alCambiar_;
  Enviar enviar_;
  bool cerrado_ = false;

  std::map<std::string, std::string> escribiendo_;
  std::map<std::string, Timer> vencimientos_;

  std::optional<std::int64_t> ultimoEnviado_;
  Timer parada_;
  std::optional<std::string> chatDondeEscribo_;
};

}  // namespace zavilo
