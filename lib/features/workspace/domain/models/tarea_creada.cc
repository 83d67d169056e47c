/*
 * Reads the tasks listed in a message as created and describes each in one line of text.
 * `deMensaje` filters the list and passes entries to `fromJson`, which settles the state text and,
 * for open tasks, the visible column name. `texto` then joins group, state, column and due date,
 * leaving out a missing column or a blank date.
 */
#include "features/workspace/domain/models/tarea_creada.h"

#include "core/utils/utf16.h"
#include "features/workspace/domain/models/columna_de_tarea.h"
#include "features/workspace/domain/models/task_workflow.h"

namespace zavilo {
namespace {

std::optional<std::string> textAt(const Json& map, std::string_view key) {
  const Json* value = json::find(map, key);
  return value ? json::asString(*value) : std::nullopt;
}

bool present(const Json& map, std::string_view key) {
  const Json* value = json::find(map, key);
  return value && !value->is_null();
}

}  // namespace

std::optional<TareaCreada> TareaCreada::fromJson(const Json& map) {
  TareaCreada tarea;
  tarea.id = json::text(map, "id");
  tarea.titulo = json::text(map, "titulo");
  tarea.chatId = json::text(map, "chatId");
  tarea.equipoNombre = textAt(map, "equipoNombre");
  tarea.equipoColor = textAt(map, "equipoColor");
  tarea.vence = textAt(map, "vence").value_or("");
  const bool cerrada = json::flag(map, "cerrada");
  // A closed task takes its state from "estado" alone.
  auto workflow = textAt(map, "workflowState");
  auto estado = textAt(map, "estado");
  if (!cerrada && workflow) {
    tarea.estado = *workflow;
  } else if (estado) {
    tarea.estado = *estado;
  }
  // Leaves before the column is read, so a closed task never has one and a malformed column cannot
  // reject it.
  if (cerrada) return tarea;
  // Tests presence, not kind: a "workflowState" that is not a text still wins over "estado" and is
  // parsed as absent text. Pending applies only when both keys are absent or null.
  const TaskWorkflow porDefecto = present(map, "workflowState") ? parseTaskWorkflow(workflow)
                                  : present(map, "estado")      ? parseTaskWorkflow(estado)
                                                                : TaskWorkflow::pending;
  if (const Json* columna = json::find(map, "columna"); columna && columna->is_object()) {
    auto leida = ColumnaDeTarea::fromJson(*columna, porDefecto);
    if (!leida) return std::nullopt;
    tarea.columna = leida->nombreVisible();
  }
  return tarea;
}

std::vector<TareaCreada> TareaCreada::deMensaje(const Json& message) {
  std::vector<TareaCreada> out;
  for (const Json& item : json::list(message, "tareasCreadas")) {
    if (!item.is_object() || !present(item, "id")) continue;
    // An unreadable task is dropped on its own; the others in the message are kept.
    if (auto tarea = fromJson(item)) out.push_back(std::move(*tarea));
  }
  return out;
}

std::string TareaCreada::estadoTexto() const { return std::string(nombre(parseTaskWorkflow(estado))); }

std::string TareaCreada::texto() const {
  std::string out = "Tarea para " + equipoNombre.value_or("otro grupo") + " · " + estadoTexto();
  if (columna) out += " / " + *columna;
  if (std::string_view due = trim(vence); !due.empty()) out += " · " + std::string(due);
  return out;
}

}  // namespace zavilo
