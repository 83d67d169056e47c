#pragma once
// Where the server puts a task on its chat's board by state, as every task
// route, the personal board and the overview see it. A task's state is its
// "workflowState" with the "status" that follows it; its column is
// "labelId" (null: the base column of its state); and it reports where it
// stands as "columna" ({"id", "nombre", "estado", "base", "tablero":
// {"nombre", "chatId"}}), which the routes keep fresh.

#include <optional>
#include <string>

#include "core/utils/json.h"
#include "features/workspace/domain/models/tablero_por_estado.h"
#include "features/workspace/domain/models/task_workflow.h"

namespace zavilo::fake {

// The chat's board, from its labels and their flat order.
TableroPorEstado boardOf(const Json& chat);

// Completed by its status, else pending or active by its workflow state.
TaskWorkflow stateOf(const Json& task);

// Where the task stands on `board`: its label column when that is a column
// of its state, else the base column of its state.
ColumnaDeEstado columnOf(const TableroPorEstado& board, const Json& task);

// Puts the task in `state`: in `columnId` when one is given (a column of
// that state, or its base column "base:<state>"), else in the state's entry
// column when the state changes, else where it was. The status follows the
// state: completed in the completed state, otherwise critical stays
// critical and anything else is active.
void placeTask(const Json& chat, Json& task, TaskWorkflow state, const std::optional<std::string>& columnId = {});

// A new task lands in the entry column of the pending state.
void placeNewTask(const Json& chat, Json& task);

// Writes "columna" again on every task of the chat, after its board changed.
void refreshColumns(Json& chat);

}  // namespace zavilo::fake
