// The desktop's classic "Mi tablero" on the fake server of an account
// without columns by state: the three states, then the own columns; a task
// dragged to another state or own column reaches the server, a drop that
// would change nothing is refused while it hovers; and own columns made,
// renamed, recoloured and deleted from the header and their menu.

#include <gtest/gtest.h>

#include <gtkmm/entry.h>

#include "features/resumen/domain/reglas_de_mi_tablero.h"
#include "features/resumen/presentation/widgets/columnas_propias.h"
#include "features/resumen/presentation/widgets/mi_tablero_de_escritorio.h"
#include "features/resumen/presentation/widgets/mi_tablero_segun_vista.h"
#include "widgets/resumen/resumen_en_pantalla.h"
#include "widgets/tableros/arrastre_de_prueba.h"

namespace zavilo::testing {
namespace {

// Drives the classic desktop board with simulated pointer drags, menu choices and prompts, then
// checks the result at up to three ends: the requests the fake server logged, the overview's model
// and the widget tree. The fixture mounts the board once for each test; libre() supplies a task in
// a known starting place, arrastrar() drags it, and pedidos() counts what was sent. Effects arrive
// while the main loop runs, so most checks wait for a condition instead of reading it once.
// Request counts include what the setup itself sent, which is why tests that follow placements
// compare against a baseline.
class MiTableroEscritorioTest : public ResumenEnPantalla, public ::testing::Test {
 protected:
  MiTableroEscritorioTest() : ResumenEnPantalla(1400, 900) {
    // Set before the overview loads, so that the board is built from an account without columns by
    // state.
    server.setColumnasPorEstado(false);
    resumenCargado();
    EntradasDelResumen entradas;
    // Only the state is kept; the optional destination is ignored because no test here looks at
    // it.
    entradas.onNewTask = [this](TaskWorkflow estado, std::optional<DestinoDeNuevaTarea>) { nuevaEn_ = estado; };
    vista_ = Gtk::make_managed<MiTableroSegunVista>(resumen(), std::move(entradas),
                                                    MiTableroSegunVista::Opciones{true, nullptr});
    (void)navegador().push(*vista_);
    // A constructor cannot use the fatal ASSERT macros, so a board that fails to show is recorded
    // here and the test body still runs.
    EXPECT_TRUE(esperarVisible(*vista_));
    dejarDibujar();
  }

  // Searches inside the board only. Prompts, menus and confirmations are looked up from
  // navegador() instead.
  Gtk::Widget* en(const std::string& nombre) { return buscar(*vista_, nombre); }
  // Null both when nothing has that name and when the widget found is of another type.
  ColumnaResaltable* columna(const std::string& nombre) { return dynamic_cast<ColumnaResaltable*>(en(nombre)); }

  // An open task of the user's, taken out of its own column when it sat in
  // one, once the board shows it in its state's column.
  MobileTask libre() {
    for (const MobileTask& tarea : resumen().tasks()) {
      // Completed tasks are passed over so that a state is always left to move on to, which the
      // drag between states relies on.
      if (!resumen().canMove(tarea) || tarea.workflowState == TaskWorkflow::completed) continue;
      if (resumen().columnaDe(tarea)) {
        // The placement is awaited to its end, so its request is already logged when a test takes
        // its baseline count.
        auto fuera = watch(resumen().ubicarTarea(tarea, std::nullopt));
        EXPECT_TRUE(pumpUntil([&] { return fuera->done; }));
      }
      const std::string suColumna = "task-column-" + std::string(wireCode(tarea.workflowState));
      EXPECT_TRUE(esperarHasta([&] { return en(suColumna) && buscar(*en(suColumna), "task-" + tarea.id); }));
      // Read again by id, since taking the task out of its column may have changed it after the
      // loop's copy was made.
      return *resumen().currentTask(tarea.id);
    }
    ADD_FAILURE() << "no task to move";
    return {};
  }
  void arrastrar(const std::string& pieza, const std::string& destino) {
    // GTK reports a size of 1 for a widget that has had no allocation yet, so a height above 1
    // means the card has a real place from which it can be dragged. A failed ASSERT leaves this
    // helper only, not the calling test.
    ASSERT_TRUE(esperarHasta([&] { return en(pieza) && en(destino) && en(pieza)->get_allocated_height() > 1; }))
        << pieza << " → " << destino;
    dejarDibujar();
    arrastrarAlCentro(*en(pieza), *en(destino));
  }
  // Counts exact matches of method and path since the server started, so a request for another
  // task or column is not included.
  int pedidos(const std::string& metodo, const std::string& ruta) {
    int cuantos = 0;
    for (const auto& pedido : server.requests())
      if (pedido.method == metodo && pedido.path == ruta) ++cuantos;
    return cuantos;
  }
  // Types `texto` in the board's text prompt and saves it.
  void responderPrompt(const std::string& texto) {
    Gtk::Widget* campo = nullptr;
    // The predicate stores the widget as it tests for it, so the entry used below is the one that
    // ended the wait.
    ASSERT_TRUE(esperarHasta([&] { return (campo = buscar(navegador(), "texto-de-tablero")) != nullptr; }));
    static_cast<Gtk::Entry*>(campo)->set_text(texto);
    ASSERT_TRUE(pulsarCuandoEste([&] { return buscar(navegador(), "guardar"); }));
  }

  MiTableroSegunVista* vista_ = nullptr;
  // Stays empty until the board asks for a new task, so a callback that never ran cannot compare
  // equal to a state.
  std::optional<TaskWorkflow> nuevaEn_;
};

TEST_F(MiTableroEscritorioTest, ShowsTheStatesThenTheOwnColumnsEquallyWide) {
  ASSERT_NE(en("mi-tablero-escritorio"), nullptr);
  const auto propias = resumen().columnas().value_or(std::vector<ColumnaPropia>{});
  ASSERT_FALSE(propias.empty()) << "the server keeps own columns";
  // The expected order from left to right: the three states, then the own columns in the order the
  // model gives them.
  std::vector<std::string> claves{"task-column-pending", "task-column-active", "task-column-completed"};
  for (const ColumnaPropia& propia : propias) claves.push_back("columna-resaltable-propia-" + propia.id);
  // Starts below zero so that a first column standing at x = 0 still counts as further right.
  int xAnterior = -1;
  const int ancho = en(claves.front())->get_allocated_width();
  EXPECT_GE(ancho, 240);
  for (const std::string& clave : claves) {
    Gtk::Widget* c = en(clave);
    ASSERT_NE(c, nullptr) << clave;
    int x = 0, y = 0;
    // Positions are taken relative to the board, because columns may sit in different parents and
    // their own coordinates could not be compared.
    c->translate_coordinates(*vista_, 0, 0, x, y);
    EXPECT_GT(x, xAnterior) << clave;
    xAnterior = x;
    EXPECT_EQ(c->get_allocated_width(), ancho) << clave;
  }
  ASSERT_NE(en("mi-columna-" + propias.front().id), nullptr);
  ASSERT_NE(en("mi-columna-menu-" + propias.front().id), nullptr);
}

TEST_F(MiTableroEscritorioTest, ATaskDraggedToAnotherStateReachesTheServer) {
  const MobileTask tarea = libre();
  // One step forward: pending goes to active, active goes to completed. libre() never returns a
  // completed task, so the destination always differs from the present state.
  const TaskWorkflow destino =
      tarea.workflowState == TaskWorkflow::pending ? TaskWorkflow::active : TaskWorkflow::completed;
  arrastrar("task-" + tarea.id, "task-column-" + std::string(wireCode(destino)));
  ASSERT_TRUE(esperarHasta([&] { return pedidos("PATCH", "/api/milestones/" + tarea.id) == 1; }));
  EXPECT_EQ(server.lastRequest("PATCH", "/api/milestones/" + tarea.id)->json.value("workflowState", ""),
            wireCode(destino));
  // The model is checked apart from the request, since sending the change does not prove that the
  // overview kept it.
  EXPECT_TRUE(esperarHasta([&] { return resumen().currentTask(tarea.id)->workflowState == destino; }));
  // The card now stands in its new column.
  EXPECT_TRUE(esperarHasta([&] {
    Gtk::Widget* c = en("task-column-" + std::string(wireCode(destino)));
    return c && buscar(*c, "task-" + tarea.id);
  }));
}

TEST_F(MiTableroEscritorioTest, ADropThatChangesNothingIsRefusedWhileItHovers) {
  const MobileTask tarea = libre();
  const std::string suColumna = "task-column-" + std::string(wireCode(tarea.workflowState));
  Gtk::Widget* carta = en("task-" + tarea.id);
  ColumnaResaltable* propia = columna(suColumna);
  ASSERT_TRUE(carta && propia);
  // Lifted and held over the middle of its own column: no frame.
  int ax = 0, ay = 0, bx = 0, by = 0;
  carta->translate_coordinates(*carta->get_toplevel(), 0, 0, ax, ay);
  propia->translate_coordinates(*propia->get_toplevel(), 0, 0, bx, by);
  // The card is grabbed at (30, 14), so the distance runs from that point to the column's centre.
  // With the card at x = 20 and a column at x = 10 that is 280 wide, the centre is 150 and dx is
  // 150 - 50 = 100; the pointer ends at 130 within the card, which is 150 in the window.
  const double dx = bx + propia->get_allocated_width() / 2.0 - (ax + 30);
  const double dy = by + propia->get_allocated_height() / 2.0 - (ay + 14);
  apretarEn(*carta, 30, 14);
  // Eight equal steps, the last of which (i = 8) lands exactly on the centre. The button stays
  // down, so the hover can be examined before the drop.
  for (int i = 1; i <= 8; ++i) moverEn(*carta, 30 + dx * i / 8, 14 + dy * i / 8);
  dejarDibujar();
  EXPECT_EQ(propia->resalte(), 0);
  // Counted before the release because libre() may already have sent a placement for this task;
  // only an increase would be the drop's doing.
  const int ubicaciones = pedidos("PUT", "/api/me/tablero/ubicaciones/" + tarea.id);
  soltarEn(*carta, 30 + dx, 14 + dy);
  dejarDibujar();
  // Zero is enough here, as nothing earlier in the test changes the task's state.
  EXPECT_EQ(pedidos("PATCH", "/api/milestones/" + tarea.id), 0);
  EXPECT_EQ(pedidos("PUT", "/api/me/tablero/ubicaciones/" + tarea.id), ubicaciones);
}

TEST_F(MiTableroEscritorioTest, ATaskMovesBetweenOwnColumnsAndOutToItsState) {
  const auto propias = *resumen().columnas();
  ASSERT_GE(propias.size(), 2u);
  const MobileTask tarea = libre();
  const std::string ruta = "/api/me/tablero/ubicaciones/" + tarea.id;
  // Taken after libre(), which may have sent one placement itself. If it did, this is 1 and the
  // two drags below must bring the count to 2 and then 3.
  const int antes = pedidos("PUT", ruta);
  arrastrar("task-" + tarea.id, "columna-resaltable-propia-" + propias[1].id);
  ASSERT_TRUE(esperarHasta([&] { return pedidos("PUT", ruta) == antes + 1; }));
  EXPECT_EQ(server.lastRequest("PUT", ruta)->json.value("columnaId", ""), propias[1].id);
  ASSERT_TRUE(esperarHasta([&] { return buscar(*en("mi-columna-" + propias[1].id), "task-" + tarea.id); }));
  // In an own column the card carries its state.
  EXPECT_NE(buscar(*en("mi-columna-" + propias[1].id), "chip-estado-" + std::string(wireCode(tarea.workflowState))),
            nullptr);
  // Back to the state it has: out of the own column, with no state change.
  arrastrar("task-" + tarea.id, "task-column-" + std::string(wireCode(tarea.workflowState)));
  ASSERT_TRUE(esperarHasta([&] { return pedidos("PUT", ruta) == antes + 2; }));
  // Leaving an own column is sent as an explicit null columnaId, not as a missing key or an empty
  // text.
  EXPECT_TRUE(server.lastRequest("PUT", ruta)->json["columnaId"].is_null());
  EXPECT_EQ(pedidos("PATCH", "/api/milestones/" + tarea.id), 0);
}

TEST_F(MiTableroEscritorioTest, EachStateColumnEndsInANewTaskOfThatState) {
  ASSERT_TRUE(pulsarCuandoEste([&] { return en("mi-tablero-add-completed"); }));
  // Read without waiting, so the callback has to run as part of the press.
  EXPECT_EQ(nuevaEn_, TaskWorkflow::completed);
}

TEST_F(MiTableroEscritorioTest, AnOwnColumnIsMadeWithTheNextColourThenRenamedRecolouredAndDeleted) {
  // Serves twice: as the size to grow from, and as the argument that picks the new column's
  // colour. With two columns present, the third must get colorDeColumnaNueva(2).
  const std::size_t antes = resumen().columnas()->size();
  spawn(crearColumna(*vista_, resumen()), "[prueba] ");
  // The spaces around the name must be gone from the request checked below.
  responderPrompt("  Esperando  ");
  ASSERT_TRUE(esperarHasta([&] { return resumen().columnas()->size() == antes + 1; }));
  const auto pedido = server.lastRequest("POST", "/api/me/tablero/columnas");
  ASSERT_TRUE(pedido);
  EXPECT_EQ(pedido->json.value("nombre", ""), "Esperando");
  EXPECT_EQ(pedido->json.value("color", ""), colorDeColumnaNueva(antes));
  // A new column is expected at the end of the list, and the later checks on back() depend on
  // that.
  const ColumnaPropia nueva = resumen().columnas()->back();
  ASSERT_TRUE(esperarHasta([&] { return en("mi-columna-menu-" + nueva.id) != nullptr; }));
  // Looked up on each use instead of keeping a pointer, because a change to the column may replace
  // its header and the menu with it.
  auto menu = [&] { return dynamic_cast<MenuColumnaPropia*>(en("mi-columna-menu-" + nueva.id)); };
  const std::string ruta = "/api/me/tablero/columnas/" + nueva.id;

  spawn(menu()->elegir("renombrar"), "[prueba] ");
  responderPrompt("Esperando respuesta");
  // Shown at once, then sent.
  ASSERT_TRUE(esperarHasta([&] { return resumen().columnas()->back().nombre == "Esperando respuesta"; }));
  ASSERT_TRUE(esperarHasta([&] {
    // Null until the first PATCH has been sent, hence the test before reading its body.
    const auto* pedido = server.lastRequest("PATCH", ruta);
    return pedido && pedido->json.value("nombre", "") == "Esperando respuesta";
  }));

  ASSERT_TRUE(esperarHasta([&] { return menu() != nullptr; }));
  spawn(menu()->elegir("color"), "[prueba] ");
  ASSERT_TRUE(pulsarCuandoEste([&] { return buscar(navegador(), "color-F74553"); }));
  ASSERT_TRUE(esperarHasta([&] { return resumen().columnas()->back().color == "#F74553"; }));
  ASSERT_TRUE(esperarHasta([&] {
    // Renaming and recolouring share this route, so the wait goes on until the latest request
    // carries the new colour and does not stop at the earlier rename.
    const auto* pedido = server.lastRequest("PATCH", ruta);
    return pedido && pedido->json.value("color", "") == "#F74553";
  }));

  ASSERT_TRUE(esperarHasta([&] { return menu() != nullptr; }));
  spawn(menu()->elegir("borrar"), "[prueba] ");
  ASSERT_TRUE(pulsarCuandoEste([&] { return buscar(navegador(), "confirmar-accion"); }));
  ASSERT_TRUE(esperarHasta([&] { return pedidos("DELETE", ruta) == 1; }));
  // The header must leave the board too; a logged DELETE alone would not show that.
  EXPECT_TRUE(esperarHasta([&] { return en("mi-columna-" + nueva.id) == nullptr; }));
}

TEST_F(MiTableroEscritorioTest, AnOwnColumnsMenuOpensFromItsButtonWithTheSideBySideWording) {
  const ColumnaPropia primera = resumen().columnas()->front();
  // Goes through the real button, unlike the tests that call elegir() on the menu directly.
  ASSERT_TRUE(pulsarCuandoEste([&] { return en("mi-columna-menu-" + primera.id); }));
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador(), "mi-columna-opcion-renombrar") != nullptr; }));
  EXPECT_NE(buscar(navegador(), "mi-columna-opcion-antes"), nullptr);
  EXPECT_NE(buscar(navegador(), "mi-columna-opcion-borrar"), nullptr);
}

TEST_F(MiTableroEscritorioTest, ABlankNameMakesNoColumn) {
  spawn(crearColumna(*vista_, resumen()), "[prueba] ");
  responderPrompt("   ");
  // Gives the board a chance to act on the answer, so that the absence of a request means
  // something.
  dejarDibujar();
  EXPECT_FALSE(server.lastRequest("POST", "/api/me/tablero/columnas"));
}

TEST_F(MiTableroEscritorioTest, ARefusedDeleteBringsTheColumnBackWithItsReason) {
  const ColumnaPropia primera = resumen().columnas()->front();
  // Registered before the deletion is confirmed, so that the DELETE meets the 409.
  server.addFault("DELETE", "/api/me/tablero/columnas/" + primera.id, fake::Fault::failWith(409, "Está ocupada"));
  auto* menu = dynamic_cast<MenuColumnaPropia*>(en("mi-columna-menu-" + primera.id));
  ASSERT_NE(menu, nullptr);
  spawn(menu->elegir("borrar"), "[prueba] ");
  ASSERT_TRUE(pulsarCuandoEste([&] { return buscar(navegador(), "confirmar-accion"); }));
  ASSERT_TRUE(esperarHasta([&] { return toast().find("No se eliminó la columna") != std::string::npos; })) << toast();
  // Waits for the header instead of reading it once, since the column may be absent until the
  // refusal has been handled.
  EXPECT_TRUE(esperarHasta([&] { return en("mi-columna-" + primera.id) != nullptr; }));
}

}  // namespace
}  // namespace zavilo::testing
