// The rules of the per-state board without a display: the options of a
// column's menu and when each is enabled, the texts of passing and deleting,
// the entry notice, the column width, and the reorder of a state's columns
// (the slot under the piece at the row's edges, the order shown meanwhile and
// the pending order only its own save may drop).

#include <gtest/gtest.h>

#include "features/tableros/domain/reglas_de_columnas.h"
#include "features/tableros/domain/tablero_de_estados.h"

namespace zavilo::testing {
namespace {

ColumnaDeEstado columna(std::string id, std::string nombre, TaskWorkflow estado) {
  return ColumnaDeEstado{.id = std::move(id), .nombre = std::move(nombre), .estado = estado};
}

// Pending: its base alone; active: "Diseño", the base, "En revisión";
// completed: "Archivada" alone, without a base.
TableroPorEstado tablero() {
  return TableroPorEstado(ColumnasPorEstado{
      {TaskWorkflow::pending, {}},
      {TaskWorkflow::active,
       {columna("L1", "Diseño", TaskWorkflow::active),
        ColumnaDeEstado{.id = "base:active", .nombre = "Activa", .estado = TaskWorkflow::active, .base = true},
        columna("L2", "En revisión", TaskWorkflow::active)}},
      {TaskWorkflow::completed, {columna("C1", "Archivada", TaskWorkflow::completed)}}});
}

// The enabled entries of a column's menu, by member name.
std::vector<std::string> habilitadas(const std::string& id) {
  const TableroPorEstado t = tablero();
  std::vector<std::string> nombres;
  for (const EntradaDeColumna& e : opcionesDeColumna(t, *t.columna(id)))
    if (e.accion && e.habilitada) nombres.emplace_back(nombreDeAccion(*e.accion));
  return nombres;
}

struct CasoDeMenu {
  const char* nombre;
  const char* columna;
  std::vector<std::string> habilitadas;
};

class MenuDeColumna : public ::testing::TestWithParam<CasoDeMenu> {};

TEST_P(MenuDeColumna, EntradasHabilitadas) { EXPECT_EQ(habilitadas(GetParam().columna), GetParam().habilitadas); }

INSTANTIATE_TEST_SUITE_P(
    Columnas, MenuDeColumna,
    ::testing::Values(
        CasoDeMenu{"primeraDeSuEstado", "L1", {"renombrar", "derecha", "pasarPendiente", "pasarRealizada", "borrar"}},
        CasoDeMenu{"ultimaDeSuEstado", "L2", {"renombrar", "izquierda", "pasarPendiente", "pasarRealizada", "borrar"}},
        CasoDeMenu{"baseEnElMedio", "base:active", {"izquierda", "derecha"}},
        CasoDeMenu{"baseSola", "base:pending", {}},
        CasoDeMenu{"solaSinBase", "C1", {"renombrar", "pasarPendiente", "pasarActiva", "borrar"}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(MenuDeColumna, OrdenDivisoresYMotivoDeLaBase) {
  const TableroPorEstado t = tablero();
  const std::vector<EntradaDeColumna> base = opcionesDeColumna(t, *t.columna("base:active"));
  std::vector<std::string> textos;
  for (const EntradaDeColumna& e : base) textos.push_back(e.divisor ? "-" : e.texto);
  EXPECT_EQ(textos, (std::vector<std::string>{
                        "Renombrar", "Mover a la izquierda", "Mover a la derecha", "-", "Pasar a Pendiente",
                        "Pasar a Realizada", "-", "Borrar",
                        "Es la columna de base de Activa: no se renombra, no se borra y no se pasa a otro estado. "
                        "Cada estado tiene siempre al menos una."}));
  EXPECT_FALSE(base.back().habilitada);
  EXPECT_FALSE(base.back().accion);
  EXPECT_TRUE(base[7].destructiva);
  EXPECT_FALSE(motivoColumnaFija(*t.columna("L1")));
}

TEST(AvisoDeEntrada, MoverLaEntradaALaDerechaAnunciaLaSegunda) {
  const TableroPorEstado t = tablero();
  const auto orden = ordenTrasMover(t, *t.columna("L1"), +1);
  EXPECT_EQ(orden, (std::vector<std::string>{"base:active", "L1", "L2"}));
  const auto nueva = nuevaEntrada(t, TaskWorkflow::active, orden);
  ASSERT_TRUE(nueva);
  EXPECT_EQ(textoDeNuevaEntrada(*nueva, TaskWorkflow::active), "«Activa» es ahora la entrada de Activa");
  // The third one moving left leaves the entry as it is; a move past the
  // end changes nothing.
  EXPECT_FALSE(nuevaEntrada(t, TaskWorkflow::active, ordenTrasMover(t, *t.columna("L2"), -1)));
  EXPECT_EQ(ordenTrasMover(t, *t.columna("L2"), +1), (std::vector<std::string>{"L1", "base:active", "L2"}));
  EXPECT_FALSE(nuevaEntrada(t, TaskWorkflow::active, {}));
}

TEST(PasoDeColumna, TextosSegunSusTareas) {
  const ColumnaDeEstado c = columna("L2", "En revisión", TaskWorkflow::active);
  const TextosDePaso ninguna = textosDePaso(c, TaskWorkflow::completed, 0);
  EXPECT_EQ(ninguna.titulo, "¿Pasar «En revisión» a Realizada?");
  EXPECT_EQ(ninguna.hecho, "«En revisión» pasó a Realizada");
  EXPECT_FALSE(ninguna.detalle);
  const TextosDePaso una = textosDePaso(c, TaskWorkflow::completed, 1);
  EXPECT_EQ(una.cuerpo, "Su tarea pasa a Realizada para todos.");
  EXPECT_EQ(una.detalle, "Su tarea quedó Realizada.");
  const TextosDePaso tres = textosDePaso(c, TaskWorkflow::pending, 3);
  EXPECT_EQ(tres.cuerpo, "Sus 3 tareas pasan a Pendiente para todos.");
  EXPECT_EQ(tres.detalle, "Sus 3 tareas quedaron Pendiente.");
  EXPECT_EQ(tres.confirmar, "Pasar a Pendiente");
}

TEST(BorradoDeColumna, DestinoPropuestoYElegido) {
  const TableroPorEstado t = tablero();
  // Deleting the entry proposes the second column, which a confirmation
  // sends as no destination at all.
  const auto propuesto = destinoPropuesto(t, *t.columna("L1"));
  ASSERT_TRUE(propuesto);
  EXPECT_EQ(propuesto->id, "base:active");
  EXPECT_EQ(destinoAlBorrar(propuesto, std::string("base:active")), std::nullopt);
  EXPECT_EQ(destinoAlBorrar(propuesto, std::string("C1")), "C1");
  EXPECT_EQ(avisoDeOtroEstado(t, *t.columna("L1"), std::string("C1")),
            "Esas tareas pasan a Realizada para todos.");
  EXPECT_FALSE(avisoDeOtroEstado(t, *t.columna("L1"), std::string("L2")));
  EXPECT_EQ(preguntaDeBorrado(0), "No tiene tareas.");
  EXPECT_EQ(preguntaDeBorrado(1), "Tiene 1 tarea. ¿A qué columna va?");
  EXPECT_EQ(preguntaDeBorrado(4), "Tiene 4 tareas. ¿A qué columna van?");
}

TEST(TableroDeEstados, EstadosSolosAnchosYNombres) {
  const TableroPorEstado t = tablero();
  EXPECT_TRUE(estadoSolo(t, TaskWorkflow::pending));
  EXPECT_FALSE(estadoSolo(t, TaskWorkflow::active));
  EXPECT_FALSE(estadoSolo(t, TaskWorkflow::completed));  // one column, of another name
  EXPECT_EQ(anchoDeColumnaPorEstado(false, 1200, 16, 5), 236);
  EXPECT_EQ(anchoDeColumnaPorEstado(true, 1200, 16, 5), 224);
  EXPECT_EQ(anchoDeColumnaPorEstado(true, 1200, 16, 9), 160);
  EXPECT_EQ(anchoDeColumnaPorEstado(true, 1200, 16, 0), 160);
  EXPECT_EQ(nombreAccesibleDeEstado(TaskWorkflow::active, 1, 3), "Activa, 1 tarea, 3 columnas");
  EXPECT_EQ(nombreAccesibleDeEstado(TaskWorkflow::pending, 2, 1), "Pendiente, 2 tareas, 1 columna");
  EXPECT_EQ(nombreAccesibleDeColumna(*t.columna("L1"), 1, true), "Diseño, Activa, 1 tarea, entrada");
}

// The row of a state starts at 100 and holds three columns 236 wide with
// gaps of 8: 724 wide.
struct CasoDeRanura {
  const char* nombre;
  double puntero;  // grabbed 20 px into the column
  double borde;
  int ranura;
  bool fuera;
};

class RanuraDePieza : public ::testing::TestWithParam<CasoDeRanura> {};

TEST_P(RanuraDePieza, EnLaFila) {
  const LugarDePieza lugar = lugarDePieza(100, 724, 236, GetParam().puntero, 20, 3);
  EXPECT_DOUBLE_EQ(lugar.bordeIzquierdo, GetParam().borde);
  EXPECT_EQ(lugar.ranura, GetParam().ranura);
  EXPECT_EQ(lugar.fuera, GetParam().fuera);
}

INSTANTIATE_TEST_SUITE_P(
    Bordes, RanuraDePieza,
    ::testing::Values(
        CasoDeRanura{"enSuLugar", 120, 100, 0, false},
        // Its centre past the middle of the gap to the second slot.
        CasoDeRanura{"segunda", 120 + 122, 222, 1, false},
        CasoDeRanura{"ultima", 120 + 488, 588, 2, false},
        // Past the last column: the last slot; more than 16 px out, the note.
        CasoDeRanura{"pasadaLaUltima", 120 + 640, 100 + 724 - 0.65 * 236, 2, true},
        CasoDeRanura{"justoAlBorde", 20 + 100 + 724 + 16 - 118, 100 + 724 - 0.65 * 236, 2, false},
        // Before the first column: kept within 35 % of its width.
        CasoDeRanura{"antesDeLaPrimera", 20, 100 - 0.35 * 236, 0, false},
        CasoDeRanura{"muyAntes", -200, 100 - 0.35 * 236, 0, true}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(OrdenDeArrastre, ElOrdenMostradoSigueAlPendienteYAlArrastre) {
  const TableroPorEstado t = tablero();
  OrdenesPendientes pendientes;
  auto ids = [&](std::optional<ArrastreDeColumna> arrastre) {
    std::vector<std::string> out;
    for (const ColumnaDeEstado& c : ordenMostrado(t, TaskWorkflow::active, pendientes, arrastre)) out.push_back(c.id);
    return out;
  };
  EXPECT_EQ(ids(std::nullopt), (std::vector<std::string>{"L1", "base:active", "L2"}));
  EXPECT_EQ(ids(ArrastreDeColumna{.columnaId = "L1", .estado = TaskWorkflow::active, .desde = 0, .hasta = 9}),
            (std::vector<std::string>{"base:active", "L2", "L1"}));
  pendientes.poner(TaskWorkflow::active, {"L2", "L1", "base:active"});
  EXPECT_EQ(ids(std::nullopt), (std::vector<std::string>{"L2", "L1", "base:active"}));
  // A pending order that no longer names the state's columns is not used.
  pendientes.poner(TaskWorkflow::active, {"L2", "L1"});
  EXPECT_EQ(ids(std::nullopt), (std::vector<std::string>{"L1", "base:active", "L2"}));
}

TEST(OrdenDeArrastre, ElGuardadoViejoNoSueltaElOrdenNuevo) {
  OrdenesPendientes pendientes;
  const auto primero = pendientes.poner(TaskWorkflow::active, {"a", "b"});
  // A second drag saves an equal order before the first one's answer.
  const auto segundo = pendientes.poner(TaskWorkflow::active, {"a", "b"});
  EXPECT_FALSE(pendientes.soltarSiSigue(TaskWorkflow::active, primero));
  ASSERT_NE(pendientes.de(TaskWorkflow::active), nullptr);
  EXPECT_TRUE(pendientes.soltarSiSigue(TaskWorkflow::active, segundo));
  EXPECT_EQ(pendientes.de(TaskWorkflow::active), nullptr);
}

}  // namespace
}  // namespace zavilo::testing
