/*
 * Tracks who is typing in each chat and tells others when this user types. Incoming notices pass
 * through aplicar, which keeps one label and one expiry timer per chat, so a lost "stopped" notice
 * clears itself. Outgoing ones start in notificar, which limits repeats and rearms a timer that
 * calls detener after a pause. After cerrar, nothing more is sent or applied.
 */
#include "features/workspace/presentation/controllers/escritura.h"

namespace zavilo {

EstadoDeEscritura::EstadoDeEscritura(Clock& clock, AlCambiar alCambiar, Enviar enviar)
    : clock_(clock), alCambiar_(std::move(alCambiar)), enviar_(std::move(enviar)) {}

void EstadoDeEscritura::aplicar(const std::string& chatId, const Json& payload) {
  if (cerrado_) return;
  const Json* isTyping = json::find(payload, "isTyping");
  // Only an explicit false means stopped; a missing or non-boolean value counts as typing.
  const bool escribe = !(isTyping && isTyping->is_boolean() && !isTyping->get<bool>());
  vencimientos_.erase(chatId);
  if (escribe) {
    const std::string etiqueta = json::flag(payload, "isExternal") ? json::text(payload, "label", "Acceso externo")
                                                                    : json::text(payload, "name", "Alguien");
    auto [entrada, nueva] = escribiendo_.try_emplace(chatId, etiqueta);
    const bool cambio = nueva || entrada->second != etiqueta;
    entrada->second = etiqueta;
    vencimientos_[chatId] = clock_.startTimer(kVencimiento, [this, chatId] { vencer(chatId); });
    // A repeated notice with the same label only renews the expiry.
    if (!cambio) return;
  } else if (escribiendo_.erase(chatId) == 0) {
    return;
  }
  if (alCambiar_) alCambiar_(chatId);
}

void EstadoDeEscritura::vencer(const std::string& chatId) {
  escribiendo_.erase(chatId);
  vencimientos_.erase(chatId);  // destroys the timer running this callback; nothing of it is used afterwards
  if (alCambiar_) alCambiar_(chatId);
}

std::optional<std::string> EstadoDeEscritura::etiquetaDe(const std::string& chatId) const {
  auto it = escribiendo_.find(chatId);
  if (it == escribiendo_.end()) return std::nullopt;
  return it->second;
}

void EstadoDeEscritura::notificar(const std::string& chatId) {
  if (cerrado_ || chatId.empty()) return;
  // Moving to another chat ends typing in the old one, and the reset lets the new one be announced
  // at once.
  if (chatDondeEscribo_ && *chatDondeEscribo_ != chatId) {
    enviar_(*chatDondeEscribo_, false);
    ultimoEnviado_.reset();
  }
  chatDondeEscribo_ = chatId;
  const std::int64_t ahora = clock_.monotonicMs();
  if (!ultimoEnviado_ || ahora - *ultimoEnviado_ >= kIntervaloDeAviso.count()) {
    ultimoEnviado_ = ahora;
    enviar_(chatId, true);
  }
  parada_ = clock_.startTimer(kParada, [this] { detener(); });
}

void EstadoDeEscritura::detener() {
  parada_.cancel();
  ultimoEnviado_.reset();
  // The chat is cleared as it is read, so a second call sends nothing.
  const std::optional<std::string> chat = std::exchange(chatDondeEscribo_, std::nullopt);
  if (!cerrado_ && chat && !chat->empty()) enviar_(*chat, false);
}

void EstadoDeEscritura::cerrar() {
  cerrado_ = true;
  parada_.cancel();
  vencimientos_.clear();
}

}  // namespace zavilo
