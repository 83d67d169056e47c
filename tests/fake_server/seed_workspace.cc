// The seeded workspace: a product team of a small company, seen by Ana.

#include <glib.h>

#include "fake_server/fake_workspace.h"
#include "fake_server/task_placement.h"
#include "features/workspace/domain/models/contacto_compartido.h"
#include "features/workspace/domain/models/evento.h"
#include "features/workspace/domain/models/ubicacion.h"

namespace zavilo::fake {
namespace {

// Milliseconds, the unit of `createdAtMs`, in 64 bits: kDay is 24 * 60 * 60 * 1000 = 86,400,000.
constexpr std::int64_t kMinute = 60 * 1000;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;

// Chats and messages refer to these people by id. Some payloads below repeat names by hand
// (voters, attendance, assignees, Diego's contact card), so renaming someone here means changing
// those places too.
const FakeUser kPeople[] = {
    {"u-ana", "Ana Torres", "anatorres", "+54 9 11 4123-5567", "America/Argentina/Buenos_Aires"},
    {"u-lucia", "Lucía Fernández", "luciaf", "+54 9 11 5234-7781", "America/Argentina/Buenos_Aires"},
    {"u-martin", "Martín Gómez", "mgomez", "+54 9 351 602-1144", "America/Argentina/Cordoba"},
    {"u-sofia", "Sofía Ramírez", "sofir", "+598 94 321 654", "America/Montevideo"},
    {"u-diego", "Diego Herrera", "dherrera", "+56 9 8765 4321", "America/Santiago"},
    {"u-valentina", "Valentina Ruiz", "valeruiz", "+54 9 11 6789-0012", "America/Argentina/Buenos_Aires"},
};

// Builds chats and messages with times relative to the moment of seeding.
class Seeder {
 public:
  // The clock is read once, so the offsets of a whole seeding count from one instant, however long
  // it takes. The workspace is held by reference and must outlive the Seeder.
  explicit Seeder(FakeWorkspace& workspace) : workspace_(workspace), now_(workspace.clock().nowMs()) {}

  Json person(const std::string& id, bool admin = false) const {
    const FakeUser* user = workspace_.user(id);
    return Json{{"id", id}, {"name", user ? user->name : id}, {"isAdmin", admin}};
  }

  // A message written `ago` milliseconds before now; `extra` adds the
  // payload of its kind.
  Json& message(const std::string& chatId, const std::string& senderId, const std::string& type,
                const std::string& text, std::int64_t ago, Json extra = Json::object()) {
    // A sender without a user, such as "system" in the product group, is shown as "Zavilo" with an
    // empty username.
    const FakeUser* sender = workspace_.user(senderId);
    const bool mine = senderId == FakeWorkspace::kMainUserId;
    const std::int64_t at = now_ - ago;
    // The id drops the first two characters of the chat id and numbers the message by its place in
    // the list: the first one of "c-lucia" is "m-lucia-1". That stays unique in the chat as long
    // as messages are only appended. A chat id shorter than two characters would make substr
    // throw.
    Json map{{"id", "m-" + chatId.substr(2) + "-" + std::to_string(workspace_.messages[chatId].size() + 1)},
             {"sender", sender ? sender->name : "Zavilo"},
             {"senderId", senderId},
             {"senderUsername", sender ? sender->username : ""},
             {"text", text},
             {"type", type},
             {"time", clockText(at)},
             {"createdAtMs", at},
             {"isMe", mine}};
    if (mine) map["status"] = "read";
    for (auto& [key, value] : extra.items()) map[key] = value;
    workspace_.messages[chatId].push_back(std::move(map));
    // The reference points into the chat's list, and the next message added to that chat may move
    // its elements. Callers that need the message later copy what they use.
    return workspace_.messages[chatId].back();
  }

  // Adds the chat map with its preview taken from its last message, which
  // the seed always makes a text, so the preview label is the text itself.
  void chat(Json map) {
    // Call this after the chat's messages are in: the preview copies the last one now and does not
    // follow later additions. A chat without messages gets none of the preview keys.
    const std::string id = json::text(map, "id");
    const auto& list = workspace_.messages[id];
    if (!list.empty()) {
      const Json& last = list.back();
      map["lastMessage"] = last["text"];
      map["lastMessageTime"] = last["time"];
      map["lastMessageAtMs"] = last["createdAtMs"];
      map["lastMessageId"] = last["id"];
      map["lastMessageIsMine"] = last["isMe"];
      if (json::flag(last, "isMe")) map["lastMessageStatus"] = last["status"];
    }
    workspace_.chats.push_back(std::move(map));
  }

  std::int64_t now() const { return now_; }

 private:
  // Uses the time zone of the process, so the same instant can read differently on another
  // machine. The hour has no leading zero: five past nine in the morning gives "9:05".
  static std::string clockText(std::int64_t epochMs) {
    GDateTime* time = g_date_time_new_from_unix_local(epochMs / 1000);
    gchar* text = g_date_time_format(time, "%-H:%M");
    std::string out = text ? text : "";
    g_free(text);
    g_date_time_unref(time);
    return out;
  }

  FakeWorkspace& workspace_;
  std::int64_t now_;
};

// `unread` is stored as given, not counted from the messages. The preview keys are missing here
// because Seeder::chat adds them.
Json directChat(const Seeder& seed, const std::string& id, const std::string& peerId, int unread) {
  Json peer = seed.person(peerId);
  return Json{{"id", id},
              {"name", peer["name"]},
              {"isGroup", false},
              {"isBroadcast", false},
              {"isSelf", false},
              {"peerUserId", peerId},
              {"members", Json::array({seed.person(FakeWorkspace::kMainUserId), peer})},
              {"memberIds", Json::array({FakeWorkspace::kMainUserId, peerId})},
              {"unreadCount", unread},
              {"isMuted", false},
              {"milestones", Json::array()},
              {"labels", Json::array()}};
}

// `status` follows from the workflow state: "completed" stays so, while "active" and "pending"
// both become "active". Without a label the `labelId` key is left out, not set to null. `extra` is
// applied last and replaces defaults, as when t-104 puts its progress 100 in place of 0.
Json task(const std::string& id, const std::string& title, const std::string& workflowState,
          std::optional<std::string> labelId, int position, Json assignees, Json extra = Json::object()) {
  Json map{{"id", id},
           {"title", title},
           {"dueDate", ""},
           {"progress", 0},
           {"status", workflowState == "completed" ? "completed" : "active"},
           {"workflowState", workflowState},
           {"assignees", std::move(assignees)},
           {"derivedFrom", nullptr},
           {"checklist", Json::array()},
           {"activityLog", Json::array()},
           {"attachments", Json::array()},
           {"position", position}};
  if (labelId) map["labelId"] = *labelId;
  for (auto& [key, value] : extra.items()) map[key] = value;
  return map;
}

void seedLucia(Seeder& seed) {
  const std::string chat = "c-lucia";
  seed.message(chat, "u-lucia", "user", "¡Hola Ana! ¿Llegaste a ver el prototipo nuevo?", 2 * kDay + 3 * kHour);
  // A copy, not a reference: the messages added next can move the list's elements, and the reply
  // further down still reads this id and text.
  const Json answer = seed.message(chat, "u-ana", "user", "Sí, me encantó el flujo de alta. Te dejo dos comentarios.",
                                   2 * kDay + 2 * kHour);
  // Messages go in oldest first, because nothing sorts them and the last one becomes the preview.
  // This one is 2 days, 1 hour and 55 minutes old, five minutes after the answer above.
  seed.message(chat, "u-ana", "image", "Así lo veo en mi pantalla", 2 * kDay + 2 * kHour - 5 * kMinute,
               {{"mediaUrl", "/media/seed/prototipo-alta.jpg"}, {"width", 1280}, {"height", 800}});
  // The reaction data has to agree with itself: `userIds` holds Ana, `count` is 1 and `myReaction`
  // is her emoji. messageSeenBy works `myReaction` out again from `userIds`, so Lucía's view of
  // this message has null there.
  seed.message(chat, "u-lucia", "user", "Perfecto, lo ajusto hoy.", 2 * kDay + kHour,
               {{"replyTo", {{"id", answer["id"]}, {"sender", "Ana Torres"}, {"text", answer["text"]}, {"type", "user"}}},
                {"reactions", Json::array({{{"emoji", "👍"},
                                            {"count", 1},
                                            {"userIds", {"u-ana"}},
                                            {"users", {{{"userId", "u-ana"}, {"name", "Ana Torres"}}}},
                                            {"firstAtMs", seed.now() - 2 * kDay}}})},
                {"myReaction", "👍"}});
  seed.message(chat, "u-lucia", "audio", "", 3 * kHour, {{"mediaUrl", "/media/seed/nota-lucia.m4a"}, {"duration", 14}});
  // A text closes the chat because the preview copies "text" as it is, and the voice note before
  // it has an empty one.
  seed.message(chat, "u-lucia", "user", "Te mandé una nota de voz con el resumen de la reunión 🙌", 3 * kHour - kMinute);
  seed.chat(directChat(seed, chat, "u-lucia", 2));
}

void seedMartin(Seeder& seed) {
  const std::string chat = "c-martin";
  seed.message(chat, "u-martin", "file", "Presupuesto 2025.pdf", 26 * kHour,
               {{"mediaUrl", "/media/seed/presupuesto-2025.pdf"}, {"size", "248 KB"}});
  seed.message(chat, "u-ana", "user", "Gracias, lo reviso a la tarde.", 25 * kHour);
  seed.message(chat, "u-martin", "video", "El recorrido por la oficina nueva", 24 * kHour,
               {{"mediaUrl", "/media/seed/oficina.mp4"}, {"width", 1920}, {"height", 1080}, {"duration", 42}});
  seed.message(chat, "u-martin", "sticker", "", 23 * kHour, {{"mediaUrl", "/media/stickers/pulgar-arriba.png"}});
  seed.message(chat, "u-martin", "contact", textoDeContacto("Diego Herrera"), 22 * kHour,
               {{"contact",
                 {{"userId", "u-diego"}, {"name", "Diego Herrera"}, {"username", "dherrera"}, {"phone", "+56 9 8765 4321"},
                  {"isMe", false}, {"available", true}}}});
  // One Ubicacion gives both the text and the payload, so the two describe the same place.
  const Ubicacion office(-34.6037, -58.3816, 12.0, std::string("Av. Corrientes 1234, Buenos Aires"));
  seed.message(chat, "u-martin", "location", textoDeUbicacion(office), 21 * kHour, {{"location", office.aPayload()}});
  seed.message(chat, "u-martin", "user", "Nos vemos ahí el jueves a las 10.", 20 * kHour);
  seed.chat(directChat(seed, chat, "u-martin", 0));
}

void seedProductGroup(Seeder& seed) {
  const std::string chat = "c-producto";
  seed.message(chat, "system", "system", "Ana Torres creó el grupo «Equipo de producto»", 10 * kDay);
  seed.message(chat, "u-sofia", "user", "@Ana Torres ¿podés revisar el tablero antes de la demo?", 5 * kHour,
               {{"mentions", {"u-ana"}}});
  // The numbers have to match the lists: op-1 has two voters and op-2 one, which with a single
  // choice per person makes `totalVoters` 3. messageSeenBy rebuilds `myVotes` from the voters:
  // ["op-1"] for Ana and Sofía, ["op-2"] for Martín, an empty list for Lucía.
  seed.message(chat, "u-ana", "poll", "Encuesta: ¿Qué día hacemos la retro?", 4 * kHour,
               {{"poll",
                 {{"question", "¿Qué día hacemos la retro?"},
                  {"multiple", false},
                  {"hideVoters", false},
                  {"closesAtMs", nullptr},
                  {"closed", false},
                  {"options",
                   {{{"id", "op-1"}, {"text", "Jueves"}, {"count", 2},
                     {"voters", {{{"userId", "u-sofia"}, {"name", "Sofía Ramírez"}, {"avatarUrl", nullptr}},
                                 {{"userId", "u-ana"}, {"name", "Ana Torres"}, {"avatarUrl", nullptr}}}}},
                    {{"id", "op-2"}, {"text", "Viernes"}, {"count", 1},
                     {"voters", {{{"userId", "u-martin"}, {"name", "Martín Gómez"}, {"avatarUrl", nullptr}}}}}}},
                  {"myVotes", {"op-1"}},
                  {"totalVoters", 3}}}});
  // Kept in a variable because the event's start and the due time of t-103 share it.
  const std::int64_t demoAt = seed.now() + 2 * kDay;
  // Each of the group's four members is in one list: two going, one maybe, one pending, as
  // `counts` says. `mine` agrees with Ana's place under "going".
  const Json event{{"title", "Demo con clientes"},
                   {"startsAt", demoAt},
                   {"place", "Sala grande"},
                   {"description", "Mostramos el tablero y el flujo de alta."},
                   {"attendance",
                    {{"counts", {{"going", 2}, {"notGoing", 0}, {"maybe", 1}, {"pending", 1}}},
                     {"going", {{{"userId", "u-lucia"}, {"name", "Lucía Fernández"}, {"avatarUrl", nullptr}},
                                {{"userId", "u-ana"}, {"name", "Ana Torres"}, {"avatarUrl", nullptr}}}},
                     {"notGoing", Json::array()},
                     {"maybe", {{{"userId", "u-martin"}, {"name", "Martín Gómez"}, {"avatarUrl", nullptr}}}},
                     {"pending", {{{"userId", "u-sofia"}, {"name", "Sofía Ramírez"}, {"avatarUrl", nullptr}}}},
                     {"mine", "yes"}}}};
  // The text is made from the same map that travels as the payload. The result of fromMap is
  // dereferenced directly, so the map has to stay one that it can parse.
  seed.message(chat, "u-lucia", "event", textoDeEvento(*Evento::fromMap(event)), 3 * kHour, {{"event", event}});
  seed.message(chat, "u-martin", "user", "Subí los textos nuevos al tablero, ya pueden revisarlos.", 40 * kMinute);
  // The id is copied out of the returned reference at once. It is "m-producto-6", as five messages
  // come before it, and t-102 carries it as its `messageId`.
  const std::string taskMessageId = json::text(
      seed.message(chat, "u-ana", "user", "Creé la tarea para revisar los textos.", 30 * kMinute, {{"isMilestone", true}}),
      "id");

  // `members` and `memberIds` need the same ids, since admin rights are read from the first and
  // membership from the second. The label ids are the ones t-101 and t-102 name below.
  Json group{{"id", chat},
             {"name", "Equipo de producto"},
             {"isGroup", true},
             {"isBroadcast", false},
             {"isSelf", false},
             {"members", Json::array({seed.person("u-ana", true), seed.person("u-lucia"), seed.person("u-martin"),
                                      seed.person("u-sofia")})},
             {"memberIds", Json::array({"u-ana", "u-lucia", "u-martin", "u-sofia"})},
             {"ownerId", "u-ana"},
             {"adminsOnlyManage", false},
             {"agentesPermitidos", true},
             {"unreadCount", 3},
             {"isMuted", false},
             {"pinnedAt", seed.now() - 7 * kDay},
             {"labels", Json::array({{{"id", "lab-diseno"}, {"name", "Diseño"}, {"color", "#7C4DFF"}, {"position", 0},
                                      {"estado", "active"}},
                                     {{"id", "lab-revision"}, {"name", "En revisión"}, {"color", "#FF9800"},
                                      {"position", 1}, {"estado", "active"}}})}};
  // Position 0 can repeat: t-101 and t-102 sit under different labels, and the other two have no
  // label and differ in state. Assignees are names, not user ids.
  group["milestones"] = Json::array(
      {task("t-101", "Definir el flujo de alta", "active", "lab-diseno", 0, {"Lucía Fernández"},
            {{"notes", "Incluir la validación del código de invitación."},
             {"dueAt", seed.now() + kDay},
             {"dueDate", "Mañana"},
             {"checklist", {{{"id", "st-1"}, {"title", "Bocetos"}, {"isDone", true}, {"assignee", "Lucía Fernández"}},
                            {{"id", "st-2"}, {"title", "Textos"}, {"isDone", false}, {"assignee", nullptr}}}},
             {"activityLog", {{{"user", "Ana Torres"}, {"details", "creó la tarea"}, {"time", "Lun 9:30"},
                               {"createdAtMs", seed.now() - 3 * kDay}}}}}),
       task("t-102", "Revisar textos del tablero", "active", "lab-revision", 0, {"Martín Gómez", "Ana Torres"},
            {{"messageId", taskMessageId}}),
       task("t-103", "Preparar la demo con clientes", "pending", std::nullopt, 0, {"Sofía Ramírez"},
            {{"dueAt", demoAt}, {"dueDate", "Jueves"}}),
       task("t-104", "Migrar las notificaciones", "completed", std::nullopt, 0, {"Martín Gómez"},
            {{"closed", true}, {"resolution", "completed"}, {"progress", 100}})});
  seed.chat(std::move(group));
}

void seedSupportGroup(Seeder& seed) {
  // The first message copies t-101 of the product group by hand: its title, state, column and due
  // text. A change to that task in seedProductGroup needs the same change here.
  const std::string chat = "c-soporte";
  // Support asked the product team for a task out of this message.
  seed.message(chat, "u-diego", "user", "Entró un pedido de un cliente con problemas para ingresar.", 6 * kHour,
               {{"tareasCreadas",
                 {{{"id", "t-101"},
                   {"titulo", "Definir el flujo de alta"},
                   {"chatId", "c-producto"},
                   {"equipoNombre", "Producto"},
                   {"equipoColor", "#7C4DFF"},
                   {"estado", "active"},
                   {"columna", {{"id", "lab-diseno"}, {"nombre", "Diseño"}, {"estado", "active"}}},
                   {"vence", "Mañana"}}}}});
  seed.message(chat, "u-valentina", "user", "Lo tomo yo, ya lo anoto en el tablero.", 5 * kHour);
  // Unlike in the product group, the main user is a plain member here: Diego is owner and admin,
  // and `adminsOnlyManage` is on.
  Json group{{"id", chat},
             {"name", "Soporte"},
             {"isGroup", true},
             {"isBroadcast", false},
             {"isSelf", false},
             {"members", Json::array({seed.person("u-ana"), seed.person("u-diego", true), seed.person("u-valentina")})},
             {"memberIds", Json::array({"u-ana", "u-diego", "u-valentina"})},
             {"ownerId", "u-diego"},
             {"adminsOnlyManage", true},
             {"agentesPermitidos", false},
             {"unreadCount", 0},
             {"isMuted", true},
             {"labels", Json::array()}};
  // The empty assignee list is spelled Json::array(), since empty braces would make a null Json.
  group["milestones"] = Json::array(
      {task("t-201", "Cliente sin acceso a su cuenta", "active", std::nullopt, 0, {"Valentina Ruiz"},
            {{"kind", "ticket"}}),
       task("t-202", "¿Se puede exportar el historial?", "pending", std::nullopt, 0, Json::array(),
            {{"kind", "question"}, {"notes", "¿Se puede exportar el historial de un chat?"}})});
  seed.chat(std::move(group));
}

void seedOwnAndBroadcast(Seeder& seed) {
  seed.message("c-notas", "u-ana", "user", "Comprar regalo para el cumple de Sofía 🎁", 4 * kDay);
  seed.message("c-notas", "u-ana", "user", "Ideas para la retro: qué salió bien, qué cambiamos.", 2 * kDay);
  // directChat does not fit: it lists two members, and here the main user is alone and also the
  // `peerUserId`.
  seed.chat(Json{{"id", "c-notas"},
                 {"name", "Ana Torres (vos)"},
                 {"isGroup", false},
                 {"isBroadcast", false},
                 {"isSelf", true},
                 {"peerUserId", "u-ana"},
                 {"members", Json::array({seed.person("u-ana")})},
                 {"memberIds", Json::array({"u-ana"})},
                 {"unreadCount", 0},
                 {"isMuted", false},
                 {"milestones", Json::array()},
                 {"labels", Json::array()}});

  seed.message("c-avisos", "u-ana", "user", "Recordatorio: el viernes cerramos el sprint a las 17.", 8 * kHour);
  seed.chat(Json{{"id", "c-avisos"},
                 {"name", "Avisos del equipo"},
                 {"isGroup", false},
                 {"isBroadcast", true},
                 {"isSelf", false},
                 {"members", Json::array({seed.person("u-ana", true), seed.person("u-lucia"), seed.person("u-martin"),
                                          seed.person("u-sofia")})},
                 {"memberIds", Json::array({"u-ana", "u-lucia", "u-martin", "u-sofia"})},
                 {"ownerId", "u-ana"},
                 {"unreadCount", 0},
                 {"isMuted", false},
                 {"archivedAt", seed.now() - kDay},
                 {"milestones", Json::array()},
                 {"labels", Json::array()}});
}

}  // namespace

// People go in first because the seeders look names up by id. Chats land in `workspace.chats` in
// the order of the calls below. Nothing is cleared beforehand, so the workspace should be empty: a
// second call would append the same chats again.
void seedWorkspace(FakeWorkspace& workspace) {
  for (const FakeUser& person : kPeople) workspace.addUser(person);
  // This invitation carries a new person's name and username and no user id; the next leaves both
  // names empty and carries the main user's id.
  workspace.invites.push_back({"BIENVENIDA", "Camila Ortiz", "camilaortiz", std::nullopt, false});
  workspace.invites.push_back({"ANA-VUELVE", "", "", std::string(FakeWorkspace::kMainUserId), false});

  Seeder seed(workspace);
  seedLucia(seed);
  seedMartin(seed);
  seedProductGroup(seed);
  seedSupportGroup(seed);
  seedOwnAndBroadcast(seed);
  // Comes last, when the chats have their labels and tasks, and takes each by reference so that
  // changes reach the stored map.
  for (Json& chat : workspace.chats) refreshColumns(chat);
}

}  // namespace zavilo::fake
