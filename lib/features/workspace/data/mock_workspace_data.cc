/*
 * Builds the demo content as ordinary domain models and hands it out as JSON maps. Small builders
 * fill single tasks, messages and polls, `grupo` and `directo` assemble them into chats, and
 * `demoChats` keeps the result for the life of the program. The public methods serialise the
 * stored models again on each call, so changes to a returned map do not reach the next caller.
 * Dates and times are fixed display texts, so they do not follow the clock.
 */
#include "features/workspace/data/mock_workspace_data.h"

#include "features/workspace/domain/models/chat.h"
#include "features/workspace/domain/models/contact.h"
#include "features/workspace/domain/models/encuesta.h"

namespace zavilo {
namespace {

// The progress is given by hand and not worked out from the checklist: the first demo task has two
// of three items done but stands at 0.75, the second has one of three and stands at 0.3.
Milestone tarea(std::string title, std::string dueDate, double progress, MilestoneStatus status,
                std::vector<std::string> assignees, std::vector<ChecklistItem> checklist,
                std::vector<ActivityLogEntry> activityLog) {
  Milestone milestone;
  milestone.title = std::move(title);
  milestone.dueDate = std::move(dueDate);
  milestone.progress = progress;
  milestone.status = status;
  milestone.assignees = std::move(assignees);
  milestone.checklist = std::move(checklist);
  milestone.activityLog = std::move(activityLog);
  return milestone;
}

ChecklistItem subtarea(std::string title, bool isDone) {
  ChecklistItem item;
  item.title = std::move(title);
  item.isDone = isDone;
  return item;
}

// Three strings in a row, so a swapped order still compiles: who acted, what they did, when.
ActivityLogEntry actividad(std::string user, std::string details, std::string time) {
  ActivityLogEntry entry;
  entry.user = std::move(user);
  entry.details = std::move(details);
  entry.time = std::move(time);
  return entry;
}

std::vector<Milestone> tareasDelGrupo() {
  // Named because it is used twice, as the title of the first task and as the origin of the
  // second. It is const, so the call below copies it and it is still whole when `derivedFrom`
  // reads it.
  const std::string lanzamiento = "Lanzamiento de la versión 2.0";
  auto primera = tarea(lanzamiento, "Hoy, 18:00", 0.75, MilestoneStatus::critical,
                       {"Martina", "Joaquín"},
                       {subtarea("Cerrar el changelog", true), subtarea("Probar en staging", true),
                        subtarea("Publicar en las tiendas", false)},
                       {actividad("Martina", "creó la tarea", "Lunes"),
                        actividad("Joaquín", "completó «Probar en staging»", "10:12 AM")});
  auto segunda = tarea("Anuncio en redes del lanzamiento", "Mañana", 0.3, MilestoneStatus::active,
                       {"Sofía"},
                       {subtarea("Redactar el texto", true), subtarea("Armar las imágenes", false),
                        subtarea("Programar las publicaciones", false)},
                       {actividad("Sofía", "creó la tarea", "Ayer")});
  // The link between the two tasks is the title text itself, so both must be spelled the same.
  segunda.derivedFrom = lanzamiento;
  auto tercera = tarea("Migrar la base de clientes", "21 Jun", 1.0, MilestoneStatus::completed,
                       {"Joaquín"},
                       {subtarea("Exportar los datos", true), subtarea("Validar la importación", true)},
                       {actividad("Joaquín", "creó la tarea", "15 Jun"),
                        actividad("Joaquín", "marcó la tarea como realizada", "21 Jun")});
  return {std::move(primera), std::move(segunda), std::move(tercera)};
}

// Each option's `count` is written by hand beside its voters and must equal the length of that
// list.
Encuesta encuestaDelGrupo() {
  auto voto = [](std::string userId, std::string name) {
    VotoDeEncuesta vote;
    vote.userId = std::move(userId);
    vote.name = std::move(name);
    return vote;
  };
  Encuesta encuesta;
  encuesta.question = "¿Qué día hacemos la retro del sprint?";
  encuesta.options = {
      {.id = "demo-jueves", .text = "Jueves", .count = 2,
       .voters = {voto("u-martina", "Martina"), voto("u-joaquin", "Joaquín")}},
      {.id = "demo-viernes", .text = "Viernes", .count = 1, .voters = {voto("u-sofia", "Sofía")}},
      {.id = "demo-lunes", .text = "Lunes", .count = 0, .voters = {}},
  };
  // Has to agree with the options above: 2 + 1 + 0, with no voter appearing twice.
  encuesta.totalVoters = 3;
  return encuesta;
}

// Gives a message written by someone else. Callers change `type`, `isMe`, `status` or `poll`
// afterwards where a message differs from that.
Message mensaje(std::string id, std::string sender, std::string text, std::string time) {
  Message message;
  message.id = std::move(id);
  message.sender = std::move(sender);
  message.text = std::move(text);
  message.time = std::move(time);
  message.isMe = false;
  return message;
}

// The four messages run in time order from 10:30 to 10:35, and the chat's preview repeats the last
// one. A message added at the end needs `lastMessage` and `lastMessageTime` changed with it.
Chat grupo() {
  Message sistema = mensaje("1", "Sistema", "Joaquín completó la tarea «Migrar la base de clientes»",
                            "10:30 AM");
  sistema.type = MessageType::system;
  // Built once, so that the preview text of the message and the poll it carries come from the same
  // question.
  const Encuesta encuesta = encuestaDelGrupo();
  Message votacion = mensaje("encuesta-demo", "Martina", vistaPreviaDeEncuesta(encuesta.question),
                             "10:31 AM");
  votacion.type = MessageType::poll;
  votacion.poll = encuesta;
  Message deUnMiembro = mensaje("2", "Joaquín", "El build de staging ya está arriba, ¿lo prueban?",
                                "10:32 AM");
  Message propio = mensaje("3", "Tú", "Dale, lo reviso antes del almuerzo 👍", "10:35 AM");
  propio.isMe = true;
  propio.status = MessageStatus::read;

  Chat chat;
  chat.id = "1";
  chat.name = "Workspace Alpha";
  chat.isGroup = true;
  chat.unreadCount = 0;
  // Copied before `propio` is moved into the message list below; after that move its text could no
  // longer be relied on.
  chat.lastMessage = propio.text;
  chat.lastMessageTime = "10:35 AM";
  chat.milestones = tareasDelGrupo();
  chat.messages = {std::move(sistema), std::move(votacion), std::move(deUnMiembro), std::move(propio)};
  return chat;
}

// A chat with a single message, whose sender is also the chat's name and whose text is also its
// preview. The two times differ on purpose of use: `lastMessageTime` goes to the chat ("Ayer"),
// `time` to the message ("6:48 PM").
Chat directo(std::string id, std::string persona, std::string messageId, std::string texto,
             std::int64_t unread, std::string lastMessageTime, std::string time) {
  Chat chat;
  chat.id = std::move(id);
  chat.name = persona;
  chat.unreadCount = unread;
  chat.lastMessage = texto;
  chat.lastMessageTime = std::move(lastMessageTime);
  // The moves come last because the name and the preview above still needed their own copies of
  // `persona` and `texto`.
  chat.messages = {mensaje(std::move(messageId), std::move(persona), std::move(texto), std::move(time))};
  return chat;
}

// Built on the first call, which the language makes safe even when threads race to it, and
// returned as const so that no caller can alter the shared models.
const std::vector<Chat>& demoChats() {
  static const std::vector<Chat> chats = {
      grupo(),
      directo("2", "Valentina", "4", "¿Tenés un minuto para ver el presupuesto?", 2, "Ayer",
              "6:48 PM"),
      directo("3", "Tomás", "5", "Gracias por la ayuda con el deploy", 0, "Lunes", "9:15 AM"),
  };
  return chats;
}

}  // namespace

std::vector<Json> MockWorkspaceData::contacts() {
  // The first five people also appear in the demo chats under the same names; the last three
  // appear only here.
  static const Contact people[] = {
      {"Martina", "+54 9 11 4523-8812", "Diseñando la próxima versión"},
      {"Joaquín", "+54 9 11 3398-1207", "En una reunión"},
      {"Sofía", "+54 9 351 612-4490", "Disponible"},
      {"Valentina", "+54 9 11 5081-3376", "Trabajando desde casa"},
      {"Tomás", "+54 9 261 447-9021", "De vacaciones hasta el lunes"},
      {"Lucía", "+598 94 318 552", "Solo urgencias"},
      {"Mateo", "+56 9 7741 2290", "Revisando pull requests"},
      {"Camila", "+34 612 448 391", "Ocupada"},
  };
  std::vector<Json> maps;
  for (const auto& person : people) maps.push_back(person.toMap());
  return maps;
}

std::vector<Json> MockWorkspaceData::chats(const WorkspaceController*) {
  std::vector<Json> maps;
  for (const auto& chat : demoChats()) maps.push_back(chat.toMap());
  return maps;
}

}  // namespace zavilo
