// Forwarding copies of existing messages to other chats: ordinary sends
// through each target chat's queue, marked "forwarded", never uploaded again.

#include "features/workspace/presentation/controllers/envio/reenvio.h"
#include "features/workspace/presentation/controllers/envio/sobre_de_envio.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

Json EnvioDeMensajes::forwardContent(const Json& message) { return contenidoReenviado(message); }

void EnvioDeMensajes::forwardMessageTo(const std::string& chatId, const Json& message) {
  if (!_ws.conectado()) return;
  const Json contenido = contenidoReenviado(message);
  if (reenvioVacio(contenido)) return;
  const std::string id = _idsTemporales.conSecuencia();
  if (Json* chat = _ws._chatPorId(chatId)) {
    _agregarPendiente(*chat, copiaReenviada(contenido, id));
    (*chat)["lastMessage"] = vistaPreviaDeReenvio(contenido);
    (*chat)["lastMessageAtMs"] = _ws._clock.nowMs();
    _ws._sortChats();
  }
  // Sent also to a chat not in the list: the server knows it even if this
  // device does not show it yet.
  _mandarEnOrden(chatId, id, sobreDeEnvio(chatId, id, payloadReenviado(contenido)));
  _ws.notifyListeners();
}

int EnvioDeMensajes::forwardSelectedToMany(const std::vector<std::string>& chatIds) {
  std::vector<Json> elegidos;
  if (const Json* chat = _ws._chatPorId(_ws.activeChatId)) {
    for (const Json& message : json::list(*chat, "messages"))
      if (_ws.seleccion.contiene(json::text(message, "id"))) elegidos.push_back(message);
  }
  for (const std::string& chatId : chatIds)
    for (const Json& message : elegidos) forwardMessageTo(chatId, message);
  _ws.clearMessageSelection();
  return static_cast<int>(elegidos.size());
}

}  // namespace zavilo
