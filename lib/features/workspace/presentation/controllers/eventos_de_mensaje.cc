#include "features/workspace/presentation/controllers/eventos_de_mensaje.h"

#include <initializer_list>

#include "features/workspace/domain/models/vista_previa.h"

namespace zavilo {
namespace {

Json sinClaves(const Json& map, std::initializer_list<const char*> keys) {
  Json copy = map;
  for (const char* key : keys) copy.erase(key);
  return copy;
}

Json sinAsistencia(const Json& message) {
  Json copy = message;
  if (auto event = copy.find("event"); event != copy.end() && event->is_object()) event->erase("attendance");
  return copy;
}

MessageStatus estadoDe(const Json& map, const char* key) {
  return messageStatusFromString(json::optionalText(map, key));
}

}  // namespace

bool ponerEnVistaPrevia(Json& chat, const Json& message) {
  chat["lastMessage"] = etiquetaDeMensaje(message);
  const Json* time = json::find(message, "time");
  chat["lastMessageTime"] = time && !time->is_null() ? *time : Json("Ahora");
  const Json* creado = json::find(message, "createdAtMs");
  if (!creado || creado->is_null()) return false;
  chat["lastMessageAtMs"] = *creado;
  return true;
}

bool soloCambiaronLasReacciones(const Json& held, const Json& nuevo) {
  if (!held.is_object()) return false;
  return json::deepEqual(sinClaves(held, {"reactions", "myReaction"}), sinClaves(nuevo, {"reactions", "myReaction"}));
}

bool soloCambioLaAsistencia(const Json& held, const Json& nuevo) {
  if (!held.is_object() || json::text(held, "type") != "event" || json::text(nuevo, "type") != "event") return false;
  return json::deepEqual(sinAsistencia(held), sinAsistencia(nuevo));
}

std::unordered_set<std::string> idsDeAcuse(const Json& payload) {
  std::unordered_set<std::string> ids;
  for (const Json& id : json::list(payload, "messageIds")) {
    if (auto text = json::asText(id)) ids.insert(std::move(*text));
  }
  return ids;
}

bool aplicarAcuse(Json& chat, const std::unordered_set<std::string>& ids, MessageStatus status,
                  const std::function<void(const Json& message)>& alSubir) {
  if (ids.empty() || !chat.is_object()) return false;
  const int nuevo = rank(status);
  bool cambio = false;
  if (auto messages = chat.find("messages"); messages != chat.end() && messages->is_array()) {
    for (Json& message : *messages) {
      const Json* id = json::find(message, "id");
      const auto text = id ? json::asText(*id) : std::nullopt;
      if (!text || !ids.contains(*text) || rank(estadoDe(message, "status")) >= nuevo) continue;
      message["status"] = std::string(wireCode(status));
      cambio = true;
      if (alSubir) alSubir(message);
    }
  }
  const auto ultimo = json::optionalText(chat, "lastMessageId");
  if (json::flag(chat, "lastMessageIsMine") && ultimo && ids.contains(*ultimo) &&
      rank(estadoDe(chat, "lastMessageStatus")) < nuevo) {
    chat["lastMessageStatus"] = std::string(wireCode(status));
    cambio = true;
  }
  return cambio;
}

Json avisoDeAcuse(const std::string& chatId, const Json& payload) {
  Json ids = nullptr;
  if (const Json* list = json::find(payload, "messageIds"); list && list->is_array()) {
    ids = Json::array();
    for (const Json& id : *list) {
      if (auto text = json::asText(id)) ids.push_back(std::move(*text));
    }
  }
  return Json{{"chatId", chatId}, {"messageIds", std::move(ids)}};
}

}  // namespace zavilo
