#pragma once
// The column one task occupies on a team's board, as the server reports it
// inside the task ("columna"), and the short line shown beside its state.

#include <optional>
#include <string>

#include "core/utils/json.h"
#include "features/workspace/domain/models/task_workflow.h"

namespace zavilo {

// The column that holds a task on a team's board.
struct ColumnaDeTarea {
  std::string id;
  std::string nombre;
  TaskWorkflow estado = TaskWorkflow::active;
  bool base = false;
  std::optional<std::string> tableroNombre;

  // Nothing when the value is not a map, or when its "estado", or the
  // "nombre" or "chatId" of its "tablero", is present and not a text. The
  // state defaults to `porDefecto` when the map has none.
  static std::optional<ColumnaDeTarea> fromJson(const Json& value, TaskWorkflow porDefecto);

  // The name worth showing beside the state: none for a base column or one
  // named like its state.
  std::optional<std::string> nombreVisible() const;
  // The visible name and, with `conTablero`, the board name, joined with " · ".
  std::optional<std::string> linea(bool conTablero) const;
};

}  // namespace zavilo
