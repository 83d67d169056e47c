/*
 * Each operation becomes one request on the `ApiClient` held by reference, and each read turns its
 * JSON answer into model objects. List reads pass through `requireMapList` and then `recordsOf`,
 * the three task lists sharing `taskList` for this. Task and team changes hand their request to
 * the helpers of rest_calls.h, which decide what kind of error the caller sees. Ids enter paths
 * through `restPath`, which throws before there is a request to send. Nothing is kept between
 * calls, but the client must outlive every call still running.
 */
#include "features/workspace/data/mobile_workspace_repository.h"

#include "core/network/api_client.h"
#include "core/utils/utf16.h"
#include "features/workspace/data/answer_reading.h"
#include "features/workspace/data/rest_calls.h"
#include "features/workspace/data/rest_path.h"

namespace zavilo {
namespace {

constexpr int kNotFound = 404;

}  // namespace

// People, availability and tasks: failures pass as the client's own.

Task<std::vector<AvailabilityPerson>> MobileWorkspaceRepository::people() {
  Json answer = co_await api_.get("/api/availability");
  co_return answer::recordsOf(answer::requireMapList(answer), &AvailabilityPerson::fromJson, "una persona");
}

Task<std::vector<AvailabilityOption>> MobileWorkspaceRepository::options() {
  Json answer = co_await api_.get("/api/me/availability-options");
  co_return answer::recordsOf(answer::requireMapList(answer), &AvailabilityOption::fromJson, "un estado");
}

// The text parameters here and below are taken by value because a coroutine may still need them
// after it suspends, when a reference to the caller's string could already be dead.
Task<> MobileWorkspaceRepository::selectAvailability(std::string optionId) {
  Json body{{"optionId", std::move(optionId)}};
  co_await api_.patch("/api/me/availability", std::move(body));
}

Task<> MobileWorkspaceRepository::createAvailability(std::string name, std::string color) {
  Json body{{"name", std::move(name)}, {"color", std::move(color)}};
  co_await api_.post("/api/me/availability-options", std::move(body));
}

Task<> MobileWorkspaceRepository::updateAvailability(std::string optionId, std::string name, std::string color) {
  Json body{{"name", std::move(name)}, {"color", std::move(color)}};
  co_await api_.patch(restPath("/api/me/availability-options/{}", optionId), std::move(body));
}

Task<> MobileWorkspaceRepository::deleteAvailability(std::string optionId) {
  co_await api_.delete_(restPath("/api/me/availability-options/{}", optionId));
}

Task<std::vector<MobileTask>> MobileWorkspaceRepository::tasks(std::optional<std::string> userId) {
  // An empty `userId` is not the same as none: `restPath` refuses the empty id and throws, and the
  // user's own tasks are not read in its place.
  co_return co_await taskList(userId ? restPath("/api/users/{}/tasks", *userId) : std::string("/api/me/tasks"));
}

Task<std::vector<MobileTask>> MobileWorkspaceRepository::taskList(std::string path, QueryParameters query) {
  Json answer = co_await api_.get(std::move(path), std::move(query));
  co_return answer::recordsOf(answer::requireMapList(answer), &MobileTask::fromJson, "una tarea");
}

// Quick task changes: failures become ApiException.

Task<> MobileWorkspaceRepository::setSubtaskDone(std::string itemId, bool isDone) {
  Json body{{"isDone", isDone}};
  // The request is passed on without being awaited here, so that `expectSuccess` awaits it and can
  // translate the failure. A `co_await` inside the argument would let the client's `HttpError`
  // escape untranslated.
  co_await expectSuccess(api_.patch(restPath("/api/checklist/{}", itemId), std::move(body)));
}

Task<> MobileWorkspaceRepository::moveTask(std::string milestoneId, TaskWorkflow workflow) {
  Json body{{"workflowState", std::string(wireCode(workflow))}};
  co_await expectSuccess(api_.patch(restPath("/api/milestones/{}", milestoneId), std::move(body)));
}

Task<> MobileWorkspaceRepository::answerQuestion(std::string milestoneId, std::string text, bool createTask) {
  Json body{{"text", std::move(text)}};
  if (createTask) body["createTask"] = true;
  co_await expectSuccess(api_.post(restPath("/api/milestones/{}/answer", milestoneId), std::move(body)));
}

// Teams.

Task<EquiposEstado> MobileWorkspaceRepository::equipos() {
  Json answer;
  try {
    answer = co_await api_.get("/api/equipos");
  } catch (const HttpError& error) {
    // A server without teams answers 404: it shows none and raises nothing.
    if (error.statusCode != kNotFound) throw;
    // The null goes through the same `fromJson` as a real answer, which gives the disabled state.
    // Any other status, such as 500, has already left through the rethrow with the original error.
    answer = nullptr;
  }
  co_return EquiposEstado::fromJson(answer);
}

Task<std::vector<MobileTask>> MobileWorkspaceRepository::tareasDeEquipo(std::string equipoId) {
  co_return co_await taskList(restPath("/api/equipos/{}/tareas", equipoId));
}

Task<std::vector<MobileTask>> MobileWorkspaceRepository::pedidas(std::string equipoId) {
  // Same route as `tareasDeEquipo`; only the query `vista=pedidas` selects the other list.
  QueryParameters query{{"vista", "pedidas"}};
  co_return co_await taskList(restPath("/api/equipos/{}/tareas", equipoId), std::move(query));
}

// Fields that are not set are left out of the body, not sent as null. A request with the title
// "Revisar", an empty date and notes of only blanks sends just {"title": "Revisar"}.
Task<Json> MobileWorkspaceRepository::pedirTarea(std::string equipoId, PedidoDeTarea pedido) {
  Json body{{"title", std::move(pedido.title)}};
  if (!pedido.dueDate.empty()) body["dueDate"] = pedido.dueDate;
  if (pedido.notes) {
    std::string_view notes = trim(*pedido.notes);
    if (!notes.empty()) body["notes"] = std::string(notes);
  }
  if (pedido.assigneeId) body["assigneeId"] = *pedido.assigneeId;
  if (pedido.origenChatId) body["origenChatId"] = *pedido.origenChatId;
  if (pedido.origenMessageId) body["origenMessageId"] = *pedido.origenMessageId;
  // Three cases: unset leaves the key out, while true and false are both sent as given.
  if (pedido.copyPhoto) body["copyPhoto"] = *pedido.copyPhoto;
  co_return co_await expectMap(api_.post(restPath("/api/equipos/{}/tareas", equipoId), std::move(body)));
}

Task<std::string> MobileWorkspaceRepository::visitar(std::string equipoId) {
  // `expectAny` translates only a failed request; reading `chatId` out of the answer is left to
  // the next line.
  Json answer = co_await expectAny(api_.post(restPath("/api/equipos/{}/visita", equipoId)));
  co_return answer::requireTextForm(answer, "chatId");
}

Task<> MobileWorkspaceRepository::salirDeVisita(std::string equipoId) {
  co_await expectSuccess(api_.delete_(restPath("/api/equipos/{}/visita", equipoId)));
}

}  // namespace zavilo
