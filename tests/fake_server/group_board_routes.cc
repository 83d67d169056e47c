// The columns of a group's board by state: creating, renaming, passing to
// another state, deleting and ordering them. Each change is written into the
// chat (its labels and their flat order), its tasks follow the columns that
// moved, the members hear of the board ("tablero.columnas") and of every
// task that changed, and the answer holds the board as {"estados": [...]}.

#include <algorithm>
#include <memory>

#include "fake_server/fake_workspace_server.h"
#include "fake_server/realtime_events.h"
#include "fake_server/route_helpers.h"
#include "fake_server/routes.h"
#include "fake_server/task_placement.h"

namespace zavilo::fake {
namespace {

auto sameId(std::string id) {
  return [id = std::move(id)](const ColumnaDeEstado& column) { return column.id == id; };
}

class GroupBoardRoutes {
 public:
  explicit GroupBoardRoutes(FakeWorkspaceServer& server) : workspace_(server.workspace()), events_(server) {}

  FakeResponse create(const FakeRequest& request) {
    Json* chat = memberChat(workspace_, request);
    if (!chat) return notFound("ese chat");
    const auto estado = taskWorkflowFromWire(json::text(request.json, "estado"));
    if (!estado) return FakeResponse::error(422, "Estado inválido");
    const std::string nombre = json::text(request.json, "nombre");
    if (nombre.empty()) return FakeResponse::error(422, "Falta el nombre");
    const ColumnaDeEstado nueva{.id = workspace_.newId("col-"), .nombre = nombre, .estado = *estado};
    write(*chat, boardOf(*chat).con([&](ColumnasPorEstado& columnas) { columnas[*estado].push_back(nueva); }));
    return answer(*chat, {{"columna", nueva.toJson()}});
  }

  // A new name, or another state: the column goes last in that state, and
  // its open tasks go with it.
  FakeResponse change(const FakeRequest& request) {
    const std::string id = request.params.at("columnaId");
    Json* chat = chatOfColumn(id);
    if (!chat) return notFound("esa columna");
    const ColumnaDeEstado column = *boardOf(*chat).columna(id);
    std::optional<std::string> nombre;
    if (request.json.contains("nombre")) {
      nombre = json::text(request.json, "nombre");
      if (nombre->empty()) return FakeResponse::error(422, "Falta el nombre");
    }
    TaskWorkflow estado = column.estado;
    if (request.json.contains("estado")) {
      const auto pedido = taskWorkflowFromWire(json::text(request.json, "estado"));
      if (!pedido) return FakeResponse::error(422, "Estado inválido");
      estado = *pedido;
    }
    const auto moving = tasksStandingIn(*chat, column.id);
    write(*chat, boardOf(*chat).con([&](ColumnasPorEstado& columnas) {
      auto& suyas = columnas[column.estado];
      const auto at = std::find_if(suyas.begin(), suyas.end(), sameId(id));
      if (estado == column.estado) {
        *at = at->copyWith(nombre);
      } else {
        suyas.erase(at);
        columnas[estado].push_back(column.copyWith(nombre, estado));
      }
    }));
    if (estado != column.estado) move(*chat, moving, estado, id);
    return answer(*chat, {{"columna", boardOf(*chat).columna(id)->toJson()}});
  }

  // Its tasks go to the column named, or to the first other column of its
  // state.
  FakeResponse remove(const FakeRequest& request) {
    const std::string id = request.params.at("columnaId");
    Json* chat = chatOfColumn(id);
    if (!chat) return notFound("esa columna");
    const TaskWorkflow estado = boardOf(*chat).columna(id)->estado;
    const TableroPorEstado after =
        boardOf(*chat).con([&](ColumnasPorEstado& columnas) { std::erase_if(columnas[estado], sameId(id)); });
    ColumnaDeEstado destino = after.entrada(estado);
    if (auto named = request.query.find("destino"); named != request.query.end()) {
      if (named->second == id) return FakeResponse::error(422, "Elegí otra columna para sus tareas");
      auto column = after.columna(named->second);
      if (!column) return notFound("la columna de destino");
      destino = *column;
    }
    const auto moving = tasksStandingIn(*chat, id);
    write(*chat, after);
    move(*chat, moving, destino.estado, destino.id);
    return answer(*chat, {{"ok", true}, {"movidas", moving.size()}});
  }

  // The state's columns in the order named (base column included); those
  // not named follow as they were.
  FakeResponse order(const FakeRequest& request) {
    Json* chat = memberChat(workspace_, request);
    if (!chat) return notFound("ese chat");
    const auto estado = taskWorkflowFromWire(json::text(request.json, "estado"));
    if (!estado) return FakeResponse::error(422, "Estado inválido");
    const TableroPorEstado board = boardOf(*chat);
    std::vector<ColumnaDeEstado> ordered;
    auto add = [&](const ColumnaDeEstado& column) {
      if (std::none_of(ordered.begin(), ordered.end(), sameId(column.id))) ordered.push_back(column);
    };
    for (const std::string& id : json::textList(request.json, "ids")) {
      const auto column = board.columna(id);
      if (!column) return notFound("la columna " + id);
      if (column->estado != *estado) return FakeResponse::error(422, "La columna " + id + " es de otro estado");
      add(*column);
    }
    for (const ColumnaDeEstado& column : board.de(*estado)) add(column);
    write(*chat, board.con([&](ColumnasPorEstado& columnas) { columnas[*estado] = ordered; }));
    return answer(*chat, Json::object());
  }

 private:
  // The chat whose board has that column of its own (base columns are every
  // group's, and never change).
  Json* chatOfColumn(const std::string& id) {
    for (Json& chat : workspace_.chats) {
      if (auto column = boardOf(chat).columna(id); column && !column->base) return &chat;
    }
    return nullptr;
  }

  // The ids of the open tasks that stand in the column now.
  static std::vector<std::string> tasksStandingIn(const Json& chat, const std::string& columnId) {
    const TableroPorEstado board = boardOf(chat);
    std::vector<std::string> ids;
    for (const Json& task : json::list(chat, "milestones")) {
      if (!json::flag(task, "closed") && columnOf(board, task).id == columnId) ids.push_back(json::text(task, "id"));
    }
    return ids;
  }

  void write(Json& chat, const TableroPorEstado& board) {
    events_.cambiarColumnas(json::text(chat, "id"), board.toJson());
    refreshColumns(chat);
  }

  void move(Json& chat, const std::vector<std::string>& ids, TaskWorkflow estado, const std::string& columnId) {
    if (ids.empty()) return;
    for (Json& task : chat["milestones"]) {
      if (std::find(ids.begin(), ids.end(), json::text(task, "id")) == ids.end()) continue;
      placeTask(chat, task, estado, columnId);
      events_.actualizarTarea(json::text(chat, "id"), Json(task));
    }
  }

  static FakeResponse answer(const Json& chat, Json body) {
    body["estados"] = boardOf(chat).toJson();
    return FakeResponse::ok(std::move(body));
  }

  FakeWorkspace& workspace_;
  FakeEvents events_;
};

}  // namespace

void registerGroupBoardRoutes(FakeWorkspaceServer& server) {
  auto board = std::make_shared<GroupBoardRoutes>(server);
  auto add = routesOf(server.routes(), board);
  add("POST", "/api/chats/{chatId}/tablero/columnas", &GroupBoardRoutes::create);
  add("PATCH", "/api/tablero/columnas/{columnaId}", &GroupBoardRoutes::change);
  add("DELETE", "/api/tablero/columnas/{columnaId}", &GroupBoardRoutes::remove);
  add("PUT", "/api/chats/{chatId}/tablero/orden", &GroupBoardRoutes::order);
}

}  // namespace zavilo::fake
