#pragma once
// The rules of tasks on plain maps, shared by the controller's task actions
// and their screens: the workflow of a task, who carries tickets, what a
// message brings into a new task, which server operations an edit becomes,
// and how a move changes a task's place on a board. None of them holds
// state, reads a clock or calls the server.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/json.h"
#include "features/workspace/domain/models/task_workflow.h"

namespace zavilo::reglas_de_tareas {

// Completed when "status" is "completed", else pending when "workflowState"
// is "pending", else active.
TaskWorkflow workflowOf(const Json& task);
// Tasks of the chat neither closed nor completed.
int abiertasEn(const Json& chat);
// Whether tasks may be made in the chat: groups, never broadcast lists,
// direct chats with someone else (a text "peerUserId").
bool llevaTickets(const Json& chat);

// Whether the task is mine: by "assigneeIds" when it names anyone and my
// id is known, else by my display name among "assignees" (case ignored).
bool esResponsable(const Json& task, const std::optional<std::string>& miId, std::string_view miNombre);

// The text elements of a list, trimmed, blanks dropped; nothing else gives
// an empty list.
std::vector<std::string> comoTextos(const Json& value);
// The same texts regardless of order.
bool mismosTextos(std::vector<std::string> a, std::vector<std::string> b);

// What an edit changes of "title", "dueDate", "notes" and "assignees"; a
// missing earlier version counts as an empty map.
Json operacionesDeCampos(const Json* antes, const Json& despues);
// {"op": "add", "title", "assignee"} for new subtasks with a title, and
// {"op": "done", "id", "isDone"} for known ones whose flag changed.
std::vector<Json> operacionesDeChecklist(const Json* antes, const Json& despues);
// Whether the edit removed a known subtask or changed its title or
// assignee, for which the server has no operation.
bool cambiaSubtareasSinOperacion(const Json* antes, const Json& despues);
// The edited task with the earlier version's subtasks back.
Json conSubtareasDe(const Json& despues, const Json* antes);

// What a move changes: "workflowState" when the state changes, "labelId"
// (null clears it) when the column changes, "status" for a new critical
// mark of an open task.
Json parcheDeTablero(const Json& task, bool clearLabel, const std::optional<std::string>& labelId,
                     std::optional<TaskWorkflow> workflow, std::optional<bool> critical);
// A copy of the task with a board patch applied; a new state sets "status".
Json conCamposDeTablero(const Json& task, const Json& patch);

// What a message brings into a new task: "notes" and a copied photo in
// "attachments", each only when there is something to bring.
Json loQueElMensajeLleva(const Json& message, std::string_view title,
                         const std::optional<std::string>& descripcion, bool copiarFoto);

}  // namespace zavilo::reglas_de_tareas
