// A task's place on a board by state: read from a message's or a task's
// map, its texts, and where the active group's board puts a task.

#include <gtest/gtest.h>

#include "features/tableros/domain/ubicacion_en_el_grupo.h"
#include "unit/tareas/tareas_fixture.h"

namespace zavilo::testing {
namespace {

// One map to read, the state expected from it and whether the place counts as deleted.
struct CasoDeLectura {
  const char* nombre;
  Json mapa;
  std::optional<TaskWorkflow> estado;  // none: no place at all
  bool eliminada = false;
};

class LecturaDeUbicacion : public ::testing::TestWithParam<CasoDeLectura> {};

TEST_P(LecturaDeUbicacion, DesdeElMapa) {
  const CasoDeLectura& caso = GetParam();
  const auto ubicacion = UbicacionDeTarea::fromJson(&caso.mapa);
  // Both sides must agree on whether there is a place. When neither has one the case ends here,
  // since the checks below dereference both optionals.
  ASSERT_EQ(ubicacion.has_value(), caso.estado.has_value());
  if (!ubicacion) return;
  EXPECT_EQ(ubicacion->estado, *caso.estado);
  EXPECT_EQ(ubicacion->eliminada, caso.eliminada);
}

const Json kColumna{{"id", "L1"}, {"nombre", "Diseño"}};

// Takes the map by value, so the caller's stays as it was, and adds the column without which no
// place is read. The calls with three arguments further down go to another function.
Json con(Json mapa) {
  mapa["columna"] = kColumna;
  return mapa;
}

// A place needs a "columna" that is itself a map; a bare id such as "L1" is not enough.
// "workflowState" wins over "estado", and a missing or unknown state reads as active. A task
// counts as deleted only when it is both closed and resolved as "deleted", under the Spanish or
// the English keys. In the last case "closed" closes it in spite of "cerrada": false, and
// "resolucion" is enough although "resolution" says "done".
INSTANTIATE_TEST_SUITE_P(
    Mapas, LecturaDeUbicacion,
    ::testing::Values(
        CasoDeLectura{"sinColumna", Json{{"workflowState", "completed"}}, std::nullopt},
        CasoDeLectura{"columnaQueNoEsMapa", Json{{"workflowState", "active"}, {"columna", "L1"}}, std::nullopt},
        CasoDeLectura{"nulo", Json(), std::nullopt},
        CasoDeLectura{"ganaWorkflowState", con({{"workflowState", "completed"}, {"estado", "pending"}}),
                      TaskWorkflow::completed},
        CasoDeLectura{"estadoSinWorkflowState", con({{"estado", "pending"}}), TaskWorkflow::pending},
        CasoDeLectura{"sinEstadoEsActiva", con(Json::object()), TaskWorkflow::active},
        CasoDeLectura{"estadoDesconocidoEsActiva", con({{"workflowState", "archivada"}}), TaskWorkflow::active},
        CasoDeLectura{"cerradaYBorrada", con({{"closed", true}, {"resolution", "deleted"}}), TaskWorkflow::active,
                      true},
        CasoDeLectura{"cerradaYHecha", con({{"cerrada", true}, {"resolucion", "done"}}), TaskWorkflow::active},
        CasoDeLectura{"borradaSinCerrar", con({{"resolution", "deleted"}}), TaskWorkflow::active},
        CasoDeLectura{"cualquieraDeLasDosLaCierra",
                      con({{"cerrada", false}, {"closed", true}, {"resolucion", "deleted"}, {"resolution", "done"}}),
                      TaskWorkflow::active, true}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The line is expected twice, without and with the name of the board, because the two can differ
// in whether there is a line at all.
struct CasoDeTexto {
  const char* nombre;
  UbicacionDeTarea ubicacion;
  std::string descripcion;
  std::optional<std::string> linea, lineaConTablero;
};

class TextosDeUbicacion : public ::testing::TestWithParam<CasoDeTexto> {};

TEST_P(TextosDeUbicacion, DescripcionYLineas) {
  const CasoDeTexto& caso = GetParam();
  EXPECT_EQ(caso.ubicacion.descripcion(), caso.descripcion);
  EXPECT_EQ(caso.ubicacion.linea(false), caso.linea);
  EXPECT_EQ(caso.ubicacion.linea(true), caso.lineaConTablero);
}

// The id is fixed at "c" because none of these texts shows it.
ColumnaDeTarea columna(std::string nombre, TaskWorkflow estado, bool base = false,
                       std::optional<std::string> tablero = std::nullopt) {
  return ColumnaDeTarea{"c", std::move(nombre), estado, base, std::move(tablero)};
}

// A column named like its state is not repeated, and the comparison ignores case and outer spaces:
// "activa " under Activa gives "Activa, Ventas", and its line is left with the board alone, or
// with nothing when the board is not asked for. A deleted task says only "Eliminada" and has no
// line, even with a column and a board.
INSTANTIATE_TEST_SUITE_P(
    Ubicaciones, TextosDeUbicacion,
    ::testing::Values(
        CasoDeTexto{"enUnaColumna",
                    {TaskWorkflow::active, columna("Diseño", TaskWorkflow::active), false},
                    "Activa, columna Diseño",
                    "Diseño",
                    "Diseño"},
        CasoDeTexto{"conElTablero",
                    {TaskWorkflow::active, columna("Diseño", TaskWorkflow::active, false, "Marketing"), false},
                    "Activa, columna Diseño, Marketing",
                    "Diseño",
                    "Diseño · Marketing"},
        CasoDeTexto{"enLaBase",
                    {TaskWorkflow::pending, columna("Pendiente", TaskWorkflow::pending, true), false},
                    "Pendiente",
                    std::nullopt,
                    std::nullopt},
        CasoDeTexto{"nombradaComoSuEstado",
                    {TaskWorkflow::active, columna("activa ", TaskWorkflow::active, false, "Ventas"), false},
                    "Activa, Ventas",
                    std::nullopt,
                    "Ventas"},
        CasoDeTexto{"sinColumna", {TaskWorkflow::completed, std::nullopt, false}, "Realizada", std::nullopt,
                    std::nullopt},
        CasoDeTexto{"eliminada",
                    {TaskWorkflow::active, columna("Diseño", TaskWorkflow::active, false, "Marketing"), true},
                    "Eliminada",
                    std::nullopt,
                    std::nullopt}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The active group "g": active holds L1 "Diseño" and its base, pending its
// base and P1 "Ideas".
class UbicacionEnElGrupo : public TareasFixture {
 protected:
  // Runs armar first, because the controller and the chat "g" changed below come from it. Tests
  // pass whether the board goes by state, and must call this before asking for a place.
  void armarTablero(bool porEstado) {
    armar();
    controller_->usaColumnasPorEstado = porEstado;
    Json& g = chat("g");
    g["labels"] = Json::array({{{"id", "L1"}, {"name", "Diseño"}, {"estado", "active"}, {"position", 0}},
                               {{"id", "P1"}, {"name", "Ideas"}, {"estado", "pending"}, {"position", 1}}});
    // The order places P1 after the pending base and L1 before the active one, so each state holds
    // its base and one more column.
    g["boardColumnOrder"] =
        Json::array({"status:pending", "label:P1", "label:L1", "status:active", "status:completed"});
  }
};

TEST_F(UbicacionEnElGrupo, ElTableroClasicoNoUbica) {
  armarTablero(false);
  // The task does carry the label of an existing column; it gets no place only because the board
  // is not by state.
  EXPECT_FALSE(ubicacionEnElGrupo(*controller_, con(tarea("a", "A", "active"), "labelId", "L1")).has_value());
}

TEST_F(UbicacionEnElGrupo, PorEstadoEnSuColumnaOEnLaBase) {
  armarTablero(true);
  struct Caso {
    const char* nombre;
    Json tarea;
    TaskWorkflow estado;
    std::string columna;
    std::optional<std::string> linea;
  };
  // A label counts only when its column exists and belongs to the task's own state. An active task
  // labelled "P1", a pending column, lands in "base:active", and the unknown "X9" leaves a pending
  // task in "base:pending". The state is thus always the task's and never the label's.
  for (const Caso& caso : std::vector<Caso>{
           {"enSuColumna", con(tarea("a", "A", "active"), "labelId", "L1"), TaskWorkflow::active, "L1", "Diseño"},
           {"sinColumna", tarea("b", "B", "pending"), TaskWorkflow::pending, "base:pending", std::nullopt},
           {"columnaDeOtroEstado", con(tarea("c", "C", "active"), "labelId", "P1"), TaskWorkflow::active,
            "base:active", std::nullopt},
           {"columnaQueYaNoEsta", con(tarea("d", "D", "pending"), "labelId", "X9"), TaskWorkflow::pending,
            "base:pending", std::nullopt},
       }) {
    const auto ubicacion = ubicacionEnElGrupo(*controller_, caso.tarea);
    ASSERT_TRUE(ubicacion.has_value()) << caso.nombre;
    EXPECT_EQ(ubicacion->estado, caso.estado) << caso.nombre;
    ASSERT_TRUE(ubicacion->columna.has_value()) << caso.nombre;
    EXPECT_EQ(ubicacion->columna->id, caso.columna) << caso.nombre;
    // A place worked out from the active group names no board, so even linea(true) below gives
    // just the column, or nothing for a base.
    EXPECT_EQ(ubicacion->columna->tableroNombre, std::nullopt) << caso.nombre;
    EXPECT_FALSE(ubicacion->eliminada) << caso.nombre;
    EXPECT_EQ(ubicacion->linea(true), caso.linea) << caso.nombre;
  }
}

}  // namespace
}  // namespace zavilo::testing
