/*
 * Turns a workflow state, a label or a board column into the name, colour and icon to show. Tasks
 * and columns are first resolved to a workflow or a label, and `base` or `label` then builds the
 * look, so both read alike across a board.
 */
#include "features/tableros/domain/estado_de_tablero.h"

#include "features/workspace/presentation/controllers/tareas/reglas_de_tareas.h"

namespace zavilo {

Argb workflowColor(const ZaviloColors& colores, TaskWorkflow workflow) {
  switch (workflow) {
    case TaskWorkflow::pending:
      return colores.orange;
    case TaskWorkflow::active:
      return colores.blue;
    // Completed leaves the switch and takes the success colour, as would a value outside the
    // three.
    case TaskWorkflow::completed:
      break;
  }
  return colores.success;
}

MilestoneState MilestoneState::base(const ZaviloColors& colores, TaskWorkflow workflow) {
  // Indexed by the enum's numeric value, so the icons must keep the order of `TaskWorkflow`.
  static constexpr const char* kIconos[] = {"alarm-symbolic", "media-playback-start-symbolic",
                                            "emblem-ok-symbolic"};
  return {std::string(nombre(workflow)), workflowColor(colores, workflow), kIconos[static_cast<int>(workflow)]};
}

MilestoneState MilestoneState::label(const ZaviloColors& colores, const MilestoneLabel& etiqueta) {
  return {etiqueta.name, parseHex(etiqueta.color).value_or(colores.blue), std::nullopt};
}

MilestoneState MilestoneState::of(const ZaviloColors& colores, const Json& task) {
  return base(colores, reglas_de_tareas::workflowOf(task));
}

std::optional<MilestoneState> MilestoneState::columnOf(const ZaviloColors& colores, const Json& task,
                                                       const std::vector<MilestoneLabel>& labels) {
  const auto labelId = json::optionalText(task, "labelId");
  // A completed task answers none even if it still carries a label id.
  if (!labelId || reglas_de_tareas::workflowOf(task) == TaskWorkflow::completed) return std::nullopt;
  for (const MilestoneLabel& etiqueta : labels)
    if (etiqueta.id == *labelId) return label(colores, etiqueta);
  return std::nullopt;
}

std::optional<Argb> MilestoneState::parseHex(const std::optional<std::string>& texto) {
  if (!texto) return std::nullopt;
  std::string resto = *texto;
  // Just the first "#" goes: "AB#CDEF" becomes "#ABCDEF", while a second one stays in the text
  // handed to `colorDeTexto`.
  if (const auto almohadilla = resto.find('#'); almohadilla != std::string::npos) resto.erase(almohadilla, 1);
  return colorDeTexto("#" + resto);
}

MilestoneState boardColumnState(const ZaviloColors& colores, const Json& chat, const BoardColumn& column) {
  if (column.workflow()) return MilestoneState::base(colores, *column.workflow());
  for (const Json& crudo : json::list(chat, "labels")) {
    // A column without a workflow must have a label id, as it is read here unchecked.
    if (json::text(crudo, "id") != *column.labelId()) continue;
    // A label that cannot be read is passed over, so its column ends as "?" too.
    if (auto etiqueta = MilestoneLabel::fromMap(crudo)) return MilestoneState::label(colores, *etiqueta);
  }
  return {"?", colores.blue, std::nullopt};
}

}  // namespace zavilo
