// "Mi tablero" by state on a wide screen against the fake server: a card
// dragged to another state's column changes the task for everyone and comes
// back with "Deshacer", one dragged inside its state moves quietly, a drop on
// its own column sends nothing, a refusal puts it back with its notice, the
// card's "Mover a…" sheet with a new column made from it, and a new task
// from a Realizada column.

#include <gtkmm/entry.h>

#include "features/resumen/presentation/widgets/mi_tablero_por_estado.h"
#include "widgets/resumen/resumen_en_pantalla.h"
#include "widgets/tableros/arrastre_de_prueba.h"

namespace zavilo::testing {
namespace {

// Exercises the wide board by state through drags, the card's sheet and the new-task buttons, and
// compares three views of each move: the placement requests sent to this path plus the task's id,
// the column whose widgets hold the card, and the task's state in the model. The fixture only
// loads the overview; each test mounts the board itself, since the options differ. movible() then
// yields a task with its starting column, which is what an undo or a refusal must restore. A
// change of state travels as a placement in a column of that state, so the tests look for a PUT
// and not for a separate state request.
constexpr const char* kUbicaciones = "/api/me/tablero/ubicaciones/";

class MiTableroPorEstadoTest : public ResumenEnPantalla, public ::testing::Test {
 protected:
  MiTableroPorEstadoTest() : ResumenEnPantalla(1600, 800) {
    resumenCargado();
    // The helpers and tests dereference this optional without checking it again, so an account
    // without columns by state is reported here first.
    EXPECT_TRUE(resumen().tableroPorEstado().has_value());
  }

  // May be called again within a test: the new board replaces the whole navigator content, and
  // vista_ then points to the new one.
  void montar(bool conNuevaTarea) {
    MiTableroPorEstadoEscritorio::Opciones opciones;
    opciones.onOpen = [this](const MobileTask& tarea) { abierta_ = tarea.id; };
    // Without this callback the board offers no new-task buttons, so leaving it unset is itself a
    // tested case.
    if (conNuevaTarea) opciones.onNewTask = [this](TaskWorkflow estado) { nuevaEn_ = estado; };
    vista_ = Gtk::make_managed<MiTableroPorEstadoEscritorio>(resumen(), std::move(opciones));
    navegador().reemplazarTodo(*vista_);
    EXPECT_TRUE(esperarVisible(*vista_));
  }

  // A task the user may move and the column it shows in.
  std::pair<MobileTask, ColumnaDeEstado> movible(TaskWorkflow estado) {
    // Goes through the state's columns in board order and takes the first task the user may move,
    // together with the column that holds it.
    for (const ColumnaDeEstado& columna : resumen().tableroPorEstado()->de(estado))
      for (const MobileTask& tarea : resumen().tareasEnColumna(columna.id))
        if (resumen().canMove(tarea)) return {tarea, columna};
    ADD_FAILURE() << "no task to move in " << wireCode(estado);
    return {};
  }

  // Searches the whole navigator, so it finds sheets as well as the board. It asks for a mapped
  // widget because one can be in the tree before it is on screen.
  Gtk::Widget& en(const std::string& nombre) {
    Gtk::Widget* widget = nullptr;
    EXPECT_TRUE(esperarHasta([&] { return (widget = buscar(navegador_, nombre)) && widget->get_mapped(); })) << nombre;
    return *widget;
  }

  // The column (its id) whose body shows the card now, or "".
  std::string columnaDe(const std::string& tarea) {
    // Climbs from the card through its parents to the first one named as a column:
    // "mi-tablero-columna-abc" gives "abc". A card not in the tree never enters the loop and also
    // gives "".
    for (Gtk::Widget* w = buscar(*vista_, "task-" + tarea); w; w = w->get_parent()) {
      const std::string nombre = w->get_name();
      if (nombre.starts_with("mi-tablero-columna-")) return nombre.substr(std::string("mi-tablero-columna-").size());
    }
    return "";
  }

  void arrastrarA(const std::string& tarea, const std::string& columna) {
    // These two calls serve only as waits. The widgets are looked up again for the drag, because
    // the board may have rebuilt them by the time its frame is drawn.
    en("task-" + tarea);
    en("mi-tablero-cuerpo-" + columna);
    ASSERT_TRUE(esperarCuadro(*vista_));
    arrastrarAlCentro(*buscar(*vista_, "task-" + tarea), *buscar(*vista_, "mi-tablero-cuerpo-" + columna));
  }

  // Tells a repeated placement from a single one, which ultimaUbicacion() cannot do as it sees
  // only the latest.
  int ubicaciones(const std::string& tarea) {
    int cuantas = 0;
    for (const auto& pedido : server.requests())
      if (pedido.method == "PUT" && pedido.path == kUbicaciones + tarea) ++cuantas;
    return cuantas;
  }
  std::string ultimaUbicacion(const std::string& tarea) {
    const fake::FakeRequest* pedido = server.lastRequest("PUT", kUbicaciones + tarea);
    // Empty while no placement has been sent for the task, so it can be polled from the start.
    return pedido ? json::text(pedido->json, "columnaId") : "";
  }

  MiTableroPorEstadoEscritorio* vista_ = nullptr;
  // Holds the id of a task opened by a tap, and must stay empty when a card is dragged.
  std::string abierta_;
  std::optional<TaskWorkflow> nuevaEn_;
};

TEST_F(MiTableroPorEstadoTest, OtroEstadoEsParaTodosYDeshacerLaDevuelve) {
  montar(false);
  const auto [tarea, columna] = movible(TaskWorkflow::active);
  const std::string destino = resumen().tableroPorEstado()->entrada(TaskWorkflow::completed).id;
  arrastrarA(tarea.id, destino);
  ASSERT_TRUE(esperarToast("Realizada para todos")) << toast();
  EXPECT_EQ(textoDe(navegador_, "toast-accion"), "Deshacer");
  retratar(navegador_, "mi-tablero-por-estado-para-todos.png");
  // Its group's board keeps it in a column of another name: the card says where.
  const std::optional<ColumnaDeTarea> delGrupo = resumen().currentTask(tarea.id)->columnaDelEquipo();
  // Both optionals are dereferenced in the wait below, so the test stops here if the task has no
  // group column or its board has no name.
  ASSERT_TRUE(delGrupo && delGrupo->tableroNombre);
  EXPECT_TRUE(esperarHasta([&] {
    Gtk::Widget* tarjeta = buscar(*vista_, "task-" + tarea.id);
    return tarjeta && buscar(*tarjeta, "nota-columna-del-equipo") &&
           muestra(*tarjeta, "En " + *delGrupo->tableroNombre + ": " + delGrupo->nombre);
  }));
  EXPECT_TRUE(esperarHasta([&] { return columnaDe(tarea.id) == destino; }));
  EXPECT_EQ(ultimaUbicacion(tarea.id), destino);
  EXPECT_EQ(resumen().currentTask(tarea.id)->workflowState, TaskWorkflow::completed);

  tocar("toast-accion");
  // The first placement was the drag and the second is the undo; waiting for the count keeps the
  // next line from reading the drag's request.
  ASSERT_TRUE(esperarHasta([&] { return ubicaciones(tarea.id) == 2; }));
  EXPECT_EQ(ultimaUbicacion(tarea.id), columna.id);
  EXPECT_TRUE(esperarHasta([&] { return columnaDe(tarea.id) == columna.id; }));
  // Undoing restores the shared state as well as the personal column.
  EXPECT_TRUE(esperarHasta([&] { return resumen().currentTask(tarea.id)->workflowState == TaskWorkflow::active; }));
  EXPECT_TRUE(abierta_.empty()) << "a drag is no tap";
}

TEST_F(MiTableroPorEstadoTest, DentroDeSuEstadoSeMueveSinAvisoYSobreSuColumnaNoSeEnvia) {
  montar(false);
  const auto [tarea, columna] = movible(TaskWorkflow::active);
  arrastrarA(tarea.id, columna.id);
  // Lets pending work run before the count is read, since a placement sent by mistake might not
  // show at once.
  dejarDibujar();
  EXPECT_EQ(ubicaciones(tarea.id), 0);

  std::string otra;
  // Keeps the last active column that is not the card's own: with columns A and B and the card in
  // A, this gives B. The test therefore needs at least two active columns.
  for (const ColumnaDeEstado& c : resumen().tableroPorEstado()->de(TaskWorkflow::active))
    if (c.id != columna.id) otra = c.id;
  ASSERT_FALSE(otra.empty());
  arrastrarA(tarea.id, otra);
  ASSERT_TRUE(esperarHasta([&] { return ubicaciones(tarea.id) == 1; }));
  EXPECT_EQ(ultimaUbicacion(tarea.id), otra);
  EXPECT_TRUE(esperarHasta([&] { return columnaDe(tarea.id) == otra; }));
  EXPECT_EQ(resumen().currentTask(tarea.id)->workflowState, TaskWorkflow::active);
  // A move within one state changes nothing for the others, so there must be no notice, not even
  // one offering to undo.
  EXPECT_EQ(toast(), "");
}

TEST_F(MiTableroPorEstadoTest, UnaMovidaRechazadaVuelveConSuAviso) {
  montar(false);
  const auto [tarea, columna] = movible(TaskWorkflow::active);
  // Tied to this task's own path, so the task has to be chosen first. The notice expected below is
  // the app's wording, not the "Cerrada" of the reply.
  server.addFault("PUT", kUbicaciones + tarea.id, fake::Fault::failWith(409, "Cerrada"));
  arrastrarA(tarea.id, resumen().tableroPorEstado()->entrada(TaskWorkflow::pending).id);
  EXPECT_TRUE(esperarToast("Esa tarea ya fue cerrada en su grupo: no se puede cambiar.")) << toast();
  EXPECT_TRUE(toastDeError());
  // The card may have been shown in the target column meanwhile, so its return is awaited.
  EXPECT_TRUE(esperarHasta([&] { return columnaDe(tarea.id) == columna.id; }));
  EXPECT_EQ(resumen().currentTask(tarea.id)->workflowState, TaskWorkflow::active);
}

TEST_F(MiTableroPorEstadoTest, MoverADesdeLaTarjeta) {
  montar(false);
  const auto [tarea, columna] = movible(TaskWorkflow::active);
  // Button 3, the secondary one, opens the sheet.
  clic(en("task-" + tarea.id), 3);
  en("mi-tablero-mover-a");
  EXPECT_FALSE(en("mi-mover-a-" + columna.id).get_sensitive());  // where it stands
  EXPECT_NE(buscar(navegador_, "mi-mover-a-nueva-columna"), nullptr);
  const std::string destino = resumen().tableroPorEstado()->entrada(TaskWorkflow::pending).id;
  // A column of another state warns in advance that the move affects everyone.
  EXPECT_TRUE(muestra(en("mi-mover-a-" + destino), "Pasa a Pendiente para todos"));
  retratar(navegador_, "mi-tablero-mover-a.png");
  tocar("mi-mover-a-" + destino);
  ASSERT_TRUE(esperarToast("Pendiente para todos")) << toast();
  EXPECT_TRUE(esperarHasta([&] { return ultimaUbicacion(tarea.id) == destino; }));
}

TEST_F(MiTableroPorEstadoTest, UnaColumnaNuevaDesdeMoverALaCreaYLleva) {
  montar(false);
  const auto [tarea, columna] = movible(TaskWorkflow::active);
  clic(en("task-" + tarea.id), 3);
  tocar("mi-mover-a-nueva-columna");
  auto* nombre = dynamic_cast<Gtk::Entry*>(&en("nueva-columna-nombre"));
  ASSERT_NE(nombre, nullptr);
  // The task's own state is chosen; a name the board has, accents aside, is refused.
  EXPECT_TRUE(muestra(navegador_, "Las tareas que pongas en esta columna quedan Activa para todos."));
  nombre->set_text("HECHO");
  // Activating the entry submits the name as the Enter key would, with no button to press.
  nombre->activate();
  ASSERT_TRUE(esperarToast("No se creó la columna")) << toast();
  EXPECT_EQ(textoDe(navegador_, "toast-descripcion"), "Ya tenés una columna con ese nombre");
  // A refused creation must not move the card either.
  EXPECT_EQ(ubicaciones(tarea.id), 0);

  // Starts over from the card, and the entry is fetched anew because the earlier pointer belongs
  // to the first attempt.
  clic(en("task-" + tarea.id), 3);
  tocar("mi-mover-a-nueva-columna");
  nombre = dynamic_cast<Gtk::Entry*>(&en("nueva-columna-nombre"));
  ASSERT_NE(nombre, nullptr);
  nombre->set_text("Para revisar");
  nombre->activate();
  // Two active columns plus the new one. The exact count also shows that the refused name left no
  // column behind.
  ASSERT_TRUE(esperarHasta([&] { return resumen().tableroPorEstado()->de(TaskWorkflow::active).size() == 3; }));
  // The new column is expected last within its state.
  const std::string nueva = resumen().tableroPorEstado()->de(TaskWorkflow::active).back().id;
  EXPECT_TRUE(esperarHasta([&] { return ultimaUbicacion(tarea.id) == nueva; }));
  EXPECT_TRUE(esperarHasta([&] { return columnaDe(tarea.id) == nueva; }));
}

TEST_F(MiTableroPorEstadoTest, SoloElEscritorioOfreceTareaNuevaYRealizadaNacePendiente) {
  montar(false);
  const std::string realizada = resumen().tableroPorEstado()->entrada(TaskWorkflow::completed).id;
  // Waits for the column's body to be on screen; otherwise the missing button could just mean that
  // the board was not drawn yet.
  en("mi-tablero-cuerpo-" + realizada);
  EXPECT_EQ(buscar(*vista_, "mi-tablero-nueva-tarea-" + realizada), nullptr);

  montar(true);
  tocar("mi-tablero-nueva-tarea-" + realizada);
  // A task is not created already done: the completed column asks for a pending one, while the
  // active column below asks for its own state.
  EXPECT_EQ(nuevaEn_, TaskWorkflow::pending);
  tocar("mi-tablero-nueva-tarea-" + resumen().tableroPorEstado()->entrada(TaskWorkflow::active).id);
  EXPECT_EQ(nuevaEn_, TaskWorkflow::active);
}

TEST_F(MiTableroPorEstadoTest, LaCabeceraDeUnEstadoDeUnaColumnaSeLeeEntera) {
  // The heading's text says "1 columna" and has just one column's width to fit in, so the cases
  // below hold only for a state with a single column.
  ASSERT_EQ(resumen().tableroPorEstado()->de(TaskWorkflow::pending).size(), 1u);
  int pendientes = 0;
  for (const ColumnaDeEstado& columna : resumen().tableroPorEstado()->de(TaskWorkflow::pending))
    pendientes += static_cast<int>(resumen().tareasEnColumna(columna.id).size());
  // The tooltip's form has one space before the count, while the label has two: with 4 tasks,
  // "Pendiente 4 · 1 columna" against "Pendiente  4 · 1 columna".
  const std::string entera = "Pendiente " + std::to_string(pendientes) + " · 1 columna";
  struct Caso {
    const char* nombre;
    bool panoramico;
    int ancho;
    bool cortada;  // and then whole in its tooltip
  };
  // At 800 pixels the heading still fits when panoramico is off and is cut only when it is on, so
  // the second and third cases differ in that option alone.
  for (const Caso& caso : {Caso{"ancha", false, 1600, false}, Caso{"a_800", false, 800, false},
                           Caso{"ajustada_a_la_vista", true, 800, true}}) {
    // Resized before the board is built, so that it is laid out at the case's width from the
    // start.
    ventana().redimensionar(caso.ancho, 800);
    MiTableroPorEstadoEscritorio::Opciones opciones;
    opciones.panoramico = caso.panoramico;
    vista_ = Gtk::make_managed<MiTableroPorEstadoEscritorio>(resumen(), std::move(opciones));
    navegador().reemplazarTodo(*vista_);
    auto& texto = dynamic_cast<Gtk::Label&>(en("mi-tablero-corchete-texto-pending"));
    // Whether a label is ellipsized depends on the width it was given, so the layout is examined
    // only after a frame.
    ASSERT_TRUE(esperarCuadro(*vista_)) << caso.nombre;
    EXPECT_EQ(texto.get_text(), "Pendiente  " + std::to_string(pendientes) + " · 1 columna") << caso.nombre;
    EXPECT_EQ(texto.get_layout()->is_ellipsized(), caso.cortada) << caso.nombre;
    // The tooltip is there only when the text is cut; a heading that reads whole must not repeat
    // itself.
    EXPECT_EQ(texto.get_has_tooltip(), caso.cortada) << caso.nombre;
    if (caso.cortada) EXPECT_EQ(texto.get_tooltip_text(), entera) << caso.nombre;
    retratar(navegador_, std::string("mi-tablero-por-estado-corchete-") + caso.nombre + ".png");
  }
}

}  // namespace
}  // namespace zavilo::testing
