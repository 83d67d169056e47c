#pragma once
// The columns-by-state board of a group as its chat map holds it ("labels"
// and "boardColumnOrder"): where a task stands, the ordered tasks of a
// column, moving tasks with a column, the snapshot an optimistic change
// goes back to, and the refusals of the column operations. Works on the map
// it is given; requests and notifications are the controller's.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/json.h"
#include "features/workspace/presentation/controllers/acciones/cambio_de_claves.h"
#include "features/workspace/domain/models/tablero_por_estado.h"

namespace zavilo {

// The result of passing a column to another state, and what undoes it.
struct PasoDeColumna {
  std::string columnaId;
  TaskWorkflow estadoAnterior = TaskWorkflow::active;
  std::vector<std::string> ordenAnterior;  // that state's column ids before
  std::optional<std::string> error;        // none when done
};

// What one optimistic board change wrote, so that a refusal undoes exactly
// that: the keys it wrote in each task (by id), and how its own column change
// is put back on the board as it stands by then (none: nothing to put back).
// A task moved or a column changed since by someone else stays as it is.
struct CambioDeTablero {
  std::map<std::string, CambioDeClaves> tareas;
  std::function<std::optional<TableroPorEstado>(const TableroPorEstado&)> deshacerTablero;
  // The board before, in the chat's own words: when the undo brings the
  // board back to just that, its "labels" and "boardColumnOrder" go back
  // as they were written.
  TableroPorEstado antes;
  Json labels;
  std::optional<Json> orden;
};

// Rules of a group's board by state on its chat map.
class ColumnasPorEstadoDelGrupo {
 public:
  static TableroPorEstado tableroDe(const Json& chat);
  // The task's column: its "labelId" when that column exists, is not a base
  // column and is of the task's state; else the state's base column.
  static ColumnaDeEstado columnaDeTarea(const Json& task, const TableroPorEstado& tablero);
  // The open tasks standing in the column: critical first, then by
  // "position" (missing counts as 2^30), then by their place in the list.
  static std::vector<Json> tareasDeColumna(const Json& chat, const std::string& columnaId,
                                           const TableroPorEstado& tablero);
  // The open tasks of every column of the board, each column in the order
  // `tareasDeColumna` gives it (an empty list for a column with none), read
  // in one pass over the chat's tasks.
  static std::map<std::string, std::vector<Json>> tareasPorColumna(const Json& chat, const TableroPorEstado& tablero);
  // The ids of the open tasks standing in the column.
  static std::vector<std::string> abiertasEnColumna(const Json& chat, const std::string& columnaId,
                                                    const TableroPorEstado& tablero);
  // Moves the tasks to the column (none: the state's base column), changing
  // their state where it differs; what it writes goes into `cambio` when given.
  static void ponerTareas(Json& chat, const std::vector<std::string>& ids, TaskWorkflow estado,
                          const std::optional<std::string>& columnaId,
                          std::map<std::string, CambioDeClaves>* cambio = nullptr);
  // Gives the tasks of the new order their rank, each as a new map.
  static void ponerPosiciones(Json& chat, const std::vector<std::string>& orden,
                              std::map<std::string, CambioDeClaves>* cambio = nullptr);
  // Puts back in each task only the keys that still hold what was written.
  static void deshacerTareas(Json& chat, const std::map<std::string, CambioDeClaves>& cambio);

  // The undo of one column change, on the board as it stands when it runs:
  // a rename goes back while the column still has the new name; an order
  // while the state still has it; a pass while the column is still in the
  // state it went to (back to its old place); a delete while the column is
  // still gone (back to its old place).
  static std::optional<TableroPorEstado> sinRenombre(const TableroPorEstado& ahora, const std::string& columnaId,
                                                     const std::string& anterior, const std::string& puesto);
  static std::optional<TableroPorEstado> sinOrden(const TableroPorEstado& ahora, TaskWorkflow estado,
                                                  const std::vector<std::string>& anterior,
                                                  const std::vector<std::string>& puesto);
  static std::optional<TableroPorEstado> sinPaso(const TableroPorEstado& ahora, const ColumnaDeEstado& columna,
                                                 TaskWorkflow puesto, const std::vector<std::string>& ordenAnterior);
  static std::optional<TableroPorEstado> sinBorrado(const TableroPorEstado& ahora, const ColumnaDeEstado& columna,
                                                    const std::vector<std::string>& ordenAnterior);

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
