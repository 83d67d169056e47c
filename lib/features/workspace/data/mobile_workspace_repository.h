#pragma once
// The REST interface of the overview screens: people and their
// availability, the user's availability options, the tasks of the user or
// of another person, the organisation's teams with their task lists, task
// requests between teams, team visits, and quick task changes.
//
// The reads and the availability writes let the client's own `HttpError`
// pass, since their callers treat every failure alike; `equipos` reads a 404
// as "no teams on this server"; the other task changes fail with
// `ApiException`. An answer of the wrong shape fails with `MalformedAnswer`.

#include <optional>
#include <string>
#include <vector>

#include "core/network/uri_encoding.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "features/workspace/domain/models/availability.h"
#include "features/workspace/domain/models/equipos.h"
#include "features/workspace/domain/models/mobile_task.h"
#include "features/workspace/domain/models/task_workflow.h"

namespace zavilo {

class ApiClient;

// A task asked of a team, in the order its body is written.
struct PedidoDeTarea {
  std::string title{};
  std::string dueDate{};                      // sent only when not empty
  std::optional<std::string> notes{};         // trimmed; sent only when something is left
  std::optional<std::string> assigneeId{};    // the member it is for
  std::optional<std::string> origenChatId{};  // the message it was made from
  std::optional<std::string> origenMessageId{};
  std::optional<bool> copyPhoto{};
};

class MobileWorkspaceRepository {
 public:
  explicit MobileWorkspaceRepository(ApiClient& api) : api_(api) {}
  // Virtual so that tests of the overview controller can answer its calls in
  // the order they choose.
  virtual ~MobileWorkspaceRepository() = default;
  MobileWorkspaceRepository(const MobileWorkspaceRepository&) = default;

  // People, availability and tasks.
  virtual Task<std::vector<AvailabilityPerson>> people();
  virtual Task<std::vector<AvailabilityOption>> options();
  virtual Task<> selectAvailability(std::string optionId);
  virtual Task<> createAvailability(std::string name, std::string color);
  virtual Task<> updateAvailability(std::string optionId, std::string name, std::string color);
  virtual Task<> deleteAvailability(std::string optionId);
  // The user's own tasks without `userId`, else that person's.
  virtual Task<std::vector<MobileTask>> tasks(std::optional<std::string> userId = std::nullopt);
  virtual Task<> setSubtaskDone(std::string itemId, bool isDone);
  virtual Task<> moveTask(std::string milestoneId, TaskWorkflow workflow);
  // "text"; "createTask": true only when set.
  virtual Task<> answerQuestion(std::string milestoneId, std::string text, bool createTask);

  // Teams.
  // The disabled state when the server answers 404.
  virtual Task<EquiposEstado> equipos();
  virtual Task<std::vector<MobileTask>> tareasDeEquipo(std::string equipoId);
  // The tasks that team asked of others.
  virtual Task<std::vector<MobileTask>> pedidas(std::string equipoId);
  // Answers the created task map.
  virtual Task<Json> pedirTarea(std::string equipoId, PedidoDeTarea pedido);
  // The chat to open for the visit.
  virtual Task<std::string> visitar(std::string equipoId);
  virtual Task<> salirDeVisita(std::string equipoId);

 private:
  Task<std::vector<MobileTask>> taskList(std::string path, QueryParameters query = {});

  ApiClient& api_;
};

}  // namespace zavilo
