// Reacting to a message: shown at once, told to the server without waiting,
// and kept whatever the server answers; never in a chat whose person the
// user blocked.

#include <utility>

#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/domain/models/reacciones_de_mensaje.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

bool WorkspaceController::puedoReaccionarEn(const Json& chat) const {
  if (!chat.is_object() || chat.empty()) return false;
  if (json::flag(chat, "isGroup")) return true;
  return !estaBloqueado(_availabilityUserIdForChat(chat));
}

void WorkspaceController::reactToMessage(const std::string& messageId, const std::string& emoji) {
  const std::string chatId = activeChatId;
  const Json* chat = _chatPorId(chatId);
  if (!chat || !puedoReaccionarEn(*chat)) return;
  if (std::optional<Json> copia = _mensajeEnMemoria(chatId, messageId)) {
    const Json* previa = json::find(*copia, "myReaction");
    std::optional<std::string> miReaccion =
        previa && previa->is_string() ? std::optional<std::string>(previa->get<std::string>()) : std::nullopt;
    const Json* actuales = json::find(*copia, "reactions");
    const std::optional<std::string> miId = myUserId();
    Json nuevas = ReaccionesDeMensaje::conMiToque(
        actuales && actuales->is_array() ? *actuales : Json(), emoji,
        profileAvatarUrl ? std::optional<std::string_view>(*profileAvatarUrl) : std::nullopt,
        miId ? std::optional<std::string_view>(*miId) : std::nullopt, _yoEnHistorial(),
        miReaccion ? std::optional<std::string_view>(*miReaccion) : std::nullopt, _clock.nowMs());
    (*copia)["myReaction"] = miReaccion == emoji ? Json() : Json(emoji);
    if (nuevas.is_array() && !nuevas.empty()) {
      (*copia)["reactions"] = std::move(nuevas);
    } else {
      copia->erase("reactions");
    }
    // Only the feed and the chat's row change; the cache waits for the
    // server's copy of the message.
    *_mensajePorId(chatId, messageId) = std::move(*copia);
    _avisarMensajeDe(chatId);
  }
  PedidoDeAccion<void> pedido;
  pedido.pedir = [repo = repository, chatId, messageId, emoji] { return repo->reactToMessage(chatId, messageId, emoji); };
  pedido.siFalla("[chat] ", "falló la reacción " + emoji, "");
  _acciones.sinEsperar(std::move(pedido));
}

}  // namespace zavilo
