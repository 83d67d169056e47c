#pragma once
// How a column or a task of a board looks: its name, its colour and, for the
// three workflow states, its icon. The colours come from the theme's tokens,
// so the caller hands in the theme in use.

#include <optional>
#include <string>

#include "core/utils/json.h"
#include "core/utils/zavilo_colors.h"
#include "features/tableros/domain/tablero_clasico.h"
#include "features/workspace/domain/models/milestone.h"

namespace zavilo {

// The six colours a label column (or an own column of "Mi tablero") may
// take, in the order offered.
inline constexpr const char* kColoresDeColumna[] = {"#53F745", "#45ACF7", "#F79045",
                                                    "#EA45F7", "#FDF52A", "#F74553"};

struct MilestoneState {
  std::string name;
  Argb color;
  std::optional<std::string> icon;  // a symbolic icon name, for the states only

  static MilestoneState base(const ZaviloColors& colores, TaskWorkflow workflow);
  // The label's colour, or the palette blue when it has none readable.
  static MilestoneState label(const ZaviloColors& colores, const MilestoneLabel& etiqueta);
  // The state of the task's workflow.
  static MilestoneState of(const ZaviloColors& colores, const Json& task);
  // The state of the task's label column, when it is open and sits in one.
  static std::optional<MilestoneState> columnOf(const ZaviloColors& colores, const Json& task,
                                                const std::vector<MilestoneLabel>& labels);
  // Six hexadecimal digits once the first "#" (wherever it stands) is taken
  // out; the colour is opaque. Lenient on purpose: label colours come as the
  // server kept them.
  static std::optional<Argb> parseHex(const std::optional<std::string>& texto);
};

// Pendiente orange, Activa blue, Realizada the theme's success green.
Argb workflowColor(const ZaviloColors& colores, TaskWorkflow workflow);

// The look of one of the chat's columns; a label gone reads "?" in blue.
MilestoneState boardColumnState(const ZaviloColors& colores, const Json& chat, const BoardColumn& column);

}  // namespace zavilo
