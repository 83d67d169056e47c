// Pinned messages: who may pin and what, the pin in force, pinning and
// unpinning with a refusal that brings back only what this action took,
// and the helpers that realtime events and deletions share.

#include <chrono>
#include <memory>
#include <utility>

#include "core/utils/utf16.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

namespace {

// Pinning and unpinning change the chat's "pinnedMessage" key in memory first, save it, notify the
// listeners, and only then ask the server through _acciones. The record of that change is shared
// with the callbacks that run later, so a late answer or a refusal can tell this action's value
// from a newer one. Screens read the pin through mensajeFijadoDe, which hides an expired one.
// Server answers and deletions write through _ponerMensajeFijado, which saves but does not notify.
constexpr const char* kChatNoDisponible = "El chat ya no está disponible";

}  // namespace

bool WorkspaceController::sePuedeFijar(const Json& message) {
  const Json* id = json::find(message, "id");
  const std::string status = json::text(message, "status");
  return id && id->is_string() && !json::flag(message, "deleted") && json::text(message, "type") != "system" &&
         status != "pending" && status != "failed";
}

// The order of the checks matters: a broadcast refuses even if it is also flagged as a group, and
// a one-to-one chat allows pinning before the user's id is needed.
bool WorkspaceController::puedoFijarMensajes(const Json& chat) const {
  if (json::flag(chat, "isBroadcast")) return false;
  if (!json::flag(chat, "isGroup")) return true;
  // Rights in a group hang on who the user is: none while that is unknown.
  const std::optional<std::string> yo = myUserId();
  if (!yo) return false;
  const Json* soloAdmins = json::find(chat, "adminsOnlyManage");
  // Only an explicit false opens pinning to everyone; a missing key falls through to the owner and
  // admin checks.
  if (soloAdmins && *soloAdmins == Json(false)) return true;
  // Both sides are optionals, and two empty ones compare equal. The early return on an unknown
  // user keeps a chat without an owner from matching here.
  if (json::optionalText(chat, "ownerId") == yo) return true;
  for (const Json& miembro : json::list(chat, "members")) {
    if (json::optionalText(miembro, "id") == yo && json::flag(miembro, "isAdmin")) return true;
  }
  return false;
}

std::optional<MensajeFijado> WorkspaceController::mensajeFijadoDe(const std::string& chatId) const {
  const Json* chat = _chatPorId(chatId);
  const Json* fijado = chat ? json::find(*chat, "pinnedMessage") : nullptr;
  std::optional<MensajeFijado> pin = fijado ? MensajeFijado::fromMap(*fijado) : std::nullopt;
  // Expiry is judged at each read against the clock. An expired pin is left out of the answer, but
  // its key stays in the chat.
  if (!pin || !pin->vigente(_clock.nowMs())) return std::nullopt;
  return pin;
}

std::string WorkspaceController::_textoParaFijado(const Json& message) {
  const std::string tipo = json::text(message, "type");
  // A sticker is settled before its text is looked at. For the other types trimmed text wins over
  // the label: an image with "Hola" gives "Hola", one with only spaces gives "Foto".
  if (tipo == "sticker") return "Sticker";
  const Json* texto = json::find(message, "text");
  const std::string valor(trim(texto ? json::asText(*texto).value_or("") : ""));
  if (!valor.empty()) return valor;
  if (tipo == "image") return "Foto";
  if (tipo == "video") return "Video";
  if (tipo == "audio") return "Audio";
  if (tipo == "file") return "Archivo";
  return "Mensaje";
}

Task<std::optional<std::string>> WorkspaceController::fijarMensaje(std::string chatId, Json message,
                                                                   PlazoDeFijado plazo) {
  Json* chat = _chatPorId(chatId);
  if (!chat) co_return std::string(kChatNoDisponible);
  if (!sePuedeFijar(message)) co_return std::string("Ese mensaje no se puede fijar");
  const std::string messageId = json::text(message, "id");
  const std::int64_t ahora = _clock.nowMs();
  MensajeFijado pin;
  pin.messageId = messageId;
  pin.text = _textoParaFijado(message);
  // Built from the same clock reading as pinnedAt, so the two differ by exactly the chosen term;
  // 24 hours would add 86,400,000 ms.
  pin.expiresAt = ahora + std::chrono::duration_cast<std::chrono::milliseconds>(duracion(plazo)).count();
  pin.type = json::optionalText(message, "type");
  pin.sender = json::optionalText(message, "sender");
  pin.pinnedBy = myUserId();
  pin.pinnedAt = ahora;
  // One pin per chat: the new one replaces any other, even one in force.
  auto propio = std::make_shared<CambioDeClaves>();
  propio->poner(*chat, "pinnedMessage", pin.toMap());
  _persistChat(chatId);
  notifyListeners();

  PedidoDeAccion<std::optional<Json>> pedido;
  pedido.pedir = [repo = repository, chatId, messageId, plazo] { return repo->fijarMensaje(chatId, messageId, plazo); };
  // An empty answer keeps the local pin as it was written above.
  pedido.alConfirmar = [this, chatId, propio](std::optional<Json> delServidor) {
    Json* actual = _chatPorId(chatId);
    // A pin set by someone else meanwhile is newer than this answer.
    if (delServidor && actual && propio->sigueSiendoPropio(*actual, "pinnedMessage")) {
      _ponerMensajeFijado(chatId, *delServidor);
    }
    notifyListeners();
  };
  pedido.deshacer = [this, chatId, propio] { _deshacerEnChat(chatId, *propio); };
  pedido.siFalla("[chat] ", "falló fijar el mensaje " + messageId, "No se pudo fijar el mensaje", Redaccion::delServidor);
  co_return co_await _acciones.confirmar(std::move(pedido));
}

Task<std::optional<std::string>> WorkspaceController::desfijarMensaje(std::string chatId) {
  Json* chat = _chatPorId(chatId);
  if (!chat) co_return std::string(kChatNoDisponible);
  // With nothing pinned there is nothing to ask the server. The test is on the key, not on expiry,
  // so an expired pin still goes through the request.
  if (!json::find(*chat, "pinnedMessage")) co_return std::nullopt;
  auto propio = std::make_shared<CambioDeClaves>();
  propio->poner(*chat, "pinnedMessage", std::nullopt);
  _persistChat(chatId);
  notifyListeners();

  PedidoDeAccion<void> pedido;
  pedido.pedir = [repo = repository, chatId] { return repo->desfijarMensaje(chatId); };
  pedido.deshacer = [this, chatId, propio] { _deshacerEnChat(chatId, *propio); };
  pedido.siFalla("[chat] ", "falló desfijar el mensaje de " + chatId, "No se pudo desfijar el mensaje", Redaccion::delServidor);
  co_return co_await _acciones.confirmar(std::move(pedido));
}

bool WorkspaceController::_desfijarSiEsElFijado(const std::string& chatId, const std::string& messageId) {
  const Json* chat = _chatPorId(chatId);
  const Json* fijado = chat ? json::find(*chat, "pinnedMessage") : nullptr;
  std::optional<MensajeFijado> pin = fijado ? MensajeFijado::fromMap(*fijado) : std::nullopt;
  // Expiry is not checked here, so an expired pin of that message is removed too. True means the
  // chat changed, and notifying is left to the caller.
  if (!pin || pin->messageId != messageId) return false;
  _ponerMensajeFijado(chatId, Json());
  return true;
}

void WorkspaceController::_ponerMensajeFijado(const std::string& chatId, const Json& pinnedMessage) {
  Json* chat = _chatPorId(chatId);
  if (!chat) return;
  // Anything but an object, such as the null Json passed by _desfijarSiEsElFijado, clears the pin.
  if (pinnedMessage.is_object()) {
    (*chat)["pinnedMessage"] = pinnedMessage;
  } else {
    chat->erase("pinnedMessage");
  }
  _persistChat(chatId);
}

}  // namespace zavilo
