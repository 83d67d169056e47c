#pragma once
// The classic board of a group, read from its chat map: the three state
// columns and one column per label, in the group's saved order, the column
// each task sits in and the order of the tasks inside a column. Nothing is
// kept: every call reads the chat map it is given, so a board that asks on
// every rebuild shows the map as it is now.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/utils/json.h"
#include "features/workspace/domain/models/task_workflow.h"

namespace zavilo {

// One column: a workflow state, or a label of the group.
class BoardColumn {
 public:
  static BoardColumn estado(TaskWorkflow workflow) { return BoardColumn(workflow, std::nullopt); }
  static BoardColumn etiqueta(std::string labelId) { return BoardColumn(std::nullopt, std::move(labelId)); }
  // "label:<id>" (the id may be empty) or "status:<state>"; none otherwise.
  static std::optional<BoardColumn> parse(std::string_view key);

  const std::optional<TaskWorkflow>& workflow() const { return workflow_; }
  const std::optional<std::string>& labelId() const { return labelId_; }
  // "status:pending", "label:lab-1", ...
  std::string key() const;

  // Columns are equal when their keys are.
  bool operator==(const BoardColumn& other) const { return key() == other.key(); }

 private:
  BoardColumn(std::optional<TaskWorkflow> workflow, std::optional<std::string> labelId)
      : workflow_(workflow), labelId_(std::move(labelId)) {}
  std::optional<TaskWorkflow> workflow_;
  std::optional<std::string> labelId_;
};

// The ids of the chat's "labels", in list order.
std::vector<std::string> idsDeEtiquetas(const Json& chat);

// The columns of the chat's board: the saved "boardColumnOrder" first (keys
// that do not parse, of labels gone or repeated are dropped), then the
// columns it misses, Pendiente right before Activa when Activa is placed.
std::vector<BoardColumn> boardColumns(const Json& chat);

// The column a task sits in: its label's when it is open and the label
// exists, else its state's.
BoardColumn boardColumnOf(const Json& task, const std::vector<std::string>& labelIds);

// The open tasks of a column, "Importante" first, then by "position"
// (none counts as 2^30), then by their place in the chat's list.
std::vector<Json> boardTasks(const Json& chat, const BoardColumn& column);
// The open tasks of every column that has any, by the column's key, each in
// that order: the whole board read in one pass over its tasks.
std::unordered_map<std::string, std::vector<Json>> boardTasksByColumn(const Json& chat);

// The text ids of a column's tasks with `id` moved to `index` (clamped):
// the order a drop gives the target column.
std::vector<std::string> ordenConTareaEn(const std::vector<Json>& tareas, const std::string& id, int index);

// The column keys after moving the column at `from` onto the place of the
// one at `to`; none when `from` is outside the list.
std::optional<std::vector<std::string>> clavesReordenadas(const std::vector<BoardColumn>& columnas, int from, int to);

// "Tablero de <name>", or "Tablero del grupo" for a blank name.
std::string groupBoardTitle(const Json& chat);

// A column's width: 280 px, or in panoramic mode the available width shared
// among the columns with 16 px between them, never under 160.
double anchoDeColumna(bool panoramico, double anchoDisponible, int columnas);

}  // namespace zavilo
