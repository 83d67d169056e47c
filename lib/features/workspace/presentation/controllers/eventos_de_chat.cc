/*
 * Merges event payloads into the JSON maps of chats and links, with no state kept between calls.
 * Small helpers decide what an absent or null key means, and the event functions pick by key: some
 * keys are skipped when null, some are copied as null, some are removed when absent. Tasks,
 * labels, messages and links are found by comparing their "id" as JSON values. The return values
 * tell the caller what is left to do once the map is changed.
 */
#include "features/workspace/presentation/controllers/eventos_de_chat.h"

#include <algorithm>

namespace zavilo {
namespace {

// Null counts as absent here, while `copiarClave` carries a null over.
bool presente(const Json& map, const char* key) {
  const Json* value = json::find(map, key);
  return value && !value->is_null();
}

// Copies the key as the payload has it; absent becomes removed.
void copiarClave(Json& chat, const Json& payload, const char* key) {
  if (const Json* value = json::find(payload, key)) {
    chat[key] = *value;
  } else {
    chat.erase(key);
  }
}

// An entry without an "id" matches nothing.
bool mismoId(const Json& map, const Json& id) {
  const Json* suyo = json::find(map, "id");
  return suyo && json::deepEqual(*suyo, id);
}

// The "id" a payload names, or nothing when it has none.
const Json* idDe(const Json& payload) {
  const Json* id = json::find(payload, "id");
  return id && !id->is_null() ? id : nullptr;
}

// A time key that must be a number or null: nothing inside means null.
bool leerMomento(const Json& payload, const char* key, std::optional<std::int64_t>& out) {
  // Absent and null both succeed with `out` untouched, so callers start it empty and then remove
  // their key. A value that is not readable as an integer fails.
  const Json* value = json::find(payload, key);
  if (!value || value->is_null()) return true;
  out = json::asInteger(*value);
  return out.has_value();
}

// A missing key, or one holding something other than a list, becomes an empty list inside `chat`,
// so callers can search and insert at once.
Json& listaDe(Json& chat, const char* key) {
  Json& list = chat[key];
  if (!list.is_array()) list = Json::array();
  return list;
}

}  // namespace

bool aplicarChatActualizado(Json& chat, const Json& payload, bool viendo) {
  if (presente(payload, "lastMessage")) chat["lastMessage"] = payload["lastMessage"];
  // With 3 in the payload a chat on screen gets 0 and another gets 3. Without a count in the
  // payload the held one stays, even on screen.
  if (presente(payload, "unreadCount")) chat["unreadCount"] = viendo ? Json(0) : payload["unreadCount"];
  // These are copied even when null, so a payload can clear an avatar or owner; an absent key
  // leaves the held value.
  for (const char* key : {"name", "avatarUrl", "members", "ownerId", "adminsOnlyManage"}) {
    if (const Json* value = json::find(payload, key)) chat[key] = *value;
  }

  // Compared before the loop below overwrites the held time. Held 1000 and payload 2000 answers
  // true, the same 2000 again answers false, and a chat without a time counts as changed.
  const Json* momento = json::find(payload, "lastMessageAtMs");
  const Json* suyo = json::find(chat, "lastMessageAtMs");
  const bool reordenar = momento && momento->is_number() && !(suyo && json::deepEqual(*momento, *suyo));
  for (const char* key : {"lastMessageAtMs", "lastMessageTime"}) {
    if (presente(payload, key)) chat[key] = payload[key];
  }

  // These keys move as a group: once the id is in the payload, even as null, those it leaves out
  // are removed, so the previous message's tick cannot stay beside the new id.
  if (json::find(payload, "lastMessageId")) {
    for (const char* key : {"lastMessageId", "lastMessageIsMine", "lastMessageStatus"}) copiarClave(chat, payload, key);
    // `copiarClave` would leave a null status in the chat; here it becomes a missing key.
    if (!presente(payload, "lastMessageStatus")) chat.erase("lastMessageStatus");
  }

  if (presente(payload, "recargaAt")) {
    chat["recargaAt"] = payload["recargaAt"];
    // Removed when absent, so a value from an earlier request does not stay beside the new
    // "recargaAt".
    copiarClave(chat, payload, "recargaDesde");
  }
  return reordenar;
}

std::optional<Json> chatNuevoDesde(const Json& payload) {
  if (!payload.is_object() || !idDe(payload)) return std::nullopt;
  Json chat = payload;
  if (!chat.contains("messages")) chat["messages"] = Json::array();
  return chat;
}

bool aplicarFijado(Json& chat, const Json& payload) {
  std::optional<std::int64_t> pinnedAt;
  // Read before any write, so an unreadable time leaves the pin as it was.
  if (!leerMomento(payload, "pinnedAt", pinnedAt)) return false;
  if (pinnedAt) {
    chat["pinnedAt"] = *pinnedAt;
  } else {
    chat.erase("pinnedAt");
  }
  return true;
}

bool aplicarArchivoOMarcaRemota(std::string_view type, Json& chat, const Json& payload, bool viendo) {
  if (type == "chat.archived") {
    std::optional<std::int64_t> archivedAt;
    if (!leerMomento(payload, "archivedAt", archivedAt)) return false;
    if (archivedAt) {
      chat["archivedAt"] = *archivedAt;
      // Unarchiving does not bring the pin back.
      chat.erase("pinnedAt");
    } else {
      chat.erase("archivedAt");
    }
    return true;
  }
  // Any type other than "chat.archived" arrives here. While the chat is on screen the mark is not
  // just refused: a held one is removed.
  if (json::flag(payload, "markedUnread") && !viendo) {
    chat["markedUnread"] = true;
  } else {
    chat.erase("markedUnread");
  }
  return true;
}

std::optional<Json> aplicarTarea(Json& chat, const Json& task) {
  Json& tareas = listaDe(chat, "milestones");
  const Json* id = idDe(task);
  // A task without an id matches nothing and goes in front like a new one. A match is replaced in
  // its place, so the order holds.
  auto held = id ? std::find_if(tareas.begin(), tareas.end(), [&](const Json& t) { return mismoId(t, *id); })
                 : tareas.end();
  if (held != tareas.end()) {
    *held = task;
  } else {
    tareas.insert(tareas.begin(), task);
  }

  // The task list is already updated at this point; an empty answer from here on means only that
  // no held message changed.
  const Json* messageId = json::find(task, "messageId");
  if (!messageId || !messageId->is_string()) return std::nullopt;
  auto messages = chat.find("messages");
  if (messages == chat.end() || !messages->is_array()) return std::nullopt;
  auto message =
      std::find_if(messages->begin(), messages->end(), [&](const Json& m) { return mismoId(m, *messageId); });
  if (message == messages->end()) return std::nullopt;

  Json marcado = *message;
  marcado["isMilestone"] = true;
  marcado["milestoneClosed"] = json::flag(task, "closed");
  // Without a column object the message keeps the "milestoneEstado" it had, while the two flags
  // above are still updated.
  if (const Json* columna = json::find(task, "columna"); columna && columna->is_object()) {
    // Missing ids, state and name are written as null, so readers find the same keys each time;
    // "resolution" alone is left out when it has no value.
    Json estado{{"id", task.contains("id") ? task["id"] : Json()},
                {"workflowState", task.contains("workflowState") ? task["workflowState"] : Json()},
                {"columna",
                 {{"id", columna->contains("id") ? (*columna)["id"] : Json()},
                  {"nombre", columna->contains("nombre") ? (*columna)["nombre"] : Json()},
                  {"base", json::flag(*columna, "base")}}},
                {"closed", json::flag(task, "closed")}};
    if (presente(task, "resolution")) estado["resolution"] = task["resolution"];
    marcado["milestoneEstado"] = std::move(estado);
  }
  *message = marcado;
  return marcado;
}

void aplicarEtiqueta(Json& chat, const Json& label) {
  const Json* id = idDe(label);
  if (!id) return;
  Json& labels = listaDe(chat, "labels");
  // A known label keeps its place and a new one goes last, unlike tasks, which go first.
  auto held = std::find_if(labels.begin(), labels.end(), [&](const Json& l) { return mismoId(l, *id); });
  if (held != labels.end()) {
    *held = label;
  } else {
    labels.push_back(label);
  }
}

void borrarEtiqueta(Json& chat, const Json& payload) {
  const Json* id = idDe(payload);
  if (!id) return;
  Json& labels = listaDe(chat, "labels");
  // The rebuild drops every entry with this id, duplicates included, and keeps the order of the
  // rest. Each label is compared before it is moved from.
  Json quedan = Json::array();
  for (Json& label : labels) {
    if (!mismoId(label, *id)) quedan.push_back(std::move(label));
  }
  labels = std::move(quedan);
}

void aplicarOrdenDeTablero(Json& chat, const Json& payload) {
  const Json* keys = json::find(payload, "columnKeys");
  if (!keys || !keys->is_array()) return;
  Json orden = Json::array();
  // A key with no text form is kept as its JSON dump, so the order has as many entries as the
  // payload.
  for (const Json& key : *keys) orden.push_back(json::asText(key).value_or(json::dump(key)));
  chat["boardColumnOrder"] = std::move(orden);
}

PresenciaDeEnlace aplicarPresenciaDeEnlace(std::vector<Json>& enlaces, const Json& payload) {
  const Json* linkId = json::find(payload, "linkId");
  if (!linkId || linkId->is_null()) return PresenciaDeEnlace::ignorada;
  auto held = std::find_if(enlaces.begin(), enlaces.end(), [&](const Json& l) { return mismoId(l, *linkId); });
  if (held == enlaces.end()) return PresenciaDeEnlace::desconocida;
  Json enlace = *held;
  enlace["online"] = json::flag(payload, "online");
  // A null or absent sighting keeps the last known one.
  if (presente(payload, "lastSeenAt")) enlace["lastSeenAt"] = payload["lastSeenAt"];
  *held = std::move(enlace);
  return PresenciaDeEnlace::aplicada;
}

bool aplicarEnlaceCerrado(std::vector<Json>& enlaces, const Json& payload) {
  const Json* id = idDe(payload);
  if (!id) return false;
  // The link is replaced whole, so keys the payload lacks are gone afterwards.
  auto held = std::find_if(enlaces.begin(), enlaces.end(), [&](const Json& l) { return mismoId(l, *id); });
  if (held == enlaces.end()) return false;
  *held = payload;
  return true;
}

}  // namespace zavilo
