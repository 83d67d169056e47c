/*
 * Reads the board column of a task and decides which words are worth showing beside the task's
 * state. fromJson checks the outer map and its board with separate readers and joins their
 * verdicts before returning. linea builds on nombreVisible and adds the board name on request.
 */
#include "features/workspace/domain/models/columna_de_tarea.h"

#include "features/workspace/domain/models/strict_map_reader.h"
#include "features/workspace/domain/models/tablero_por_estado.h"

namespace zavilo {

std::optional<ColumnaDeTarea> ColumnaDeTarea::fromJson(const Json& value, TaskWorkflow porDefecto) {
  if (!value.is_object()) return std::nullopt;
  StrictMapReader reader(value);
  ColumnaDeTarea columna;
  auto estado = reader.text("estado");
  columna.estado = estado ? estadoDeTexto(*estado) : porDefecto;
  columna.id = textFormOf(value, "id");
  columna.nombre = textFormOf(value, "nombre");
  columna.base = json::flag(value, "base");
  if (const Json* tablero = json::find(value, "tablero"); tablero && tablero->is_object()) {
    StrictMapReader board(*tablero);
    columna.tableroNombre = board.text("nombre");
    // The result is dropped on purpose: the read is there so that a "chatId" of the wrong kind
    // marks the board as failed.
    board.text("chatId");
    if (!board.ok()) reader.fail();
  }
  if (!reader.ok()) return std::nullopt;
  return columna;
}

std::optional<std::string> ColumnaDeTarea::nombreVisible() const {
  // The qualified name is needed because the member nombre hides the function that names a state.
  if (base || mismoNombre(nombre, zavilo::nombre(estado))) return std::nullopt;
  return nombre;
}

std::optional<std::string> ColumnaDeTarea::linea(bool conTablero) const {
  auto visible = nombreVisible();
  std::optional<std::string> tablero = conTablero ? tableroNombre : std::nullopt;
  // Visible name "Revisión" on board "Ventas" gives "Revisión · Ventas"; with one part the line is
  // that part, with neither it is empty.
  if (visible && tablero) return *visible + " · " + *tablero;
  return visible ? visible : tablero;
}

}  // namespace zavilo
