// The user's personal board ("Mi tablero"): its own columns, its columns by
// workflow state, and where each task sits on it. An account without columns
// by state sees the classic board: its own columns and their placements
// alone. A task placed in a column
// of another state takes that state in its group, as when its column passes
// to another state or it follows a deleted column to one.

#include <algorithm>
#include <map>
#include <memory>

#include "fake_server/fake_workspace_server.h"
#include "fake_server/realtime_events.h"
#include "fake_server/route_helpers.h"
#include "fake_server/routes.h"
#include "fake_server/task_placement.h"

namespace zavilo::fake {
namespace {

// Serves both as the accepted values and as the order in which the board answers its state groups.
constexpr const char* kStates[] = {"pending", "active", "completed"};

// An empty text matches none of them, so a blank "estado" in a body is refused as invalid.
bool isState(const std::string& estado) {
  return std::find(std::begin(kStates), std::end(kStates), estado) != std::end(kStates);
}

// One array holds both sorts of column, told apart by whether the map has "estado"; they are split
// when the board is answered. Columns and placements are a single set for the server, not one per
// user. Handlers that alter a column's state or a placement call followColumns before announcing,
// so the groups catch up first.
class BoardRoutes {
 public:
  explicit BoardRoutes(FakeWorkspaceServer& server)
      : server_(server), workspace_(server.workspace()), events_(server) {
    columns_ = Json::array({{{"id", "mt-hoy"}, {"nombre", "Hoy"}, {"color", "#1E88E5"}},
                            {{"id", "mt-semana"}, {"nombre", "Esta semana"}, {"color", "#8E24AA"}},
                            {{"id", "me-pendiente"}, {"nombre", "Por arrancar"}, {"estado", "pending"}},
                            {{"id", "me activa"}, {"nombre", "En curso"}, {"estado", "active"}},
                            {{"id", "me-esperando"}, {"nombre", "Esperando respuesta"}, {"estado", "active"}},
                            {{"id", "me-hecha"}, {"nombre", "Hecho"}, {"estado", "completed"}}});
    // One task starts in an own column and one in a column by state, so both placement maps of the
    // full board have an entry. The ids must match the columns above.
    placements_ = {{"t-102", "mt-hoy"}, {"t-101", "me activa"}};
    server.kept().keep("mi-tablero",
                       {KeptState::field("columnas", columns_), KeptState::field("ubicaciones", placements_)});
  }

  FakeResponse board(const FakeRequest&) {
    Json own = Json::array();
    Json byState = Json::array();
    // The groups are made before the columns are dealt out, so a state without columns still
    // appears, with an empty list.
    for (const char* estado : kStates) byState.push_back(Json{{"estado", estado}, {"columnas", Json::array()}});
    for (const Json& column : columns_) {
      if (!column.contains("estado")) {
        own.push_back(column);
        continue;
      }
      for (Json& group : byState) {
        if (group["estado"] == column["estado"]) group["columnas"].push_back(column);
      }
    }
    Json ubicaciones = Json::object();
    Json colocacion = Json::object();
    // The column decides which map a placement goes to: t-102 in "mt-hoy" lands in "ubicaciones",
    // t-101 in "me activa" in "colocacion". A placement whose column cannot be found goes to
    // "ubicaciones".
    for (const auto& [task, column] : placements_) {
      const Json* found = columnById(column);
      (found && found->contains("estado") ? colocacion : ubicaciones)[task] = column;
    }
    // The classic answer leaves out both keys about states instead of sending them empty.
    if (!server_.columnasPorEstado()) return FakeResponse::ok(Json{{"columnas", own}, {"ubicaciones", ubicaciones}});
    return FakeResponse::ok(
        Json{{"columnas", own}, {"ubicaciones", ubicaciones}, {"estados", byState}, {"colocacion", colocacion}});
  }

  FakeResponse create(const FakeRequest& request) {
    const std::string nombre = json::text(request.json, "nombre");
    if (nombre.empty()) return FakeResponse::error(422, "Falta el nombre");
    Json column{{"id", workspace_.newId("mt-")}, {"nombre", nombre}};
    // A column gets either a state or a colour. A colour sent along with a state is ignored, and
    // the grey default is for own columns.
    if (request.json.contains("estado")) {
      if (!isState(json::text(request.json, "estado"))) return FakeResponse::error(422, "Estado inválido");
      column["estado"] = request.json["estado"];
    } else {
      column["color"] = json::text(request.json, "color", "#6E7584");
    }
    columns_.push_back(column);
    return announced(request, FakeResponse::ok(column));
  }

  FakeResponse change(const FakeRequest& request) {
    Json* column = columnById(request.params.at("columnaId"));
    if (!column) return notFound("esa columna");
    // Checked before the loop writes, so a bad state does not leave the name or colour half
    // changed.
    if (request.json.contains("estado") && !isState(json::text(request.json, "estado")))
      return FakeResponse::error(422, "Estado inválido");
    for (const char* key : {"nombre", "color", "estado"}) {
      if (request.json.contains(key)) (*column)[key] = request.json[key];
    }
    // If "estado" changed, the open tasks in this column must take the new state. With a changed
    // name or colour alone, tasks already in step are skipped.
    followColumns();
    return announced(request, FakeResponse::ok());
  }

  FakeResponse remove(const FakeRequest& request) {
    const std::string id = request.params.at("columnaId");
    if (!columnById(id)) return notFound("esa columna");
    // "destino" is optional. With it, the tasks of the deleted column move there; without it they
    // lose their placement. An unknown destination is refused before anything is touched.
    auto destino = request.query.find("destino");
    if (destino != request.query.end() && !columnById(destino->second)) return notFound("la columna de destino");
    // The iterator advances inside each branch: erase gives the next one, since the erased one can
    // no longer be incremented.
    for (auto it = placements_.begin(); it != placements_.end();) {
      if (it->second != id) {
        ++it;
      } else if (destino != request.query.end()) {
        (it++)->second = destino->second;
      } else {
        it = placements_.erase(it);
      }
    }
    // The search cannot come back empty, because the column was found at the start and nothing has
    // removed it since.
    columns_.erase(
        std::find_if(columns_.begin(), columns_.end(), [&](const Json& c) { return json::text(c, "id") == id; }));
    followColumns();
    return announced(request, FakeResponse::ok());
  }

  FakeResponse order(const FakeRequest& request) {
    const Json* ids = json::find(request.json, "ids");
    if (!ids || !ids->is_array()) return FakeResponse::error(422, "Falta el orden");
    // The new order is built apart, so an unknown id or a column of another state returns with the
    // board's order unchanged.
    Json ordered = Json::array();
    for (const std::string& id : json::textList(request.json, "ids")) {
      const Json* column = columnById(id);
      if (!column) return notFound("la columna " + id);
      // One request orders one section. Without "estado" both texts are empty for own columns,
      // which is how those are ordered.
      if (json::text(*column, "estado") != json::text(request.json, "estado"))
        return FakeResponse::error(422, "La columna " + id + " es de otro estado");
      ordered.push_back(*column);
    }
    // Columns not named keep their relative order behind the named ones. Ordering "me-esperando",
    // "me activa" puts these two ahead of "mt-hoy", yet the answered board looks the same
    // elsewhere, because it groups by state.
    Json rest = Json::array();
    for (const Json& column : columns_) {
      if (std::find(ordered.begin(), ordered.end(), column) == ordered.end()) rest.push_back(column);
    }
    for (Json& column : rest) ordered.push_back(std::move(column));
    columns_ = std::move(ordered);
    return announced(request, FakeResponse::ok());
  }

  // A closed task cannot move on the personal board: 409. The answer's
  // "columna" is where the task stands on its group's board now.
  FakeResponse place(const FakeRequest& request) {
    const std::string taskId = request.params.at("tareaId");
    const Json* task = milestone(workspace_, taskId);
    if (!task) return notFound("esa tarea");
    if (json::flag(*task, "closed")) return FakeResponse::error(409, "La tarea ya está cerrada en su grupo");
    const Json* columnaId = json::find(request.json, "columnaId");
    if (!columnaId) return FakeResponse::error(422, "Falta \"columnaId\"");
    // A null takes the task off the personal board and leaves its state in the group alone.
    if (columnaId->is_null()) {
      placements_.erase(taskId);
    } else {
      const Json* column = columnById(json::text(request.json, "columnaId"));
      if (!column) return notFound("esa columna");
      placements_[taskId] = json::text(*column, "id");
      followColumns();
    }
    // The task is looked up again after followColumns, so "columna" shows where it went. It is
    // null when the task has none.
    return announced(request, FakeResponse::ok(Json{
                                  {"ok", true}, {"columna", milestone(workspace_, taskId)->value("columna", Json())}}));
  }

 private:
  // The user's other devices hear that the board changed.
  FakeResponse announced(const FakeRequest& request, FakeResponse response) {
    // Handlers come through here only once their change is made; refusals return directly, so the
    // other devices are not told of them.
    events_.avisarA(request.userId, "mi_tablero.updated");
    return response;
  }

  // Tasks placed in a column of another state take the column's state in
  // their group (its entry column there), and the group hears of it.
  void followColumns() {
    // Goes through the whole map, not just the placement that changed, since a changed or deleted
    // column can affect several tasks.
    for (const auto& [taskId, columnId] : placements_) {
      const Json* column = columnById(columnId);
      Json* chat = nullptr;
      Json* task = milestone(workspace_, taskId, &chat);
      // Placements with no column or no task behind them are passed over, and a closed task keeps
      // the state it was closed with.
      if (!column || !task || json::flag(*task, "closed")) continue;
      const auto estado = taskWorkflowFromWire(json::text(*column, "estado"));
      // An own column has no state to impose. A task already in the column's state is skipped too,
      // so it keeps its place in the group and no needless event goes out.
      if (!estado || *estado == stateOf(*task)) continue;
      placeTask(*chat, *task, *estado);
      events_.actualizarTarea(json::text(*chat, "id"), Json(*task));
    }
  }

  // The pointer leads into columns_, so it is good only until a column is added or erased or the
  // array is replaced.
  Json* columnById(const std::string& id) {
    for (Json& column : columns_) {
      if (json::text(column, "id") == id) return &column;
    }
    return nullptr;
  }

  FakeWorkspaceServer& server_;
  FakeWorkspace& workspace_;
  FakeEvents events_;
  Json columns_;                                   // own columns and columns by state, in board order
  std::map<std::string, std::string> placements_;  // task id → column id
};

}  // namespace

void registerBoardRoutes(FakeWorkspaceServer& server) {
  // A single object answers the six routes, so a change through one is seen by the next.
  auto board = std::make_shared<BoardRoutes>(server);
  auto add = routesOf(server.routes(), board);
  add("GET", "/api/me/tablero", &BoardRoutes::board);
  add("POST", "/api/me/tablero/columnas", &BoardRoutes::create);
  add("PATCH", "/api/me/tablero/columnas/{columnaId}", &BoardRoutes::change);
  add("DELETE", "/api/me/tablero/columnas/{columnaId}", &BoardRoutes::remove);
  // "orden" would also fit the {columnaId} pattern, but that one is registered for PATCH and
  // DELETE, not PUT.
  add("PUT", "/api/me/tablero/columnas/orden", &BoardRoutes::order);
  add("PUT", "/api/me/tablero/ubicaciones/{tareaId}", &BoardRoutes::place);
}

}  // namespace zavilo::fake
