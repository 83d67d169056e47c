#pragma once
// The columns-by-state board of a group as its chat map holds it ("labels"
// and "boardColumnOrder"): where a task stands, the ordered tasks of a
// column, moving tasks with a column, the snapshot an optimistic change
// goes back to, and the refusals of the column operations. Works on the map
// it is given; requests and notifications are the controller's.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/json.h"
#include "features/workspace/domain/models/tablero_por_estado.h"

namespace zavilo {

// The result of passing a column to another state, and what undoes it.
struct PasoDeColumna {
  std::string columnaId;
  TaskWorkflow estadoAnterior = TaskWorkflow::active;
  std::vector<std::string> ordenAnterior;  // that state's column ids before
  std::optional<std::string> error;        // none when done
};

// Rules of a group's board by state on its chat map.
class ColumnasPorEstadoDelGrupo {
 public:
  // What an optimistic board change goes back to.
  struct Foto {
    Json labels;
    std::optional<Json> orden;  // none when the chat had no order
    Json milestones;
  };

  static TableroPorEstado tableroDe(const Json& chat);
  // The task's column: its "labelId" when that column exists, is not a base
  // column and is of the task's state; else the state's base column.
  static ColumnaDeEstado columnaDeTarea(const Json& task, const TableroPorEstado& tablero);
  // The open tasks standing in the column: critical first, then by
  // "position" (missing counts as 2^30), then by their place in the list.
  static std::vector<Json> tareasDeColumna(const Json& chat, const std::string& columnaId,
                                           const TableroPorEstado& tablero);
  // The ids of the open tasks standing in the column.
  static std::vector<std::string> abiertasEnColumna(const Json& chat, const std::string& columnaId,
                                                    const TableroPorEstado& tablero);
  // Moves the tasks to the column (none: the state's base column), changing
  // their state where it differs.
  static void ponerTareas(Json& chat, const std::vector<std::string>& ids, TaskWorkflow estado,
                          const std::optional<std::string>& columnaId);
  // Gives the tasks of the new order their rank, each as a new map.
  static void ponerPosiciones(Json& chat, const std::vector<std::string>& orden);

  static Foto fotoDe(const Json& chat);
  static void volverALaFoto(Json& chat, const Foto& foto);

  // "Poné un nombre", "Ya hay una columna con ese nombre", or none.
  static std::optional<std::string> rechazoDeNombre(const TableroPorEstado& tablero, std::string_view nombre,
                                                    const std::optional<std::string>& salvoId = std::nullopt);
  // The state's column ids: the given ones of that state in their order,
  // then the others in their present order.
  static std::vector<std::string> nuevoOrden(const TableroPorEstado& tablero, TaskWorkflow estado,
                                             const std::vector<std::string>& ids);
  static std::vector<std::string> idsDe(const TableroPorEstado& tablero, TaskWorkflow estado);
};

}  // namespace zavilo
