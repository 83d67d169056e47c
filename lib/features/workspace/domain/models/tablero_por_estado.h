#pragma once
// Boards by state: the columns of a group's board or of the personal board,
// grouped under the three workflow states. Every state has at least one
// column; its first column is the entry column where arriving tasks land, and
// one column may be its base column, which stands for the state itself.

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/json.h"
#include "features/workspace/domain/models/task_workflow.h"

namespace zavilo {

// One column of a board by state.
struct ColumnaDeEstado {
  std::string id;  // "base:<state>" for a base column, else the server's id
  std::string nombre;
  TaskWorkflow estado = TaskWorkflow::active;
  bool base = false;
  bool entrada = false;
  std::optional<std::string> color;  // as the server gives it; absent for base columns

  // Nothing when "estado" or "color" is present and not a text.
  static std::optional<ColumnaDeEstado> fromJson(const Json& map);
  // "id", "nombre", "estado", "base", "entrada" and "color" when present.
  Json toJson() const;
  ColumnaDeEstado copyWith(std::optional<std::string> nombre, std::optional<TaskWorkflow> estado = std::nullopt,
                           std::optional<bool> entrada = std::nullopt) const;
  // "Columna(<id>, <nombre>, <state>)", with ", entrada" for the entry column.
  std::string debugText() const;

  // The colour takes no part in equality.
  bool operator==(const ColumnaDeEstado& other) const;
};

std::ostream& operator<<(std::ostream& out, const ColumnaDeEstado& columna);

using ColumnasPorEstado = std::map<TaskWorkflow, std::vector<ColumnaDeEstado>>;

// A board by state; immutable, with its invariants restored by every build.
class TableroPorEstado {
 public:
  // Three base columns.
  TableroPorEstado() : TableroPorEstado(ColumnasPorEstado{}) {}
  // A state without columns gets its base column, every column takes the state
  // of its list, and only the first column of each state is its entry.
  explicit TableroPorEstado(const ColumnasPorEstado& porEstado);

  // The server's form: a list of {"estado", "columnas"}. Nothing when a state
  // code or colour is not a text or "columnas" is not a list.
  static std::optional<TableroPorEstado> fromJson(const Json& list);
  // A group's board from its label maps and its flat order ("status:<state>"
  // and "label:<id>" keys, may be null). Labels missing from the order follow
  // the ordered ones by "position" (equal positions keep their list order).
  // Nothing when a label's "position" is not a number or its "estado" or
  // "color" not a text.
  static std::optional<TableroPorEstado> deGrupo(const Json& labels, const Json& orden);

  // Three {"estado", "nombre", "columnas"} entries in state order.
  Json toJson() const;

  const std::vector<ColumnaDeEstado>& de(TaskWorkflow estado) const;
  const ColumnaDeEstado& entrada(TaskWorkflow estado) const;
  // The state's base column, or its entry column when it has none.
  const ColumnaDeEstado& base(TaskWorkflow estado) const;
  // The column with that id (pending, then active, then completed).
  std::optional<ColumnaDeEstado> columna(std::optional<std::string_view> id) const;
  std::vector<ColumnaDeEstado> todas() const;
  // "status:<state>" for base columns and "label:<id>" for the others, in
  // the order of `todas`: what a group stores as its "boardColumnOrder".
  std::vector<std::string> ordenPlano() const;
  std::size_t cantidad() const;

  // A changed copy: `cambio` may add, remove, reorder or replace columns of
  // the three lists; the result is normalised like any new board.
  TableroPorEstado con(const std::function<void(ColumnasPorEstado&)>& cambio) const;

  bool operator==(const TableroPorEstado& other) const = default;

 private:
  static std::vector<ColumnaDeEstado> conEntrada(std::vector<ColumnaDeEstado> columnas, TaskWorkflow estado);

  std::array<std::vector<ColumnaDeEstado>, 3> porEstado_;
};

// `parseTaskWorkflow` of a state text (absent or unknown: active).
TaskWorkflow estadoDeTexto(std::optional<std::string_view> text);
// "base:" and the state's wire code.
std::string idDeBase(TaskWorkflow estado);
// The state of a base column id, or nothing for any other id.
std::optional<TaskWorkflow> estadoDeIdDeBase(std::string_view id);
// The comparison form of a column name: trimmed, lower case, Spanish accents
// and ñ folded, runs of white space made one blank.
std::string normalizarNombre(std::string_view text);
bool mismoNombre(std::string_view a, std::string_view b);

}  // namespace zavilo

template <>
struct std::hash<zavilo::ColumnaDeEstado> {
  std::size_t operator()(const zavilo::ColumnaDeEstado& columna) const noexcept;
};
