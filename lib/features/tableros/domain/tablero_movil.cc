/*
 * Adapts the classic board to the phone's pager, which is organised by state. Columns and tasks
 * come from the classic board's functions, and label columns are then split by the state of their
 * tasks, so one label can appear under several states. The two id functions differ in strictness:
 * one falls back to the title, the other gives nothing without a usable id.
 */
#include "features/tableros/domain/tablero_movil.h"

#include "features/tableros/domain/estado_de_tablero.h"
#include "features/tableros/domain/tablero_clasico.h"
#include "features/workspace/presentation/controllers/tareas/reglas_de_tareas.h"

namespace zavilo {

std::string idDeTareaEnNavegador(const Json& tarea) {
  if (std::optional<std::string> id = json::optionalText(tarea, "id")) return *id;
  return json::text(tarea, "title");
}

std::optional<std::string> idMovibleDeTarea(const Json& tarea) {
  std::optional<std::string> id = json::optionalText(tarea, "id");
  if (id && id->empty()) return std::nullopt;
  return id;
}

std::vector<EstadoNav<Json>> estadosDelTableroClasico(const Json& chat, const ZaviloColors& colores) {
  std::vector<BoardColumn> etiquetas;
  for (const BoardColumn& columna : boardColumns(chat))
    if (!columna.workflow()) etiquetas.push_back(columna);
  std::vector<EstadoNav<Json>> estados;
  for (TaskWorkflow estado : kTaskWorkflows) {
    EstadoNav<Json> e{estado, {}, false};
    const BoardColumn propia = BoardColumn::estado(estado);
    // The state's own column is added even when empty, whereas label columns without tasks of this
    // state are skipped below.
    e.columnas.push_back({propia.key(), std::string(nombre(estado)), boardTasks(chat, propia), false});
    for (const BoardColumn& etiqueta : etiquetas) {
      std::vector<Json> deEsteEstado;
      // Completed tasks never sit in a label column, so the completed state ends up with its own
      // column only.
      for (const Json& tarea : boardTasks(chat, etiqueta))
        if (reglas_de_tareas::workflowOf(tarea) == estado) deEsteEstado.push_back(tarea);
      if (deEsteEstado.empty()) continue;
      e.columnas.push_back({etiqueta.key(), boardColumnState(colores, chat, etiqueta).name, std::move(deEsteEstado), false});
    }
    estados.push_back(std::move(e));
  }
  return estados;
}

}  // namespace zavilo
