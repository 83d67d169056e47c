// The personal board by state's rules: when a card notes its group board's
// column, the state a new task takes from a column, and the words of a move
// that changes the state for everyone.

#include <gtest/gtest.h>

#include "features/resumen/domain/mi_tablero_por_estado.h"

namespace zavilo {
namespace {

// Checks the rules behind the personal board by state without a controller or a server. Three
// small builders make a task, its group's column and a column of the personal board; the tests
// combine them and compare the resulting texts, states and columns. The task built here is active,
// so a group column built with the default state agrees with it.
MobileTask tarea(bool personal, std::optional<Json> columna) {
  Json mapa{{"id", "t-1"}, {"title", "Tarea"}, {"chatId", "c-1"}, {"workflowState", "active"}};
  if (personal) mapa["personal"] = true;
  if (columna) mapa["columna"] = *columna;
  return *MobileTask::fromJson(mapa);
}

// Without a board name the "tablero" entry is left out altogether, which is the case where no note
// can be written.
Json columnaDelEquipo(std::string nombre, std::optional<std::string> tablero, std::string estado = "active") {
  Json c{{"id", "lab-1"}, {"nombre", std::move(nombre)}, {"estado", std::move(estado)}};
  if (tablero) c["tablero"] = Json{{"nombre", *tablero}, {"chatId", "c-1"}};
  return c;
}

ColumnaDeEstado enMiTablero(std::string nombre) {
  return ColumnaDeEstado{.id = "me-1", .nombre = std::move(nombre), .estado = TaskWorkflow::active};
}

struct CasoDeNota {
  const char* nombre;
  MobileTask tarea;
  std::optional<ColumnaDeEstado> columna;
  std::optional<std::string> nota;
};

// A note appears when the group's column has a board name, is of the task's own state and is named
// differently from the personal column. "Diseño" and "  diseno " count as the same name. A
// personal task gets no note, while a missing personal column counts as different.
TEST(NotaDelEquipo, SoloCuandoLaColumnaDelGrupoDifiere) {
  const CasoDeNota casos[] = {
      {"otro nombre", tarea(false, columnaDelEquipo("Diseño", "Producto")), enMiTablero("En curso"),
       "En Producto: Diseño"},
      {"el mismo sin acentos ni mayúsculas", tarea(false, columnaDelEquipo("Diseño", "Producto")),
       enMiTablero("  diseno "), std::nullopt},
      {"sin columna en mi tablero", tarea(false, columnaDelEquipo("Diseño", "Producto")), std::nullopt,
       "En Producto: Diseño"},
      {"una tarea personal", tarea(true, columnaDelEquipo("Diseño", "Producto")), enMiTablero("Hoy"), std::nullopt},
      {"sin el nombre del tablero", tarea(false, columnaDelEquipo("Diseño", std::nullopt)), enMiTablero("Hoy"),
       std::nullopt},
      {"de otro estado que la tarea", tarea(false, columnaDelEquipo("Hecho", "Producto", "completed")),
       enMiTablero("Hoy"), std::nullopt},
      {"sin columna del grupo", tarea(false, std::nullopt), enMiTablero("Hoy"), std::nullopt},
  };
  for (const CasoDeNota& caso : casos) {
    const std::optional<ColumnaDeTarea> columna = columnaDelEquipoQueDifiere(caso.tarea, caso.columna);
    EXPECT_EQ(columna ? std::optional(textoDeNotaDelEquipo(*columna)) : std::nullopt, caso.nota) << caso.nombre;
  }
}

TEST(MovidaEnMiTablero, ElEstadoNuevoYLoQueSeDice) {
  // A new task does not start out completed: added from a completed column it begins as pending,
  // while the other two states are kept.
  EXPECT_EQ(estadoDeNuevaTareaEnColumna(TaskWorkflow::completed), TaskWorkflow::pending);
  EXPECT_EQ(estadoDeNuevaTareaEnColumna(TaskWorkflow::active), TaskWorkflow::active);
  EXPECT_EQ(estadoDeNuevaTareaEnColumna(TaskWorkflow::pending), TaskWorkflow::pending);
  EXPECT_EQ(descripcionDeMovida(TaskWorkflow::active, TaskWorkflow::completed), "Realizada para todos");
  EXPECT_EQ(descripcionDeMovida(TaskWorkflow::pending, TaskWorkflow::active), "Activa para todos");
  // A move within one state changes nothing for others, so there is nothing to say.
  EXPECT_EQ(descripcionDeMovida(TaskWorkflow::active, TaskWorkflow::active), std::nullopt);
  EXPECT_EQ(vacioDeMiTablero(TaskWorkflow::active, "En curso").first, "No hay tareas en En curso");
  // Without a column name the state's own label is used in the text.
  EXPECT_EQ(vacioDeMiTablero(TaskWorkflow::completed, std::nullopt).first, "No hay tareas en Realizada");
  EXPECT_EQ(vacioDeMiTablero(TaskWorkflow::pending, std::nullopt).second,
            "Mantené apretada una tarea para moverla de columna.");
}

TEST(MovidaEnMiTablero, ElDestinoEsLaColumnaOLaEntradaDeSuEstado) {
  // Pending is not in the map on purpose, so the last check below has to fall back on the base
  // column.
  const TableroPorEstado tablero(ColumnasPorEstado{
      {TaskWorkflow::active, {enMiTablero("En curso"), ColumnaDeEstado{.id = "me-2", .nombre = "Esperando"}}}});
  EXPECT_EQ(columnaDestino(tablero, TaskWorkflow::active, "me-2").id, "me-2");
  // An id that is not in the state leads to its first column, here me-1, and not to a failure.
  EXPECT_EQ(columnaDestino(tablero, TaskWorkflow::active, "no-esta").id, "me-1");
  EXPECT_EQ(columnaDestino(tablero, TaskWorkflow::pending, std::nullopt).id, idDeBase(TaskWorkflow::pending));
}

}  // namespace
}  // namespace zavilo
