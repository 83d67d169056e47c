/*
 * Works out the texts, menu rows and orders of ids that managing a column needs, reading the board
 * by const reference and leaving it unchanged. The menu links a state to an action through
 * accionDePaso, and estadoDePaso turns the chosen action back into its state. A move goes through
 * ordenTrasMover, whose list nuevaEntrada compares with the board's present entry, so it needs the
 * board as it was before that order is applied. For a deletion, destinoPropuesto offers a column,
 * and destinoAlBorrar and avisoDeOtroEstado judge the choice made against it.
 */
#include "features/tableros/domain/reglas_de_columnas.h"

#include <algorithm>

namespace zavilo {
namespace {

std::string etiquetaDe(TaskWorkflow estado) { return std::string(nombre(estado)); }

// The inverse of estadoDePaso: a new state needs a case in both, or its menu row would carry an
// action that leads to another state.
AccionDeColumna accionDePaso(TaskWorkflow estado) {
  switch (estado) {
    case TaskWorkflow::pending: return AccionDeColumna::pasarPendiente;
    case TaskWorkflow::active: return AccionDeColumna::pasarActiva;
    case TaskWorkflow::completed: return AccionDeColumna::pasarRealizada;
  }
  // Reached only by a value outside the three enumerators.
  return AccionDeColumna::pasarActiva;
}

std::vector<std::string> idsDe(const TableroPorEstado& tablero, TaskWorkflow estado) {
  std::vector<std::string> ids;
  for (const ColumnaDeEstado& c : tablero.de(estado)) ids.push_back(c.id);
  return ids;
}

}  // namespace

const char* iconoDeEstado(TaskWorkflow estado) {
  switch (estado) {
    case TaskWorkflow::pending: return "alarm-symbolic";
    case TaskWorkflow::active: return "media-playback-start-symbolic";
    case TaskWorkflow::completed: return "emblem-ok-symbolic";
  }
  return "";
}

std::string_view nombreDeAccion(AccionDeColumna accion) {
  switch (accion) {
    case AccionDeColumna::renombrar: return "renombrar";
    case AccionDeColumna::izquierda: return "izquierda";
    case AccionDeColumna::derecha: return "derecha";
    case AccionDeColumna::pasarPendiente: return "pasarPendiente";
    case AccionDeColumna::pasarActiva: return "pasarActiva";
    case AccionDeColumna::pasarRealizada: return "pasarRealizada";
    case AccionDeColumna::borrar: return "borrar";
  }
  return "";
}

std::optional<TaskWorkflow> estadoDePaso(AccionDeColumna accion) {
  switch (accion) {
    case AccionDeColumna::pasarPendiente: return TaskWorkflow::pending;
    case AccionDeColumna::pasarActiva: return TaskWorkflow::active;
    case AccionDeColumna::pasarRealizada: return TaskWorkflow::completed;
    default: return std::nullopt;
  }
}

// Rows depend on two things: whether the column is a base one, and its position among the columns
// of its state. In a state with columns a, b, c, the first can only move right, b both ways, and c
// only left.
std::vector<EntradaDeColumna> opcionesDeColumna(const TableroPorEstado& tablero, const ColumnaDeEstado& columna) {
  const std::vector<std::string> ids = idsDe(tablero, columna.estado);
  // An id the state does not list gives i == n, which fails both move conditions below, so neither
  // arrow is enabled.
  const auto i = std::find(ids.begin(), ids.end(), columna.id) - ids.begin();
  // Signed, so that n - 1 is -1 for an empty state instead of wrapping to a huge number that would
  // enable the right move.
  const auto n = static_cast<std::ptrdiff_t>(ids.size());
  const bool libre = !columna.base;
  std::vector<EntradaDeColumna> entradas;
  entradas.push_back({AccionDeColumna::renombrar, "Renombrar", "document-edit-symbolic", libre});
  entradas.push_back({AccionDeColumna::izquierda, "Mover a la izquierda", "go-previous-symbolic", i > 0 && i < n});
  entradas.push_back({AccionDeColumna::derecha, "Mover a la derecha", "go-next-symbolic", i < n - 1});
  entradas.push_back({.divisor = true});
  for (TaskWorkflow estado : kTaskWorkflows) {
    // The column's own state is left out, so a pending column is offered the active and completed
    // ones.
    if (estado == columna.estado) continue;
    entradas.push_back({accionDePaso(estado), "Pasar a " + etiquetaDe(estado), iconoDeEstado(estado), libre});
  }
  entradas.push_back({.divisor = true});
  entradas.push_back({AccionDeColumna::borrar, "Borrar", "user-trash-symbolic", libre, true});
  // Only a base column has a reason, so the informing row appears exactly when `libre` has
  // disabled renaming, passing and deleting.
  if (std::optional<std::string> motivo = motivoColumnaFija(columna))
    entradas.push_back({.texto = *motivo, .habilitada = false});
  return entradas;
}

std::optional<std::string> motivoColumnaFija(const ColumnaDeEstado& columna) {
  if (!columna.base) return std::nullopt;
  return "Es la columna de base de " + etiquetaDe(columna.estado) +
         ": no se renombra, no se borra y no se pasa a otro estado. Cada estado tiene siempre al menos una.";
}

// `paso` may be more than one place, and `destino` is the index the column has in the finished
// list. With a, b, c, moving a by 2 gives destino 2: erasing leaves b, c, and inserting at 2
// appends, giving b, c, a.
std::vector<std::string> ordenTrasMover(const TableroPorEstado& tablero, const ColumnaDeEstado& columna, int paso) {
  std::vector<std::string> ids = idsDe(tablero, columna.estado);
  const auto it = std::find(ids.begin(), ids.end(), columna.id);
  if (it == ids.end()) return ids;
  const auto i = it - ids.begin();
  const auto destino = i + paso;
  // Checked before the erase, since a target equal to the old size would lie past the end of the
  // shortened list.
  if (destino < 0 || destino >= static_cast<std::ptrdiff_t>(ids.size())) return ids;
  ids.erase(ids.begin() + i);
  ids.insert(ids.begin() + destino, columna.id);
  return ids;
}

std::optional<ColumnaDeEstado> nuevaEntrada(const TableroPorEstado& tablero, TaskWorkflow estado,
                                            const std::vector<std::string>& ids) {
  // Only the first id decides the entry. The empty check must come first, because front() on an
  // empty vector is undefined.
  if (ids.empty() || ids.front() == tablero.entrada(estado).id) return std::nullopt;
  return tablero.columna(ids.front());
}

std::string textoDeNuevaEntrada(const ColumnaDeEstado& columna, TaskWorkflow estado) {
  return "«" + columna.nombre + "» es ahora la entrada de " + etiquetaDe(estado);
}

TextosDePaso textosDePaso(const ColumnaDeEstado& columna, TaskWorkflow estado, int tareas) {
  const std::string e = etiquetaDe(estado);
  const std::string k = std::to_string(tareas);
  TextosDePaso textos;
  textos.titulo = "¿Pasar «" + columna.nombre + "» a " + e + "?";
  textos.cuerpo = tareas == 1 ? "Su tarea pasa a " + e + " para todos." : "Sus " + k + " tareas pasan a " + e + " para todos.";
  textos.confirmar = "Pasar a " + e;
  textos.hecho = "«" + columna.nombre + "» pasó a " + e;
  // With no tasks `detalle` stays unset, so the toast has no description.
  if (tareas == 1) textos.detalle = "Su tarea quedó " + e + ".";
  else if (tareas > 1) textos.detalle = "Sus " + k + " tareas quedaron " + e + ".";
  return textos;
}

// None when the column is the only one of its state.
std::optional<ColumnaDeEstado> destinoPropuesto(const TableroPorEstado& tablero, const ColumnaDeEstado& columna) {
  for (const ColumnaDeEstado& otra : tablero.de(columna.estado))
    if (otra.id != columna.id) return otra;
  return std::nullopt;
}

std::optional<std::string> destinoAlBorrar(const std::optional<ColumnaDeEstado>& propuesto,
                                           const std::optional<std::string>& elegido) {
  // With b proposed, choosing b sends none and choosing c sends c. Without a proposal, whatever
  // was chosen is sent.
  if (!elegido || (propuesto && propuesto->id == *elegido)) return std::nullopt;
  return elegido;
}

std::string preguntaDeBorrado(int tareas) {
  if (tareas <= 0) return "No tiene tareas.";
  if (tareas == 1) return "Tiene 1 tarea. ¿A qué columna va?";
  return "Tiene " + std::to_string(tareas) + " tareas. ¿A qué columna van?";
}

std::optional<std::string> avisoDeOtroEstado(const TableroPorEstado& tablero, const ColumnaDeEstado& borrada,
                                             const std::optional<std::string>& elegido) {
  const std::optional<ColumnaDeEstado> destino = elegido ? tablero.columna(*elegido) : std::nullopt;
  // No choice, or an id that names no column, gives no warning, as does a column of the same
  // state.
  if (!destino || destino->estado == borrada.estado) return std::nullopt;
  return "Esas tareas pasan a " + etiquetaDe(destino->estado) + " para todos.";
}

}  // namespace zavilo
