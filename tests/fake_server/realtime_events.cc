/*
 * Plays the server side of realtime messaging for the fake workspace: each event is applied to the
 * JSON chats and messages held there, or simply announced, and goes out as an envelope over the
 * sockets. FakeEvents reaches that state through the server reference, so what one call stores is
 * what the next one reads. State is changed before the envelope is sent, because recipients and
 * payloads are often read back from the stored chat. Depending on the event, the audience is the
 * chat's members, the whole workspace, one user, or just the main user for personal marks such as
 * pins and stars. registerRealtimeFrames closes the loop by turning incoming client frames into
 * calls to these methods.
 */
#include "fake_server/realtime_events.h"
#include "fake_server/route_helpers.h"

#include <glib.h>

#include <algorithm>
#include <set>

#include "fake_server/fake_workspace_server.h"
#include "features/workspace/domain/models/asistencia_de_evento.h"
#include "features/workspace/domain/models/message_status.h"
#include "features/workspace/domain/models/tablero_por_estado.h"
#include "features/workspace/domain/models/vista_previa.h"
#include "features/workspace/domain/models/vista_previa_de_chat.h"

namespace zavilo::fake {
namespace {

// 86,400,000 ms. The product is computed as int before it is widened, so a span of 25 days or more
// written this way would overflow and needs a 64-bit operand.
constexpr std::int64_t kDiaMs = 24 * 60 * 60 * 1000;

// Keys of a sent payload that the server decides, or that never leave the
// sending device. The quote of a reply is the server's, from "replyToId".
const std::set<std::string> kClavesDelServidor{
    "id",          "sender",       "senderId",      "senderUsername", "createdAtMs",   "time",
    "isMe",        "status",       "localPath",     "bytes",          "uploadProgress", "recorteDesdeMs",
    "recorteHastaMs", "falloCodigo", "falloTexto",  "falloDetalle",   "falloCausa",    "falloMotivo",
    "replyTo",     "replyToId"};

// The quote of an answered message, as replies carry it.
Json citaDe(const Json& message) {
  // The id is read with [] on a const object, so the message must have one; the other fields fall
  // back to a default when absent.
  Json cita{{"id", message["id"]},
            {"sender", message.value("sender", Json())},
            {"text", json::text(message, "text")},
            {"type", json::text(message, "type", "user")}};
  // The key is left out entirely, rather than sent as null, when the answered message has no
  // media.
  if (const auto mediaUrl = json::optionalText(message, "mediaUrl")) cita["mediaUrl"] = *mediaUrl;
  return cita;
}

// Local wall-clock time with no leading zero on the hour, such as 9:05. GLib takes whole seconds,
// hence the division by 1000, and both the string and the date object have to be released here.
std::string horaDe(std::int64_t epochMs) {
  GDateTime* time = g_date_time_new_from_unix_local(epochMs / 1000);
  gchar* text = g_date_time_format(time, "%-H:%M");
  std::string out = text ? text : "";
  g_free(text);
  g_date_time_unref(time);
  return out;
}

// A poll as the server keeps it, from the creation payload (options as
// texts): options with ids of their own, nobody voted yet.
Json encuestaCreada(const Json& pedido, FakeWorkspace& workspace) {
  // Starting from an explicit array keeps "options" a list even when the payload brings none; a
  // default Json would be null.
  Json opciones = Json::array();
  for (const std::string& texto : json::textList(pedido, "options"))
    opciones.push_back({{"id", workspace.newId("op-")}, {"text", texto}, {"count", 0}, {"voters", Json::array()}});
  // A closing time that is missing or not a number becomes null, so the key is present either way.
  const Json* cierra = json::find(pedido, "closesAtMs");
  return Json{{"question", json::text(pedido, "question")},
              {"multiple", json::flag(pedido, "multiple")},
              {"hideVoters", json::flag(pedido, "hideVoters")},
              {"closesAtMs", cierra && cierra->is_number() ? *cierra : Json()},
              {"closed", false},
              {"options", opciones},
              {"myVotes", Json::array()},
              {"totalVoters", 0}};
}

// The common envelope: sobre("typing", "c1", p) gives type "typing", chatId "c1" and payload p.
// With no chat the chatId key is omitted, not set to null.
Json sobre(const std::string& type, const std::optional<std::string>& chatId, Json payload) {
  Json envelope{{"type", type}};
  if (chatId) envelope["chatId"] = *chatId;
  envelope["payload"] = std::move(payload);
  return envelope;
}

// Compares ids as text; it serves chats, messages, members, tasks and labels alike.
bool mismoId(const Json& map, const std::string& id) { return json::text(map, "id") == id; }

// Returns a reference into the chat itself, so edits to the list are edits to the stored chat. A
// missing or non-array value is replaced by an empty array first, which means that even a lookup
// through here can write to the chat.
Json& listaDe(Json& chat, const char* key) {
  Json& list = chat[key];
  if (!list.is_array()) list = Json::array();
  return list;
}

// An empty vector gives [] and not null, because the list starts as an array.
Json textos(const std::vector<std::string>& values) {
  Json list = Json::array();
  for (const std::string& value : values) list.push_back(value);
  return list;
}

}  // namespace

FakeEvents::FakeEvents(FakeWorkspaceServer& server) : server_(server) {}

// Hands out the workspace's own object; callers check for null before writing through it.
Json* FakeEvents::chat(const std::string& chatId) { return server_.workspace().chat(chatId); }

// Linear search by id in the chat's messages. The pointer aims at the stored message, so writing
// through it changes the workspace; null means that no message has that id.
Json* FakeEvents::mensaje(const std::string& chatId, const std::string& messageId) {
  auto& messages = server_.workspace().messages[chatId];
  auto found = std::find_if(messages.begin(), messages.end(), [&](const Json& m) { return mismoId(m, messageId); });
  return found == messages.end() ? nullptr : &*found;
}

// Returns a copy, which lets callers keep the list while they alter or remove the chat. An unknown
// chat gives an empty list, so a broadcast to it reaches nobody.
std::vector<std::string> FakeEvents::miembros(const std::string& chatId) {
  const Json* held = chat(chatId);
  return held ? json::textList(*held, "memberIds") : std::vector<std::string>{};
}

// With a chat, the recipients are its members at the moment of the call; without one, every user
// of the workspace. Callers that change the membership must therefore decide whether to send
// before or after the change.
void FakeEvents::enviarATodos(const Json& envelope, const std::optional<std::string>& chatId) {
  if (chatId) {
    for (const std::string& userId : miembros(*chatId)) server_.sockets().sendToUser(userId, envelope);
    return;
  }
  for (const FakeUser& user : server_.workspace().users) server_.sockets().sendToUser(user.id, envelope);
}

// Copies what the chat list shows of its latest message. The message must already hold time,
// createdAtMs and id, and also status when isMe is true, since those are read from a const object
// without a default.
void FakeEvents::ponerVistaPrevia(Json& held, const Json& message) {
  held["lastMessage"] = etiquetaDeMensaje(message);
  held["lastMessageTime"] = message["time"];
  held["lastMessageAtMs"] = message["createdAtMs"];
  held["lastMessageId"] = message["id"];
  const bool mine = json::flag(message, "isMe");
  held["lastMessageIsMine"] = mine;
  if (mine) {
    held["lastMessageStatus"] = message["status"];
  } else {
    // The delivery status belongs to the main user's own messages; without this erase, a status
    // left by an earlier message would stay beside someone else's.
    held.erase("lastMessageStatus");
  }
}

// Builds, stores and distributes a message, and returns it as stored. The stored copy is written
// from the main user's side (isMe, status, unreadCount), and messageSeenBy then produces the
// payload for each member. An unknown chat gives null and sends nothing.
Json FakeEvents::publicarMensaje(const std::string& chatId, const std::string& senderId, const Json& content,
                                 const std::optional<std::string>& clientTempId) {
  Json* held = chat(chatId);
  if (!held) return Json();
  FakeWorkspace& workspace = server_.workspace();
  const FakeUser* sender = workspace.user(senderId);
  const std::int64_t now = workspace.clock().nowMs();
  const bool mine = senderId == FakeWorkspace::kMainUserId;
  // These are defaults: text and type are not among the server's keys, so the content copied below
  // may replace them, while id, sender and times cannot be overridden. time and createdAtMs come
  // from the same clock reading and so agree.
  Json message{{"id", workspace.newId("m-")},
               {"sender", sender ? sender->name : "Zavilo"},
               {"senderId", senderId},
               {"senderUsername", sender ? sender->username : ""},
               {"text", ""},
               {"type", "user"},
               {"time", horaDe(now)},
               {"createdAtMs", now},
               {"isMe", mine}};
  if (content.is_object()) {
    for (auto it = content.begin(); it != content.end(); ++it) {
      if (!kClavesDelServidor.contains(it.key())) message[it.key()] = it.value();
    }
    // The answered message is looked up in the same chat; if it isn't there, the reply goes out
    // without a quote.
    if (const Json* answered = mensaje(chatId, json::text(content, "replyToId"))) message["replyTo"] = citaDe(*answered);
  }
  // A new poll takes answers at once; a new event too, everyone else pending.
  if (json::text(message, "type") == "poll" && json::find(message, "poll") && message["poll"].is_object() &&
      !json::list(message["poll"], "options").empty() && json::list(message["poll"], "options")[0].is_string())
    message["poll"] = encuestaCreada(message["poll"], workspace);
  // Attendance is filled in only when the event brings none. With members A, B and C and sender A,
  // the pending list is B and C; a member who is not a known user is still listed, with the id and
  // no name taken from the workspace.
  if (json::text(message, "type") == "event" && json::find(message, "event") && message["event"].is_object() &&
      !json::find(message["event"], "attendance")) {
    AsistenciaDeEvento asistencia;
    for (const std::string& userId : miembros(chatId)) {
      if (userId == senderId) continue;
      const FakeUser* persona = workspace.user(userId);
      PersonaDeAsistencia p;
      p.userId = userId;
      if (persona) p.name = persona->name;
      asistencia.pending.push_back(p);
    }
    message["event"]["attendance"] = asistencia.toMap();
  }
  // Has to come before the preview is written, because ponerVistaPrevia reads the status of the
  // main user's own messages.
  if (mine) message["status"] = "sent";
  workspace.messages[chatId].push_back(message);

  // System messages are stored and sent like the others but neither take over the preview nor
  // count as unread.
  if (json::text(message, "type") != "system") {
    ponerVistaPrevia(*held, message);
    if (!mine) (*held)["unreadCount"] = json::integer(*held, "unreadCount") + 1;
  }
  for (const std::string& userId : miembros(chatId)) {
    Json envelope{{"type", "message.new"}, {"chatId", chatId}};
    // Only the sender gets the temporary id back, to match this message with the one it sent; the
    // envelope is built anew for each member so that the id does not reach the others.
    if (clientTempId && userId == senderId) envelope["clientTempId"] = *clientTempId;
    envelope["payload"] = messageSeenBy(message, userId);
    server_.sockets().sendToUser(userId, envelope);
  }
  return message;
}

// Answers just the user whose message was refused, echoing the temporary id so the client can tell
// which one. Nothing is stored.
void FakeEvents::rechazar(const std::string& userId, const std::string& chatId, const std::string& clientTempId,
                          const std::string& error) {
  Json envelope{{"type", "message.rejected"},
                {"chatId", chatId},
                {"clientTempId", clientTempId},
                {"payload", {{"error", error}}}};
  server_.sockets().sendToUser(userId, envelope);
}

// Merges the changes key by key at the top level: a nested object is replaced whole, and a null
// value is stored as null, not removed. The result goes to every member as seen by each of them.
// Returns null if the chat or the message is unknown.
Json FakeEvents::actualizarMensaje(const std::string& chatId, const std::string& messageId, const Json& changes) {
  Json* held = chat(chatId);
  Json* message = mensaje(chatId, messageId);
  if (!held || !message) return Json();
  for (auto it = changes.begin(); it != changes.end(); ++it) (*message)[it.key()] = it.value();
  // Both run after the merge because they take the message in its new form to bring the chat's
  // preview into line.
  aplicarEdicionAVistaPrevia(*held, *message);
  aplicarBorradoAVistaPrevia(*held, *message);
  const Json updated = *message;
  for (const std::string& userId : miembros(chatId))
    server_.sockets().sendToUser(userId, sobre("message.updated", chatId, messageSeenBy(updated, userId)));
  return updated;
}

// The message stays in the list, marked deleted and emptied, so its id and position survive. The
// chat lets go of its pin if this was the pinned message.
Json FakeEvents::borrarMensaje(const std::string& chatId, const std::string& messageId) {
  Json* held = chat(chatId);
  if (!held) return Json();
  if (json::text(json::map(*held, "pinnedMessage"), "messageId") == messageId) held->erase("pinnedMessage");
  // Erased here because actualizarMensaje can only assign keys, not remove them.
  if (Json* message = mensaje(chatId, messageId)) message->erase("starred");
  return actualizarMensaje(chatId, messageId,
                           Json{{"deleted", true}, {"text", ""}, {"type", "user"}, {"mediaUrl", nullptr}});
}

// Records a receipt and tells the senders of the messages concerned. Ids that match no message in
// the chat change nothing, though they still travel in the envelope.
void FakeEvents::acusar(const std::string& chatId, const std::vector<std::string>& messageIds,
                        const std::string& status) {
  Json* held = chat(chatId);
  if (!held) return;
  const MessageStatus nuevo = messageStatusFromString(status);
  const std::set<std::string> ids(messageIds.begin(), messageIds.end());
  std::set<std::string> remitentes;
  for (Json& message : server_.workspace().messages[chatId]) {
    if (!ids.contains(json::text(message, "id"))) continue;
    // Senders are collected before the rank check, so they are notified even if no status moves;
    // the set keeps a sender of several messages from being told more than once.
    remitentes.insert(json::text(message, "senderId"));
    // A status only climbs: a late receipt of equal or lower rank leaves the stored one as it is.
    // Only messages of the main user carry a status to raise.
    if (json::flag(message, "isMe") &&
        rank(messageStatusFromString(json::optionalText(message, "status"))) < rank(nuevo))
      message["status"] = status;
  }
  // The preview holds its own copy of the status, so it is raised by the same rule; otherwise the
  // chat list would lag behind the message.
  if (json::flag(*held, "lastMessageIsMine") && ids.contains(json::text(*held, "lastMessageId")) &&
      rank(messageStatusFromString(json::optionalText(*held, "lastMessageStatus"))) < rank(nuevo))
    (*held)["lastMessageStatus"] = status;
  // Any status other than "read" is announced as delivered. Each sender receives the full list of
  // ids, including those of messages by others.
  const Json envelope = sobre(status == "read" ? "message.read" : "message.delivered", chatId,
                              Json{{"messageIds", textos(messageIds)}});
  for (const std::string& userId : remitentes) server_.sockets().sendToUser(userId, envelope);
}

// Goes to the main user alone and carries ids only; no stored status is touched.
void FakeEvents::avisarAcuse(const std::string& chatId, const std::vector<std::string>& messageIds) {
  server_.sockets().sendToUser(FakeWorkspace::kMainUserId,
                               sobre("message.receipt", chatId, Json{{"messageIds", textos(messageIds)}}));
}

// Clears both the counter and the manual unread mark, since either one alone can make a chat look
// unread.
void FakeEvents::leerEnOtroDispositivo(const std::string& chatId) {
  Json* held = chat(chatId);
  if (!held) return;
  (*held)["unreadCount"] = 0;
  held->erase("markedUnread");
  server_.sockets().sendToUser(FakeWorkspace::kMainUserId, sobre("read.sync", chatId, Json::object()));
}

// Sent to the members other than the one typing. If the user is unknown, the id stands in for the
// name.
void FakeEvents::escribir(const std::string& chatId, const std::string& userId, bool isTyping) {
  const FakeUser* user = server_.workspace().user(userId);
  const Json envelope =
      sobre("typing", chatId, Json{{"isTyping", isTyping}, {"name", user ? user->name : userId}});
  for (const std::string& member : miembros(chatId)) {
    if (member != userId) server_.sockets().sendToUser(member, envelope);
  }
}

// Concerns no chat, so it goes to all workspace users except the one it is about.
void FakeEvents::presencia(const std::string& userId, bool online) {
  const Json envelope = sobre("presence", std::nullopt, Json{{"userId", userId}, {"online", online}});
  for (const FakeUser& user : server_.workspace().users) {
    if (user.id != userId) server_.sockets().sendToUser(user.id, envelope);
  }
}

// Changes are merged by top-level key, but the envelope carries the whole chat, so clients can
// replace their copy. The other methods that broadcast "chat.updated" send a full chat as well.
void FakeEvents::actualizarChat(const std::string& chatId, const Json& changes) {
  Json* held = chat(chatId);
  if (!held) return;
  for (auto it = changes.begin(); it != changes.end(); ++it) (*held)[it.key()] = it.value();
  enviarATodos(sobre("chat.updated", chatId, *held), chatId);
}

// The chat is stored first because enviarATodos finds the recipients by looking it up; sent
// earlier, the envelope would reach nobody.
void FakeEvents::agregarChat(const Json& nuevo) {
  server_.workspace().chats.push_back(nuevo);
  const std::string chatId = json::text(nuevo, "id");
  enviarATodos(sobre("chat.updated", chatId, nuevo), chatId);
}

void FakeEvents::quitarChat(const std::string& chatId) {
  // Taken before the erase: once the chat is gone miembros returns an empty list, and no one would
  // learn of the removal.
  const std::vector<std::string> members = miembros(chatId);
  FakeWorkspace& workspace = server_.workspace();
  auto& chats = workspace.chats;
  chats.erase(std::remove_if(chats.begin(), chats.end(), [&](const Json& c) { return mismoId(c, chatId); }),
              chats.end());
  workspace.messages.erase(chatId);
  const Json envelope = sobre("chat.removed", chatId, Json::object());
  for (const std::string& userId : members) server_.sockets().sendToUser(userId, envelope);
}

// A fresh id in recargaAt makes each request differ from the last, even when desde repeats. It
// travels as an ordinary chat update.
void FakeEvents::pedirRecarga(const std::string& chatId, std::int64_t desde) {
  actualizarChat(chatId, Json{{"recargaAt", server_.workspace().newId("r-")}, {"recargaDesde", desde}});
}

// A personal mark, so only the main user is told. Unpinning erases the stored key, while the
// envelope says pinnedAt null to make the removal explicit.
void FakeEvents::fijarChat(const std::string& chatId, bool fijado) {
  Json* held = chat(chatId);
  if (!held) return;
  const Json pinnedAt = fijado ? Json(server_.workspace().clock().nowMs()) : Json();
  if (fijado) {
    (*held)["pinnedAt"] = pinnedAt;
  } else {
    held->erase("pinnedAt");
  }
  server_.sockets().sendToUser(FakeWorkspace::kMainUserId, sobre("chat.pinned", chatId, Json{{"pinnedAt", pinnedAt}}));
}

void FakeEvents::archivarChat(const std::string& chatId, bool archivado) {
  Json* held = chat(chatId);
  if (!held) return;
  const Json archivedAt = archivado ? Json(server_.workspace().clock().nowMs()) : Json();
  if (archivado) {
    (*held)["archivedAt"] = archivedAt;
    // An archived chat does not stay pinned. Unarchiving does not bring the pin back, because its
    // time is lost here.
    held->erase("pinnedAt");
  } else {
    held->erase("archivedAt");
  }
  server_.sockets().sendToUser(FakeWorkspace::kMainUserId,
                               sobre("chat.archived", chatId, Json{{"archivedAt", archivedAt}}));
}

// The mark is separate from unreadCount, which is left alone. Stored it is either true or absent;
// in the envelope it is a plain true or false.
void FakeEvents::marcarNoLeido(const std::string& chatId, bool marcado) {
  Json* held = chat(chatId);
  if (!held) return;
  if (marcado) {
    (*held)["markedUnread"] = true;
  } else {
    held->erase("markedUnread");
  }
  server_.sockets().sendToUser(FakeWorkspace::kMainUserId,
                               sobre("chat.marked_unread", chatId, Json{{"markedUnread", marcado}}));
}

// Pins a message for the whole chat, replacing any earlier pin. No id, or an id not found in the
// chat, clears the pin, and members then receive pinnedMessage as null.
void FakeEvents::fijarMensaje(const std::string& chatId, const std::optional<std::string>& messageId) {
  Json* held = chat(chatId);
  if (!held) return;
  Json pinned;
  if (const Json* message = messageId ? mensaje(chatId, *messageId) : nullptr) {
    // One clock reading serves both times, so expiresAt is exactly one day after pinnedAt: 1,000
    // gives 86,401,000.
    const std::int64_t now = server_.workspace().clock().nowMs();
    pinned = Json{{"messageId", *messageId},
                  {"text", (*message)["text"]},
                  {"expiresAt", now + kDiaMs},
                  {"type", json::text(*message, "type", "user")},
                  {"sender", (*message)["sender"]},
                  {"pinnedBy", "Ana Torres"},
                  {"pinnedAt", now}};
    (*held)["pinnedMessage"] = pinned;
  } else {
    held->erase("pinnedMessage");
  }
  enviarATodos(sobre("chat.pinned_message", chatId, Json{{"pinnedMessage", pinned}}), chatId);
}

// Carries no data and no chat; it only signals that the filters are different now.
void FakeEvents::filtrosCambiados() {
  server_.sockets().sendToUser(FakeWorkspace::kMainUserId,
                               sobre("chat_filters.updated", std::nullopt, Json::object()));
}

// The chat id travels inside the payload here, not at the top of the envelope. starredAt is the
// time of this change, sent when unstarring too, and it is not kept on the message.
void FakeEvents::destacar(const std::string& chatId, const std::string& messageId, bool destacado) {
  Json* message = mensaje(chatId, messageId);
  if (!message) return;
  const std::int64_t now = server_.workspace().clock().nowMs();
  if (destacado) {
    (*message)["starred"] = true;
  } else {
    message->erase("starred");
  }
  server_.sockets().sendToUser(
      FakeWorkspace::kMainUserId,
      sobre("message.starred", std::nullopt,
            Json{{"chatId", chatId}, {"messageId", messageId}, {"starred", destacado}, {"starredAt", now}}));
}

void FakeEvents::quitarMiembro(const std::string& chatId, const std::string& userId) {
  Json* held = chat(chatId);
  if (!held) return;
  // The list from before the removal, so that the removed user also gets "member.removed". The
  // "chat.updated" that follows reads the members again and reaches only those who remain.
  const std::vector<std::string> antes = miembros(chatId);
  // Membership is held twice, as ids and as member objects; both lists must shrink together. The
  // ids decide who receives envelopes.
  Json& ids = listaDe(*held, "memberIds");
  ids.erase(std::remove(ids.begin(), ids.end(), Json(userId)), ids.end());
  Json& members = listaDe(*held, "members");
  members.erase(std::remove_if(members.begin(), members.end(), [&](const Json& m) { return mismoId(m, userId); }),
                members.end());
  const Json removed = sobre("member.removed", chatId, Json{{"userId", userId}});
  for (const std::string& member : antes) server_.sockets().sendToUser(member, removed);
  enviarATodos(sobre("chat.updated", chatId, *held), chatId);
}

// Stores a task in the chat's list, mirrors its state on the message it came from, and finally
// passes it to seguirPedidos for the messages that mention it. A known id is replaced in place; a
// new task goes to the front.
void FakeEvents::actualizarTarea(const std::string& chatId, const Json& task) {
  Json* held = chat(chatId);
  if (!held) return;
  Json& tasks = listaDe(*held, "milestones");
  const std::string id = json::text(task, "id");
  auto found = std::find_if(tasks.begin(), tasks.end(), [&](const Json& t) { return mismoId(t, id); });
  if (found != tasks.end()) {
    *found = task;
  } else {
    tasks.insert(tasks.begin(), task);
  }
  if (Json* message = mensaje(chatId, json::text(task, "messageId"))) {
    // The message a task was made from shows the task's state.
    (*message)["isMilestone"] = true;
    (*message)["milestoneClosed"] = json::flag(task, "closed");
    const Json& columna = json::map(task, "columna");
    // Without a column the message keeps the milestoneEstado it had, while the two flags above are
    // refreshed either way.
    if (!columna.empty()) {
      Json estado{{"id", task["id"]},
                  {"workflowState", task.value("workflowState", Json())},
                  {"columna",
                   {{"id", columna.value("id", Json())},
                    {"nombre", columna.value("nombre", Json())},
                    {"base", json::flag(columna, "base")}}},
                  {"closed", json::flag(task, "closed")}};
      // resolution is added only when it has a value, so its absence means there is none.
      if (task.contains("resolution") && !task["resolution"].is_null()) estado["resolution"] = task["resolution"];
      (*message)["milestoneEstado"] = std::move(estado);
    }
  }
  enviarATodos(sobre("milestone.updated", chatId, task), chatId);
  seguirPedidos(task);
}

// Refreshes the copies of a task kept in the tareasCreadas of messages. It goes through every
// chat, since the message may be in a different one from the task, and each message that changes
// is broadcast through actualizarMensaje.
void FakeEvents::seguirPedidos(const Json& task) {
  const std::string id = json::text(task, "id");
  // An empty id would match any entry whose own id reads as empty text.
  if (id.empty()) return;
  for (auto& [chatId, mensajes] : server_.workspace().messages) {
    for (const Json& message : mensajes) {
      const Json& pedidas = json::list(message, "tareasCreadas");
      if (std::none_of(pedidas.begin(), pedidas.end(), [&](const Json& p) { return p.is_object() && mismoId(p, id); }))
        continue;
      // Works on a copy because actualizarMensaje overwrites this very list in the stored message.
      Json nuevas = pedidas;
      for (Json& pedida : nuevas) {
        if (!pedida.is_object() || !mismoId(pedida, id)) continue;
        pedida["estado"] = task.value("workflowState", Json());
        pedida["cerrada"] = json::flag(task, "closed");
        pedida["vence"] = task.value("dueDate", Json());
        const Json& columna = json::map(task, "columna");
        // A task without a column leaves the entry's previous column in place.
        if (!columna.empty())
          pedida["columna"] = {{"id", columna.value("id", Json())},
                               {"nombre", columna.value("nombre", Json())},
                               {"estado", columna.value("estado", Json())}};
      }
      actualizarMensaje(chatId, json::text(message, "id"), Json{{"tareasCreadas", std::move(nuevas)}});
    }
  }
}

// Replaces the label with the same id or appends it at the end, unlike tasks, which enter at the
// front.
void FakeEvents::actualizarEtiqueta(const std::string& chatId, const Json& label) {
  Json* held = chat(chatId);
  if (!held) return;
  Json& labels = listaDe(*held, "labels");
  const std::string id = json::text(label, "id");
  auto found = std::find_if(labels.begin(), labels.end(), [&](const Json& l) { return mismoId(l, id); });
  if (found != labels.end()) {
    *found = label;
  } else {
    labels.push_back(label);
  }
  enviarATodos(sobre("label.updated", chatId, label), chatId);
}

// Takes the label out of the chat's list and announces its id, even if no label had it. Tasks that
// refer to it are not touched.
void FakeEvents::borrarEtiqueta(const std::string& chatId, const std::string& labelId) {
  Json* held = chat(chatId);
  if (!held) return;
  Json& labels = listaDe(*held, "labels");
  labels.erase(std::remove_if(labels.begin(), labels.end(), [&](const Json& l) { return mismoId(l, labelId); }),
               labels.end());
  enviarATodos(sobre("label.deleted", chatId, Json{{"id", labelId}}), chatId);
}

// The given keys replace the stored order as they come; they are not compared with the columns
// that exist.
void FakeEvents::reordenarTablero(const std::string& chatId, const std::vector<std::string>& columnKeys) {
  Json* held = chat(chatId);
  if (!held) return;
  (*held)["boardColumnOrder"] = textos(columnKeys);
  enviarATodos(sobre("board.reordered", chatId, Json{{"columnKeys", textos(columnKeys)}}), chatId);
}

// Rebuilds the labels and the column order from a board by state. If the chat is unknown or the
// board cannot be parsed, nothing changes and nothing is sent.
void FakeEvents::cambiarColumnas(const std::string& chatId, const Json& estados) {
  Json* held = chat(chatId);
  const auto tablero = TableroPorEstado::fromJson(estados);
  if (!held || !tablero) return;
  // The group's labels are its board's own columns, in board order.
  const Json anteriores = listaDe(*held, "labels");
  Json labels = Json::array();
  int position = 0;
  for (const ColumnaDeEstado& columna : tablero->todas()) {
    // Base columns are not labels and do not use up a position: base, X, base, Y gives X position
    // 0 and Y position 1.
    if (columna.base) continue;
    Json label = Json::object();
    // Starting from the earlier label with the same id preserves its other fields; just id, name,
    // estado and position are rewritten. Labels whose column is no longer on the board are
    // dropped.
    for (const Json& anterior : anteriores) {
      if (mismoId(anterior, columna.id)) label = anterior;
    }
    label["id"] = columna.id;
    label["name"] = columna.nombre;
    label["estado"] = std::string(wireCode(columna.estado));
    label["position"] = position++;
    labels.push_back(std::move(label));
  }
  (*held)["labels"] = std::move(labels);
  (*held)["boardColumnOrder"] = textos(tablero->ordenPlano());
  enviarATodos(sobre("tablero.columnas", chatId, Json{{"estados", estados}}), chatId);
}

// Only announced, not stored. An unknown last-seen time is sent as null.
void FakeEvents::presenciaDeEnlace(const std::string& chatId, const std::string& linkId, bool online,
                                   std::optional<std::int64_t> lastSeenAt) {
  server_.sockets().sendToUser(
      FakeWorkspace::kMainUserId,
      sobre("link.presence", chatId,
            Json{{"linkId", linkId}, {"online", online}, {"lastSeenAt", lastSeenAt ? Json(*lastSeenAt) : Json()}}));
}

// Passes the link on as the payload unchanged; the stored chat is not modified.
void FakeEvents::cerrarEnlace(const std::string& chatId, const Json& link) {
  server_.sockets().sendToUser(FakeWorkspace::kMainUserId, sobre("link.closed", chatId, link));
}

// Availability belongs to a person and not to a chat, so all workspace users hear of it, including
// the user concerned.
void FakeEvents::cambiarDisponibilidad(const std::string& userId, const Json& availability) {
  enviarATodos(sobre("availability.updated", std::nullopt, Json{{"userId", userId}, {"availability", availability}}));
}

// A bare signal with an empty payload, for the chat's members or, without a chat, for everyone.
void FakeEvents::avisar(const std::string& type, const std::optional<std::string>& chatId) {
  enviarATodos(sobre(type, chatId, Json::object()), chatId);
}

void FakeEvents::avisarA(const std::string& userId, const std::string& type) {
  server_.sockets().sendToUser(userId, sobre(type, std::nullopt, Json::object()));
}

// Both handlers hold the server by reference, so it must outlive them. FakeEvents is created anew
// for each frame, as the lasting state is in the workspace.
void registerRealtimeFrames(FakeWorkspaceServer& server) {
  server.sockets().onFrame("message.send", [&server](const std::string& userId, const Json& envelope) {
    FakeEvents events(server);
    const std::string chatId = json::text(envelope, "chatId");
    const std::string tempId = json::text(envelope, "clientTempId");
    const Json* held = server.workspace().chat(chatId);
    const Json* payload = json::find(envelope, "payload");
    // Membership is checked before the payload, and an unknown chat gets the same answer as one
    // the user does not belong to.
    if (!held || !std::ranges::count(json::textList(*held, "memberIds"), userId)) {
      events.rechazar(userId, chatId, tempId, "No sos miembro de este chat");
    } else if (!payload || !payload->is_object()) {
      events.rechazar(userId, chatId, tempId, "Mensaje inválido");
    } else {
      // An empty temporary id becomes nullopt, so publicarMensaje leaves the key out instead of
      // echoing an empty text.
      events.publicarMensaje(chatId, userId, *payload, tempId.empty() ? std::nullopt : std::optional(tempId));
    }
  });
  server.sockets().onFrame("typing", [&server](const std::string& userId, const Json& envelope) {
    // Only an explicit false means that typing stopped; a missing isTyping, or any other value,
    // counts as typing.
    const Json* isTyping = json::find(json::map(envelope, "payload"), "isTyping");
    FakeEvents(server).escribir(json::text(envelope, "chatId"), userId, !(isTyping && *isTyping == false));
  });
}

}  // namespace zavilo::fake
