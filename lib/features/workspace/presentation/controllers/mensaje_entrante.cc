/*
 * Gathers one message's texts and id from its map, and the chat's name, mute and mention state
 * from the controller, into a value of its own, changing neither source.
 */
#include "features/workspace/presentation/controllers/mensaje_entrante.h"

#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

MensajeEntrante mensajeEntranteDe(const WorkspaceController& controller, const std::string& chatId,
                                  const Json& message) {
  MensajeEntrante entrante;
  entrante.chatId = chatId;
  entrante.chatName = controller.chatNameById(chatId).value_or("Zavilo");
  entrante.sender = json::text(message, "sender");
  entrante.text = json::text(message, "text");
  const Json* isMe = json::find(message, "isMe");
  entrante.esMio = isMe && json::isTrue(*isMe);
  // Only a text id is taken; any other kind leaves `messageId` empty.
  if (const Json* id = json::find(message, "id"); id && id->is_string()) entrante.messageId = id->get<std::string>();
  entrante.silenciado = controller.chatSilenciado(chatId);
  entrante.meMenciona = controller.mensajeMeMenciona(message);
  return entrante;
}

}  // namespace zavilo
