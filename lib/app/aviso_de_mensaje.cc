/*
 * Combines a new message's JSON with what the controller knows of its chat into a notice, and
 * builds the hook that relays each message before asking whether it may notify.
 */
#include "app/aviso_de_mensaje.h"

#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

AvisoDeMensaje avisoDeMensaje(const WorkspaceController& controller, const std::string& chatId, const Json& message) {
  AvisoDeMensaje aviso;
  aviso.chatId = chatId;
  aviso.nombreDelChat = controller.chatNameById(chatId).value_or("Zavilo");
  aviso.remitente = json::text(message, "sender");
  aviso.texto = json::text(message, "text");
  // Only the JSON boolean true counts: 1 or "true" gives false. The object check comes first
  // because `value` throws on other JSON types.
  aviso.esMio = message.is_object() && message.value("isMe", Json()) == Json(true);
  if (message.is_object() && message.contains("id") && message["id"].is_string())
    aviso.messageId = message["id"].get<std::string>();
  aviso.silenciado = controller.chatSilenciado(chatId);
  aviso.meMenciona = controller.mensajeMeMenciona(message);
  return aviso;
}

std::function<void(const std::string&, const Json&)> ganchoDeMensajeNuevo(const WorkspaceController& controller,
                                                                          DestinosDeMensajes* destinos) {
  // Holds the controller by reference, so the controller must outlive the hook.
  return [&controller, destinos](const std::string& chatId, const Json& message) {
    if (destinos == nullptr) return;
    destinos->alAgente(chatId, message);
    if (!destinos->avisaPorMensaje(message)) return;
    destinos->avisar(avisoDeMensaje(controller, chatId, message));
  };
}

}  // namespace zavilo
