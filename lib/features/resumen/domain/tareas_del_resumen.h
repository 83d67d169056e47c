#pragma once
// The overview's rules about the user's tasks, without GTK: who a task's
// people are, what its card and its detail say, the empty texts of its
// sections, the next and previous states a row swipes to, and the ordered
// column list of the personal board's list view.

#include <optional>
#include <string>
#include <vector>

#include "features/resumen/presentation/controllers/preferencias_de_mi_tablero.h"
#include "features/tableros/domain/tarjeta_de_tarea.h"
#include "features/workspace/domain/models/availability.h"
#include "features/workspace/domain/models/mi_tablero.h"
#include "features/workspace/domain/models/mobile_task.h"

namespace zavilo {

// The people of `assigneeIds` found among `personas` (avatars made
// absolute), topped up with the unmatched names of `assignees` until there
// are as many entries as names. Without `personas`, the names alone.
std::vector<TaskCardPerson> taskPeople(const MobileTask& tarea, const std::vector<AvailabilityPerson>* personas);

// The card of a task of the overview.
TaskCardData taskCardData(const MobileTask& tarea, const std::vector<AvailabilityPerson>* personas,
                          std::optional<std::int64_t> ahora = std::nullopt);

// "46% completado", or "40% · 2 de 5 subtareas hechas" with subtasks.
std::string textoDeProgreso(const MobileTask& tarea);
// "Foto" for one, else "Fotos (n)".
std::string encabezadoDeFotos(std::size_t cantidad);
// The entry's "user" and "details" and, when it has one, " · " and its time.
std::string textoDeActividad(const Json& entrada, std::optional<std::int64_t> ahora = std::nullopt);

// Swiping right goes to the next state, left to the previous one.
std::optional<TaskWorkflow> estadoSiguiente(TaskWorkflow estado);
std::optional<TaskWorkflow> estadoAnterior(TaskWorkflow estado);

// A state section's text when it holds no task; `conGesto` when its rows
// can be moved (swipe or drag).
std::string textoDeSeccionVacia(TaskWorkflow estado, bool conGesto);
// An own column's text when it holds no task; `conArrastre` on the desktop
// board, where tasks are dragged in.
std::string textoDeColumnaPropiaVacia(bool conArrastre);
// The list view's text when the user has no task at all.
std::string textoSinTareas(bool conTablerosDeGrupo);
// "Ver las n tareas".
std::string textoVerLas(std::size_t cantidad);
// How many rows a limited section shows.
inline constexpr std::size_t kFilasDeSeccionLimitada = 3;

// One column of the personal board's list and swipe views: a state, or one
// of the user's own columns.
struct ColumnaDelTablero {
  std::optional<TaskWorkflow> estado;
  std::optional<ColumnaPropia> propia;

  // "estado-pending", or "propia-" and the own column's id.
  std::string clave() const;
  std::string nombre() const;
};

// The three states, then the own columns in the server's order, arranged
// by the saved order.
std::vector<ColumnaDelTablero> columnasDeMiTablero(const std::optional<std::vector<ColumnaPropia>>& columnas,
                                                   OrdenMiTablero& orden);

}  // namespace zavilo
