/*
 * Works out what new messages, updated messages and receipts change in chat maps. For a receipt,
 * `idsDeAcuse` turns the payload's ids into a set of texts, `aplicarAcuse` raises statuses through
 * that set, and `avisoDeAcuse` builds a separate notice from the payload. The change tests compare
 * stripped copies, so the messages passed to them stay intact.
 */
#include "features/workspace/presentation/controllers/eventos_de_mensaje.h"

#include <initializer_list>

#include "features/workspace/domain/models/vista_previa.h"
#include "features/workspace/presentation/controllers/historial_de_mensajes.h"

namespace zavilo {
namespace {

Json sinClaves(const Json& map, std::initializer_list<const char*> keys) {
  Json copy = map;
  // Erasing an absent key does nothing, so a message with reactions and one that never had the key
  // end up equal.
  for (const char* key : keys) copy.erase(key);
  return copy;
}

Json sinAsistencia(const Json& message) {
  Json copy = message;
  if (auto event = copy.find("event"); event != copy.end() && event->is_object()) event->erase("attendance");
  return copy;
}

// Whether the id under `key` is one of `ids`; a text id is looked up as it
// is, any other kind in its text form.
bool nombrado(const IdsDeMensaje& ids, const Json& map, const char* key) {
  const Json* id = json::find(map, key);
  if (!id) return false;
  if (id->is_string()) return ids.contains(id->get_ref<const std::string&>());
  const auto text = json::asText(*id);
  return text && ids.contains(*text);
}

// The same for a message's own id, read in place.
bool nombrado(const IdsDeMensaje& ids, const Json& message) {
  if (const std::string* id = idEnSuLugar(message)) return ids.contains(*id);
  return nombrado(ids, message, "id");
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
  // The label and the time text are already written here; without a creation time the chat keeps
  // its earlier "lastMessageAtMs" and so its place.
  if (!creado || creado->is_null()) return false;
  chat["lastMessageAtMs"] = *creado;
  return true;
}

bool soloCambiaronLasReacciones(const Json& held, const Json& nuevo) {
  // Something other than an object is no message to compare with. Two identical messages do answer
  // true.
  if (!held.is_object()) return false;
  return json::deepEqual(sinClaves(held, {"reactions", "myReaction"}), sinClaves(nuevo, {"reactions", "myReaction"}));
}

bool soloCambioLaAsistencia(const Json& held, const Json& nuevo) {
  // Both copies must be events, so a message that changes type is never taken for an attendance
  // change.
  if (!held.is_object() || json::text(held, "type") != "event" || json::text(nuevo, "type") != "event") return false;
  return json::deepEqual(sinAsistencia(held), sinAsistencia(nuevo));
}

IdsDeMensaje idsDeAcuse(const Json& payload) {
  IdsDeMensaje ids;
  // The set merges repeated ids, and the walk in `aplicarAcuse` counts on that: "a" named twice
  // gives size 1, so one match is enough to end it.
  for (const Json& id : json::list(payload, "messageIds")) {
    if (auto text = json::asText(id)) ids.insert(std::move(*text));
  }
  return ids;
}

bool aplicarAcuse(Json& chat, const IdsDeMensaje& ids, MessageStatus status,
                  const std::function<void(const Json& message)>& alSubir) {
  if (ids.empty() || !chat.is_object()) return false;
  const int nuevo = rank(status);
  bool cambio = false;
  if (auto messages = chat.find("messages"); messages != chat.end() && messages->is_array()) {
    // Receipts name recent messages: the walk goes from the newest back and
    // ends once every id was seen (ids are unique in a chat's list).
    std::size_t vistos = 0;
    for (auto it = messages->rbegin(); it != messages->rend() && vistos < ids.size(); ++it) {
      Json& message = *it;
      if (!nombrado(ids, message)) continue;
      // Counted before the rank test, so a message already at this status still uses up its id.
      // Two ids among the newest five messages end the walk within five steps, however long the
      // list is.
      ++vistos;
      // An equal rank is skipped too, so a repeated receipt reports no change.
      if (rank(estadoDe(message, "status")) >= nuevo) continue;
      message["status"] = std::string(wireCode(status));
      cambio = true;
      // Called with the new status already written and the walk still inside the list, so the
      // callback must not add or remove messages.
      if (alSubir) alSubir(message);
    }
  }
  // The preview is raised apart from the list, because the last message may not be among those
  // held.
  if (json::flag(chat, "lastMessageIsMine") && nombrado(ids, chat, "lastMessageId") &&
      rank(estadoDe(chat, "lastMessageStatus")) < nuevo) {
    chat["lastMessageStatus"] = std::string(wireCode(status));
    cambio = true;
  }
  return cambio;
}

Json avisoDeAcuse(const std::string& chatId, const Json& payload) {
  // Null means the payload had no list; a list whose ids have no text form gives an empty one.
  Json ids = nullptr;
  if (const Json* list = json::find(payload, "messageIds"); list && list->is_array()) {
    ids = Json::array();
    for (const Json& id : *list) {
      if (auto text = json::asText(id)) ids.push_back(std::move(*text));
    }
  }
  Json aviso = Json::object();
  aviso["chatId"] = chatId;
  aviso["messageIds"] = std::move(ids);
  return aviso;
}

}  // namespace zavilo
