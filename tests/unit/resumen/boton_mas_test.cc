// The personal board's "+": the state and destination of a new task, the
// menu a tap asks for, and the menu's timeline stepped frame by frame at
// the times a test names.

#include <gtest/gtest.h>

#include "features/resumen/domain/boton_mas.h"

namespace zavilo {
namespace {

// One recorded call of the new-task action, so a test can see whether, when and with what it ran.
struct Pedido {
  TaskWorkflow estado;
  std::optional<DestinoDeNuevaTarea> destino;
};

TEST(BotonMas, ElEstadoDeUnaTareaNueva) {
  // The visible state counts only when one of the two flags is set; otherwise the task starts as
  // pending. A visible completed column gives pending as well, so a new task is not born finished.
  struct Caso {
    bool porEstado, vistaTablero;
    TaskWorkflow visible, esperado;
  } casos[] = {
      {true, false, TaskWorkflow::active, TaskWorkflow::active},
      {true, false, TaskWorkflow::completed, TaskWorkflow::pending},
      {true, false, TaskWorkflow::pending, TaskWorkflow::pending},
      {false, true, TaskWorkflow::active, TaskWorkflow::active},
      {false, false, TaskWorkflow::active, TaskWorkflow::pending},  // the list view
  };
  for (const Caso& c : casos)
    EXPECT_EQ(estadoDeNuevaTarea(c.porEstado, c.vistaTablero, c.visible), c.esperado)
        << c.porEstado << c.vistaTablero << wireCode(c.visible);
}

TEST(BotonMas, SinGruposNoHayMenuYLaTareaEsPersonal) {
  std::vector<Pedido> pedidos;
  AccionNuevaTarea accion = [&](TaskWorkflow e, std::optional<DestinoDeNuevaTarea> d) { pedidos.push_back({e, d}); };
  // With no groups there is nothing to choose, so the action runs inside this very call and no
  // menu comes back.
  EXPECT_FALSE(menuDeMiTablero(false, TaskWorkflow::active, accion).has_value());
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].estado, TaskWorkflow::active);
  EXPECT_EQ(pedidos[0].destino, DestinoDeNuevaTarea::personal);
}

TEST(BotonMas, ConGruposElMenuDiceDondeNaceYElige) {
  std::vector<Pedido> pedidos;
  AccionNuevaTarea accion = [&](TaskWorkflow e, std::optional<DestinoDeNuevaTarea> d) { pedidos.push_back({e, d}); };
  auto activa = menuDeMiTablero(true, TaskWorkflow::active, accion);
  ASSERT_TRUE(activa.has_value());
  EXPECT_TRUE(pedidos.empty()) << "the menu opens first";
  EXPECT_EQ(activa->rotulo, "Nace en Activa");
  ASSERT_EQ(activa->opciones.size(), 2u);
  EXPECT_EQ(activa->opciones[0].clave, "mi-tablero-crear-personal");
  EXPECT_EQ(activa->opciones[0].titulo, "Tarea personal");
  EXPECT_EQ(activa->opciones[0].subtitulo, "Solo para vos, en Mi tablero");
  EXPECT_EQ(activa->opciones[1].clave, "mi-tablero-crear-grupo");
  EXPECT_EQ(activa->opciones[1].titulo, "Tarea para un grupo");
  EXPECT_EQ(activa->opciones[1].subtitulo, "Elegís el grupo y quién se encarga");
  // Choosing runs the action with the state given when the menu was built, so the caller does not
  // pass it again.
  activa->elegir(DestinoDeNuevaTarea::grupo);
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].estado, TaskWorkflow::active);
  EXPECT_EQ(pedidos[0].destino, DestinoDeNuevaTarea::grupo);

  // Pending has no heading; only a different starting state is announced.
  EXPECT_EQ(menuDeMiTablero(true, TaskWorkflow::pending, accion)->rotulo, std::nullopt);
}

TEST(BotonMas, CadaElementoTieneSuTramo) {
  // Times within the 300 ms opening. Each element lasts 200 ms and starts 50 ms after the one
  // before, but the delay stops growing at 100 ms, so element 5 shares the span of element 2 and
  // still ends on time.
  struct Caso {
    int i;
    double inicioMs, finMs;
  } casos[] = {{0, 0, 200}, {1, 50, 250}, {2, 100, 300}, {5, 100, 300}};
  for (const Caso& c : casos) {
    const TramoDeElemento tramo = tramoDeElemento(c.i);
    EXPECT_NEAR(tramo.inicio * 300, c.inicioMs, 1e-9) << c.i;
    EXPECT_NEAR(tramo.fin * 300, c.finMs, 1e-9) << c.i;
  }
}

TEST(BotonMas, ElMenuAbreEnTrescientosYCierraDesdeLoMasLejano) {
  MenuDelBoton menu;
  menu.abrir(3, true);
  EXPECT_EQ(menu.estado(), MenuDelBoton::Estado::abriendo);
  // Frames carry absolute times. The first one only fixes the start, so nothing has moved yet and
  // 1075 below means 75 ms into the run.
  menu.avanzar(1000);  // the first frame starts the run
  EXPECT_DOUBLE_EQ(menu.giro(), 0);
  EXPECT_DOUBLE_EQ(menu.velo(), 0);
  menu.avanzar(1075);
  EXPECT_GT(menu.opacidad(0), 0);
  EXPECT_GT(menu.opacidad(1), 0);
  EXPECT_DOUBLE_EQ(menu.opacidad(2), 0) << "the third element starts at 100 ms";
  menu.avanzar(1180);
  EXPECT_GT(menu.giro(), 1) << "the turn overshoots";
  EXPECT_DOUBLE_EQ(menu.velo(), 1) << "the veil is done at 60 %";
  menu.avanzar(1300);
  EXPECT_EQ(menu.estado(), MenuDelBoton::Estado::abierto);
  EXPECT_TRUE(menu.haciaAbierto());
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(menu.movimiento(i), 1);
    EXPECT_DOUBLE_EQ(menu.opacidad(i), 1);
  }

  // False means not closed yet. The same holds for avanzar, which answers true once, on the frame
  // that completes the closing.
  EXPECT_FALSE(menu.cerrar(true));
  EXPECT_EQ(menu.estado(), MenuDelBoton::Estado::cerrando);
  EXPECT_FALSE(menu.haciaAbierto());
  EXPECT_FALSE(menu.avanzar(2000));
  // Closing takes 180 ms, so 125 ms leaves about 0.31 of the timeline, or 92 ms of the opening.
  // That is before element 2 starts at 100 ms, while element 0 is still partly visible.
  EXPECT_FALSE(menu.avanzar(2125));  // two thirds of the way back
  EXPECT_DOUBLE_EQ(menu.opacidad(2), 0) << "the farthest leaves first";
  EXPECT_GT(menu.opacidad(0), 0);
  EXPECT_FALSE(menu.avanzar(2179));
  EXPECT_TRUE(menu.avanzar(2180));
  EXPECT_EQ(menu.estado(), MenuDelBoton::Estado::cerrado);
  EXPECT_DOUBLE_EQ(menu.giro(), 0);
}

TEST(BotonMas, TocarloMientrasCierraLoVuelveAAbrir) {
  MenuDelBoton menu;
  menu.abrir(2, true);
  menu.avanzar(0);
  menu.avanzar(300);
  menu.cerrar(true);
  menu.avanzar(400);
  // 90 of the 180 ms have passed since the frame at 400.
  menu.avanzar(490);  // half closed
  const double medio = menu.velo();
  EXPECT_GT(medio, 0);
  // Opening again continues from where the closing stood instead of from zero, so only 150 of the
  // 300 ms remain: from 500 to 650.
  menu.abrir(2, true);
  EXPECT_EQ(menu.estado(), MenuDelBoton::Estado::abriendo);
  EXPECT_FALSE(menu.avanzar(500));
  EXPECT_FALSE(menu.avanzar(650));  // the other half of 300 ms
  EXPECT_EQ(menu.estado(), MenuDelBoton::Estado::abierto);
}

TEST(BotonMas, SinAnimacionesTodoSaltaASuFin) {
  MenuDelBoton menu;
  // False turns animation off: the menu is open without a single frame, and cerrar can answer true
  // at once.
  menu.abrir(2, false);
  EXPECT_EQ(menu.estado(), MenuDelBoton::Estado::abierto);
  EXPECT_DOUBLE_EQ(menu.velo(), 1);
  EXPECT_TRUE(menu.cerrar(false));
  EXPECT_EQ(menu.estado(), MenuDelBoton::Estado::cerrado);

  EntradaDelBoton entrada;
  entrada.empezar(false);
  EXPECT_DOUBLE_EQ(entrada.escala(), 1);
  EXPECT_DOUBLE_EQ(entrada.opacidad(), 1);
}

TEST(BotonMas, LaEntradaCreceDesdeSeisDecimos) {
  EntradaDelBoton entrada;
  entrada.empezar(true);
  // Here true means that the entrance is still running, the reverse of what the menu's avanzar
  // reports.
  EXPECT_TRUE(entrada.avanzar(5000));
  EXPECT_DOUBLE_EQ(entrada.escala(), 0.6);
  EXPECT_DOUBLE_EQ(entrada.opacidad(), 0);
  // The entrance lasts 240 ms, and 144 / 240 = 0.6. The opacity is done by then, while the scale
  // goes on until 5240.
  EXPECT_TRUE(entrada.avanzar(5144));  // 60 %: fully opaque
  EXPECT_DOUBLE_EQ(entrada.opacidad(), 1);
  EXPECT_FALSE(entrada.avanzar(5240));
  EXPECT_DOUBLE_EQ(entrada.escala(), 1);
}

}  // namespace
}  // namespace zavilo
