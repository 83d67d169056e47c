// Tasks, their checklist, questions and photos; labels and the board order
// of a group; the columns of a group's board by state; a task's work log.

#include "core/network/api_client.h"
#include "features/workspace/data/answer_reading.h"
#include "features/workspace/data/rest_calls.h"
#include "features/workspace/data/rest_path.h"
#include "features/workspace/data/workspace_repository.h"

namespace zavilo {
namespace {

// Work-log pages hold at most this many entries.
constexpr const char* kEntradasPorPagina = "30";

// Gives the state's wire code as an owned string, ready to go into a Json body. Column creation,
// change and ordering share it, so the three calls send the same code for the same state.
std::string estadoDe(TaskWorkflow estado) { return std::string(wireCode(estado)); }

// Awaits the request and hands back what the answer holds under "entrada", so callers get the
// entry rather than the map around it. The task is taken by value because a coroutine's own
// parameters live in its frame, while a reference could dangle once it suspends.
Task<Json> expectEntrada(Task<Json> request) {
  co_return answer::mapAtOrEmpty(co_await expectAny(std::move(request)), "entrada");
}

}  // namespace

// Tasks.

Json NuevoHito::cuerpo() const {
  // The ticket's fields go in first, so a key set further down replaces a ticket field of the same
  // name.
  Json body = ticket.camposAlCrear();
  // Setting a key on an array, text or number throws, so a result that is not an object gives way
  // to an empty one.
  if (!body.is_object()) body = Json::object();
  body["title"] = title;
  // These optional fields are tested for presence, not content: an empty text that was set is
  // still sent, and an unset one leaves no key.
  if (fromMessageId) body["fromMessageId"] = *fromMessageId;
  if (copyFromMessageId) body["copyFromMessageId"] = *copyFromMessageId;
  if (notes) body["notes"] = *notes;
  if (copyPhoto) body["copyPhoto"] = *copyPhoto;
  // Unlike the optional fields above, this key is written in both cases: a task without a due date
  // sends null.
  body["dueDate"] = dueDate ? Json(*dueDate) : Json();
  // An empty list leaves its key out instead of sending [].
  if (!assignees.empty()) body["assignees"] = assignees;
  if (!subtasks.empty()) body["subtasks"] = subtasks;
  return body;
}

// The body is built from this coroutine's own copy of hito, so the caller's object may change or
// go away while the request runs.
Task<Json> WorkspaceRepository::createMilestone(std::string chatId, NuevoHito hito) {
  co_return co_await expectMap(api_.post(restPath("/api/chats/{}/milestones", chatId), hito.cuerpo()));
}

// The changes go out exactly as given: no key or value is checked here, so the caller must pass
// only what it wants changed.
Task<Json> WorkspaceRepository::patchMilestone(std::string milestoneId, Json changes) {
  co_return co_await expectMap(api_.patch(restPath("/api/milestones/{}", milestoneId), std::move(changes)));
}

// The test on position is for presence, so 0 is a real position: with it the body is {"columnaId":
// "c1", "position": 0}, without it just {"columnaId": "c1"}.
Task<Json> WorkspaceRepository::moverTareaAColumna(std::string milestoneId, std::string columnaId,
                                                   std::optional<int> position) {
  Json body{{"columnaId", std::move(columnaId)}};
  if (position) body["position"] = *position;
  co_return co_await expectMapOrEmpty(api_.put(restPath("/api/milestones/{}/columna", milestoneId), std::move(body)));
}

Task<Json> WorkspaceRepository::addChecklistItem(std::string milestoneId, std::string title,
                                                 std::optional<std::string> assignee) {
  // The inner braces hold a key and its value, which makes this an object. The other bodies here
  // are built the same way, and dropping a pair of braces would change their shape.
  Json body{{"title", std::move(title)}};
  if (assignee) body["assignee"] = *assignee;
  co_return co_await expectMap(api_.post(restPath("/api/milestones/{}/checklist", milestoneId), std::move(body)));
}

// Sends the wanted state and not a toggle, so repeating the call asks for the same result.
Task<Json> WorkspaceRepository::setChecklistDone(std::string itemId, bool isDone) {
  Json body{{"isDone", isDone}};
  co_return co_await expectMap(api_.patch(restPath("/api/checklist/{}", itemId), std::move(body)));
}

Task<Json> WorkspaceRepository::answerQuestion(std::string milestoneId, std::string text, bool createTask) {
  Json body{{"text", std::move(text)}};
  // The key is sent only when true; a plain answer carries just its text.
  if (createTask) body["createTask"] = true;
  co_return co_await expectMap(api_.post(restPath("/api/milestones/{}/answer", milestoneId), std::move(body)));
}

// Carries the file's address, name and type but none of its bytes, so the file needs its address
// before this call.
Task<Json> WorkspaceRepository::addMilestoneAttachment(std::string milestoneId, std::string mediaUrl, std::string name,
                                                       std::string type) {
  Json body{{"mediaUrl", std::move(mediaUrl)}, {"name", std::move(name)}, {"type", std::move(type)}};
  co_return co_await expectMap(api_.post(restPath("/api/milestones/{}/attachments", milestoneId), std::move(body)));
}

// The path takes the task's id first and the attachment's second. Both are plain strings, so
// swapped arguments would still compile.
Task<Json> WorkspaceRepository::removeMilestoneAttachment(std::string milestoneId, std::string attachmentId) {
  co_return co_await expectMap(api_.delete_(restPath("/api/milestones/{}/attachments/{}", milestoneId, attachmentId)));
}

// Labels and the board order of a group.

Task<Json> WorkspaceRepository::createLabel(std::string chatId, std::string name, std::string color) {
  Json body{{"name", std::move(name)}, {"color", std::move(color)}};
  co_return co_await expectMap(api_.post(restPath("/api/chats/{}/labels", chatId), std::move(body)));
}

Task<Json> WorkspaceRepository::patchLabel(std::string labelId, Json changes) {
  co_return co_await expectMap(api_.patch(restPath("/api/labels/{}", labelId), std::move(changes)));
}

// Callers get no value back, only the completion of the task, unlike the label calls above, which
// return a map.
Task<> WorkspaceRepository::deleteLabel(std::string labelId) {
  co_await expectSuccess(api_.delete_(restPath("/api/labels/{}", labelId)));
}

// The order travels as the order of the array, so columnKeys must already be sorted as the board
// should show it.
Task<> WorkspaceRepository::setBoardColumnOrder(std::string chatId, std::vector<std::string> columnKeys) {
  Json body{{"columnKeys", std::move(columnKeys)}};
  co_await expectSuccess(api_.put(restPath("/api/chats/{}/board-order", chatId), std::move(body)));
}

// Columns of a group's board by state.

Task<Json> WorkspaceRepository::crearColumnaDeTablero(std::string chatId, std::string nombre, TaskWorkflow estado) {
  Json body{{"nombre", std::move(nombre)}, {"estado", estadoDe(estado)}};
  co_return co_await expectMapOrEmpty(api_.post(restPath("/api/chats/{}/tablero/columnas", chatId), std::move(body)));
}

Task<Json> WorkspaceRepository::cambiarColumnaDeTablero(std::string columnaId, std::optional<std::string> nombre,
                                                        std::optional<TaskWorkflow> estado) {
  // Starts as an explicit object because a default Json is null: with neither argument given, the
  // body is {} and not null.
  Json body = Json::object();
  if (nombre) body["nombre"] = *nombre;
  if (estado) body["estado"] = estadoDe(*estado);
  co_return co_await expectMapOrEmpty(api_.patch(restPath("/api/tablero/columnas/{}", columnaId), std::move(body)));
}

Task<Json> WorkspaceRepository::borrarColumnaDeTablero(std::string columnaId, std::optional<std::string> destino) {
  std::string path = restPath("/api/tablero/columnas/{}", columnaId);
  // The target column travels in the query, as this delete call is given a path and no body.
  // Without a target the path stays bare.
  if (destino) path = withQuery(std::move(path), "destino", *destino);
  co_return co_await expectMapOrEmpty(api_.delete_(std::move(path)));
}

// Orders the columns of one state; the sequence of ids is the order requested.
Task<Json> WorkspaceRepository::ordenarColumnasDeTablero(std::string chatId, TaskWorkflow estado,
                                                         std::vector<std::string> ids) {
  Json body{{"estado", estadoDe(estado)}, {"ids", std::move(ids)}};
  co_return co_await expectMapOrEmpty(api_.put(restPath("/api/chats/{}/tablero/orden", chatId), std::move(body)));
}

// Work log.

Task<Json> WorkspaceRepository::registrarTrabajo(std::string milestoneId, std::vector<Json> adjuntos,
                                                 std::string text) {
  // Both keys are sent even when empty: an entry without attachments carries "adjuntos": [].
  Json body{{"text", std::move(text)}, {"adjuntos", Json(std::move(adjuntos))}};
  co_return co_await expectEntrada(api_.post(restPath("/api/milestones/{}/trabajo", milestoneId), std::move(body)));
}

// Only the text can change here; the body has no "adjuntos" key.
Task<Json> WorkspaceRepository::editarTrabajo(std::string milestoneId, std::string entradaId, std::string text) {
  Json body{{"text", std::move(text)}};
  co_return co_await expectEntrada(
      api_.patch(restPath("/api/milestones/{}/trabajo/{}", milestoneId, entradaId), std::move(body)));
}

Task<> WorkspaceRepository::borrarTrabajo(std::string milestoneId, std::string entradaId) {
  co_await expectSuccess(api_.delete_(restPath("/api/milestones/{}/trabajo/{}", milestoneId, entradaId)));
}

// Loads one page of the history. A call without antes sends only the limit; a later one adds antes
// as decimal text, so 1500 becomes "1500". No position is kept between calls, so the caller picks
// the next antes.
Task<PaginaDeTrabajo> WorkspaceRepository::cargarHistorial(std::string milestoneId, std::optional<std::int64_t> antes) {
  QueryParameters query;
  if (antes) query.emplace_back("antes", std::to_string(*antes));
  query.emplace_back("limite", kEntradasPorPagina);
  Json answer =
      co_await expectMapOrEmpty(api_.get(restPath("/api/milestones/{}/historial", milestoneId), std::move(query)));
  // The page is built from the answer's entries and its "hayMas" flag, which tells the caller
  // whether to ask again.
  PaginaDeTrabajo pagina;
  pagina.entradas = answer::mapElements(json::list(answer, "entradas"));
  pagina.hayMas = json::flag(answer, "hayMas");
  co_return pagina;
}

}  // namespace zavilo
