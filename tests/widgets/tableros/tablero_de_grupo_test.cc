// The group board on screen against the fake server: a card dragged to
// another column moves there, is sent and pulses; a refused move puts it
// back with its notice; the slot under a dragged card opens and shuts on the
// board's frames; columns reorder by dragging; the wheel scrolls a column
// that can scroll and the board everywhere else; a column far from the view
// is built when the board reaches it.

#include <optional>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/settings.h>

#include "core/widgets/tablero_desplazable.h"
#include "features/tableros/presentation/widgets/cuerpo_de_columna.h"
#include "features/tableros/presentation/widgets/milestone_board_view.h"
#include "features/tableros/presentation/widgets/task_card.h"
#include "support/cuadros_manuales.h"
#include "unit/controller/controller_access.h"
#include "widgets/tableros/arrastre_de_prueba.h"
#include "widget_support/espacio_en_pantalla.h"

namespace zavilo::testing {
namespace {

class TableroDeGrupo : public EspacioEnPantalla, public ::testing::Test {
 protected:
  TableroDeGrupo() : EspacioEnPantalla(1200, 700) {
    // The classic board: the account has no columns by state.
    server.setColumnasPorEstado(false);
    // Enough tasks for the pending column to scroll, and for its end to lie
    // beyond what it builds.
    Json& tareas = (*server.workspace().chat("c-producto"))["milestones"];
    for (int i = 0; i < 40; ++i)
      tareas.push_back({{"id", "t-extra-" + std::to_string(i)},
                        {"title", "Tarea extra " + std::to_string(i)},
                        {"status", "active"},
                        {"workflowState", "pending"},
                        {"position", 10 + i},
                        {"assignees", Json::array()}});
    cargado();
    abrirChat("Equipo de producto");
    // The smooth scroll is what the wheel test follows frame by frame.
    animaciones_.emplace();
    auto cuadros = std::make_unique<CuadrosManuales>();
    cuadros_ = cuadros.get();
    MilestoneBoardView::Opciones opciones;
    opciones.panoramico = &panoramico_;
    opciones.cuadros = std::move(cuadros);
    vista_ = Gtk::make_managed<MilestoneBoardView>(*controller_, std::move(opciones));
    navegador_.reemplazarTodo(*vista_);
    EXPECT_TRUE(esperarVisible(*vista_));
  }

  Gtk::Widget& en(const std::string& nombre) {
    Gtk::Widget* widget = nullptr;
    EXPECT_TRUE(esperarHasta([&] { return (widget = buscar(*vista_, nombre)) && widget->get_mapped(); })) << nombre;
    return *widget;
  }

  // Drags the widget named `pieza` from near its top-left corner to the
  // middle of the one named `destino`.
  void arrastrar(const std::string& pieza, const std::string& destino) {
    // Both looked up in the same turn: a rebuild between them would leave
    // the first one gone.
    en(pieza);
    en(destino);
    ASSERT_TRUE(esperarCuadro(*vista_));
    arrastrarAlCentro(*buscar(*vista_, pieza), *buscar(*vista_, destino));
  }

  // The key of the column that shows the card now, or "".
  std::string columnaDe(const std::string& id) {
    Gtk::Widget* tarjeta = buscar(*vista_, "board-card-" + id);
    for (Gtk::Widget* w = tarjeta; w; w = w->get_parent()) {
      const std::string nombre = w->get_name();
      if (nombre.starts_with("board-column-") && !nombre.starts_with("board-column-area-"))
        return nombre.substr(std::string("board-column-").size());
    }
    return "";
  }

  std::string estadoEnServidor(const std::string& id) {
    for (const Json& tarea : json::list(*server.workspace().chat("c-producto"), "milestones"))
      if (json::text(tarea, "id") == id) return json::text(tarea, "workflowState");
    return "";
  }

  // The card of a task, shown and drawn, pressed near its top-left corner.
  Gtk::Widget& apretarTarjeta(const std::string& id) {
    en("board-card-" + id);
    EXPECT_TRUE(esperarCuadro(*vista_));
    Gtk::Widget& tarjeta = *buscar(*vista_, "board-card-" + id);
    apretarEn(tarjeta, 30, 14);
    return tarjeta;
  }

  int lugarEnPendiente(const std::string& id) {
    const auto tareas = boardTasks(controller_->activeChat(), BoardColumn::estado(TaskWorkflow::pending));
    for (std::size_t i = 0; i < tareas.size(); ++i)
      if (json::text(tareas[i], "id") == id) return static_cast<int>(i);
    return -1;
  }

  std::optional<ConAnimaciones> animaciones_;
  ValueNotifier<bool> panoramico_{false};
  CuadrosManuales* cuadros_ = nullptr;
  MilestoneBoardView* vista_ = nullptr;
};

TEST_F(TableroDeGrupo, UnaTarjetaArrastradaAOtraColumnaSeMueveSeEnviaYLatido) {
  ASSERT_EQ(columnaDe("t-103"), "status:pending");
  arrastrar("board-card-t-103", "board-column-area-status:active");
  ASSERT_TRUE(esperarHasta([&] { return columnaDe("t-103") == "status:active"; }));
  auto* tarjeta = dynamic_cast<TaskCard*>(buscar(*vista_, "board-card-t-103"));
  ASSERT_NE(tarjeta, nullptr);
  EXPECT_NE(tarjeta->pulso(), nullptr);
  EXPECT_TRUE(esperarHasta([&] { return estadoEnServidor("t-103") == "active"; }));
  // The move, then the column's new positions, which may come a turn later.
  std::vector<Json> pedidos;
  const auto leer = [&] {
    pedidos.clear();
    for (const fake::FakeRequest& pedido : server.requests())
      if (pedido.method == "PATCH" && pedido.path == "/api/milestones/t-103") pedidos.push_back(pedido.json);
    return pedidos.size() >= 2;
  };
  ASSERT_TRUE(esperarHasta(leer));
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(json::text(pedidos[0], "workflowState"), "active");
  EXPECT_EQ(json::integer(pedidos[1], "position", -1), 0);
}

TEST_F(TableroDeGrupo, UnaMovidaRechazadaVuelveConSuAviso) {
  server.addFault("PATCH", "/api/milestones/t-103", fake::Fault::failWith(500, "No se pudo"));
  arrastrar("board-card-t-103", "board-column-area-status:completed");
  EXPECT_TRUE(esperarToast("No se pudo mover la tarea. Probá de nuevo."));
  EXPECT_TRUE(toastDeError());
  EXPECT_TRUE(esperarHasta([&] { return columnaDe("t-103") == "status:pending"; }));
  auto* tarjeta = dynamic_cast<TaskCard*>(buscar(*vista_, "board-card-t-103"));
  ASSERT_NE(tarjeta, nullptr);
  EXPECT_EQ(tarjeta->pulso(), nullptr);
}

TEST_F(TableroDeGrupo, SoltarSobreLaRanuraDeOtraTarjetaLaPoneAntes) {
  arrastrar("board-card-t-extra-3", "board-slot-t-extra-0");
  ASSERT_TRUE(esperarHasta([&] {
    const auto tareas = boardTasks(controller_->activeChat(), BoardColumn::estado(TaskWorkflow::pending));
    return tareas.size() > 2 && json::text(tareas[1], "id") == "t-extra-3";
  }));
  // A reorder inside its column does not pulse.
  auto* tarjeta = dynamic_cast<TaskCard*>(buscar(*vista_, "board-card-t-extra-3"));
  ASSERT_NE(tarjeta, nullptr);
  EXPECT_EQ(tarjeta->pulso(), nullptr);
}

TEST_F(TableroDeGrupo, LaRanuraBajoLaTarjetaSeAbreYSeCierraEnLosCuadrosDelTablero) {
  Gtk::Widget& fila = en("board-slot-t-extra-0");
  // The slot is the room above the card in its row.
  Gtk::Widget* enLaFila = dynamic_cast<Gtk::Box&>(fila).get_children().front();
  const auto alto = [&] { return enLaFila->get_margin_top(); };
  Gtk::Widget& tarjeta = apretarTarjeta("t-extra-3");
  int x = 0, y = 0;
  ASSERT_TRUE(fila.translate_coordinates(tarjeta, fila.get_allocated_width() / 2, 2 + fila.get_allocated_height() / 2, x, y));
  moverEn(tarjeta, 40, 30);
  moverEn(tarjeta, x, y);
  ASSERT_TRUE(vista_->arrastre().lugarActual().has_value());
  EXPECT_EQ(alto(), CuerpoDeColumna::kRanuraCerrada);
  struct Paso {
    std::int64_t ms;
    double alto;  // eased out: most of the way in the first half
  };
  for (const Paso& paso : std::vector<Paso>{{1000, 4}, {1060, 30.25}, {1120, 34}}) {
    cuadros_->cuadro(paso.ms);
    EXPECT_NEAR(alto(), paso.alto, 1) << paso.ms;
  }
  tecla(tarjeta, GDK_KEY_Escape);
  EXPECT_EQ(alto(), CuerpoDeColumna::kRanuraAbierta) << "it shuts over the next frames";
  cuadros_->cuadro(2000);
  cuadros_->cuadro(2120);
  EXPECT_EQ(alto(), CuerpoDeColumna::kRanuraCerrada);
  soltarEn(tarjeta, x, y);
}

TEST_F(TableroDeGrupo, UnaColumnaArrastradaTomaElLugarDeOtra) {
  arrastrar("board-column-header-status:pending", "board-column-status:completed");
  EXPECT_TRUE(esperarHasta([&] {
    return json::textList(controller_->activeChat(), "boardColumnOrder") ==
           std::vector<std::string>{"status:active", "status:completed", "status:pending", "label:lab-diseno",
                                    "label:lab-revision"};
  }));
  // The order shows at once; the request reaches the server after.
  EXPECT_TRUE(esperarHasta([&] { return server.lastRequest("PUT", "/api/chats/c-producto/board-order") != nullptr; }));
}

TEST_F(TableroDeGrupo, ElClicSecundarioDeUnaTarjetaCambiaSuEstadoYElClicLaAbre) {
  Gtk::Widget& tarjeta = en("board-card-t-103");
  clic(tarjeta, 3);
  tocar("estado-completed");
  ASSERT_TRUE(esperarHasta([&] { return columnaDe("t-103") == "status:completed"; }));
  EXPECT_TRUE(esperarHasta([&] { return buscar(navegador_, "selector-de-estado") == nullptr; }));

  // The menu key does the same from the keyboard.
  Gtk::Widget& otra = en("board-card-t-extra-0");
  otra.grab_focus();
  tecla(otra, GDK_KEY_Menu);
  EXPECT_TRUE(esperarHasta([&] { return buscar(navegador_, "selector-de-estado") != nullptr; }));
  tocar("estado-active");
  ASSERT_TRUE(esperarHasta([&] { return columnaDe("t-extra-0") == "status:active"; }));

  // The click opens the task's page over the board, with the chips of the
  // classic board's state (there is no line of states without columns by state).
  controller_->tareas().setShowBoard(true);
  clic(en("board-card-t-103"));
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "detalle-de-tarea") != nullptr; }));
  EXPECT_EQ(json::text(*controller_->selectedMilestone, "id"), "t-103");
  EXPECT_NE(buscar(navegador_, "chip-de-estado"), nullptr);
  EXPECT_EQ(buscar(navegador_, "linea-de-estados"), nullptr);
  EXPECT_TRUE(controller_->showBoard);
}

TEST_F(TableroDeGrupo, EscDejaLaTarjetaDondeEstaba) {
  Gtk::Widget& tarjeta = apretarTarjeta("t-103");
  moverEn(tarjeta, 60, 30);
  moverEn(tarjeta, 400, 40);
  ASSERT_TRUE(vista_->arrastre().activo());
  ASSERT_NE(vista_->arrastre().destinoActual(), nullptr);
  EXPECT_TRUE(vista_->arrastre().destinoActual()->get_name().raw().ends_with("status:active"))
      << vista_->arrastre().destinoActual()->get_name();
  EXPECT_LT(tarjeta.get_opacity(), 1);
  tecla(tarjeta, GDK_KEY_Escape);
  EXPECT_FALSE(vista_->arrastre().activo());
  EXPECT_EQ(tarjeta.get_opacity(), 1);
  soltarEn(tarjeta, 400, 40);
  pumpPending();
  EXPECT_EQ(columnaDe("t-103"), "status:pending");
  EXPECT_EQ(server.lastRequest("PATCH", "/api/milestones/t-103"), nullptr);
}

TEST_F(TableroDeGrupo, SoloSeConstruyenLasTarjetasQueSeVenYUnaNotificacionGuardaLasDemas) {
  auto& pendiente = dynamic_cast<ListaDeColumna&>(en("lista-de-columna-status:pending"));
  ASSERT_TRUE(esperarHasta([&] { return pendiente.puedeDesplazarse(); }));
  EXPECT_EQ(buscar(*vista_, "board-card-t-extra-39"), nullptr) << "the column's end is out of view";
  pendiente.desplazarA(pendiente.disposicion().total());
  Gtk::Widget* ultima = buscar(*vista_, "board-card-t-extra-39");
  ASSERT_NE(ultima, nullptr);
  const double valor = pendiente.vertical()->get_value();
  ASSERT_GT(valor, 0);

  // One task changes: the column keeps its other cards and its scroll.
  Json* chat = WorkspaceControllerTestAccess::chat(*controller_, "c-producto");
  for (Json& tarea : (*chat)["milestones"])
    if (json::text(tarea, "id") == "t-extra-38") tarea["title"] = "Tarea extra renombrada";
  controller_->notifyListeners();
  EXPECT_EQ(buscar(*vista_, "board-card-t-extra-39"), ultima);
  EXPECT_DOUBLE_EQ(pendiente.vertical()->get_value(), valor);
  auto* renombrada = dynamic_cast<TaskCard*>(buscar(*vista_, "board-card-t-extra-38"));
  ASSERT_NE(renombrada, nullptr);
  EXPECT_EQ(renombrada->get_accessible()->get_name(), "Tarea extra renombrada");
}

TEST_F(TableroDeGrupo, UnaColumnaLejosDeLaVistaSeConstruyeCuandoElTableroLlegaAElla) {
  Json* chat = WorkspaceControllerTestAccess::chat(*controller_, "c-producto");
  for (int i = 0; i < 6; ++i)
    (*chat)["labels"].push_back({{"id", "lab-lejos-" + std::to_string(i)},
                                 {"name", "Lejos " + std::to_string(i)},
                                 {"color", "#7C4DFF"},
                                 {"position", 10 + i},
                                 {"estado", "active"}});
  (*chat)["milestones"].push_back({{"id", "t-lejos"}, {"title", "Tarea lejana"}, {"status", "active"},
                                   {"workflowState", "active"}, {"labelId", "lab-lejos-5"}, {"position", 0},
                                   {"assignees", Json::array()}});
  controller_->notifyListeners();
  Gtk::Widget& lejana = en("board-column-label:lab-lejos-5");
  ASSERT_TRUE(esperarCuadro(*vista_));
  pumpPending();
  // Far beyond the view it is only its place, named as the column.
  EXPECT_EQ(buscar(*vista_, "board-column-header-label:lab-lejos-5"), nullptr);
  EXPECT_EQ(buscar(*vista_, "board-card-t-lejos"), nullptr);
  EXPECT_EQ(lejana.get_allocated_width(), en("board-column-status:pending").get_allocated_width());
  EXPECT_EQ(lejana.get_accessible()->get_name(), "Columna Lejos 5");

  auto ajuste = vista_->tablero().horizontal();
  ajuste->set_value(ajuste->get_upper() - ajuste->get_page_size());
  EXPECT_TRUE(en("board-column-header-label:lab-lejos-5").is_ancestor(lejana));
  EXPECT_TRUE(en("board-card-t-lejos").is_ancestor(lejana));
}

TEST_F(TableroDeGrupo, UnaTarjetaSoltadaSobreUnaRanuraQueNoEstabaConstruida) {
  // The slot under the pointer comes from the column's layout: the card of
  // the last task is dropped where the column's end lies after scrolling.
  auto& pendiente = dynamic_cast<ListaDeColumna&>(en("lista-de-columna-status:pending"));
  ASSERT_TRUE(esperarHasta([&] { return pendiente.puedeDesplazarse(); }));
  ASSERT_EQ(buscar(*vista_, "board-card-t-extra-39"), nullptr);
  ASSERT_LT(lugarEnPendiente("t-103"), 3);
  Gtk::Widget& tarjeta = apretarTarjeta("t-103");
  moverEn(tarjeta, 40, 30);
  moverEn(tarjeta, 40, 60);
  ASSERT_TRUE(vista_->arrastre().activo());
  // The column scrolls to its end under the still pointer (as the edge
  // auto-scroll does), then the drop target is looked up again.
  pendiente.desplazarA(pendiente.disposicion().total());
  vista_->arrastre().reubicar();
  ASSERT_NE(vista_->arrastre().destinoActual(), nullptr);
  EXPECT_TRUE(vista_->arrastre().destinoActual()->get_name().raw().ends_with("status:pending"));
  EXPECT_TRUE(vista_->arrastre().lugarActual().has_value());
  EXPECT_EQ(buscar(*vista_, "board-card-t-103"), &tarjeta) << "the lifted card's row stays alive";
  soltarDondeSeApreto(tarjeta, 40, 60);
  // It lands far below its old place, before the card of that slot.
  EXPECT_TRUE(esperarHasta([&] { return lugarEnPendiente("t-103") > 5; })) << lugarEnPendiente("t-103");
}

TEST_F(TableroDeGrupo, UnaColumnaLejosDeLaVistaSueltaSusTarjetasYVuelveConElTablero) {
  ventana_.redimensionar(400, 700);
  auto& primera = dynamic_cast<ListaDeColumna&>(en("lista-de-columna-status:pending"));
  ASSERT_TRUE(esperarHasta([&] { return vista_->tablero().hayDespues() && primera.filasVivas() > 0; }));
  auto horizontal = vista_->tablero().horizontal();
  horizontal->set_value(horizontal->get_upper());
  EXPECT_TRUE(esperarHasta([&] { return primera.dormida() && primera.filasVivas() == 0; }));
  EXPECT_EQ(buscar(*vista_, "board-card-t-103"), nullptr);
  // Back in view, its cards are there in the same turn, without a frame of
  // empty column.
  horizontal->set_value(0);
  EXPECT_FALSE(primera.dormida());
  EXPECT_NE(buscar(*vista_, "board-card-t-103"), nullptr);
}

TEST_F(TableroDeGrupo, UnaTarjetaCercaDelPieDeSuColumnaLaDesplazaYSiguenLasRanuras) {
  auto& pendiente = dynamic_cast<ListaDeColumna&>(en("lista-de-columna-status:pending"));
  ASSERT_TRUE(esperarHasta([&] { return pendiente.puedeDesplazarse(); }));
  Gtk::Widget& tarjeta = apretarTarjeta("t-103");
  int lx = 0, ly = 0;
  tarjeta.translate_coordinates(pendiente, 0, 0, lx, ly);
  // From the column's middle into its bottom zone, 10 px over its lower edge.
  moverEn(tarjeta, 30, 40);
  moverEn(tarjeta, 30, pendiente.get_allocated_height() / 2.0 - ly);
  cuadros_->cuadro(0);
  moverEn(tarjeta, 30, pendiente.get_allocated_height() - ly - 10);
  ASSERT_TRUE(vista_->arrastre().activo());
  const auto antes = vista_->arrastre().lugarActual();
  for (int ms = 16; ms <= 1500; ms += 16) cuadros_->cuadro(ms);
  EXPECT_GT(pendiente.vertical()->get_value(), 0);
  EXPECT_NE(vista_->arrastre().lugarActual(), antes) << "the slot under the still pointer is found again";
  EXPECT_EQ(buscar(*vista_, "board-card-t-103"), &tarjeta);
  tecla(tarjeta, GDK_KEY_Escape);
  EXPECT_FALSE(vista_->arrastre().activo());
}

TEST_F(TableroDeGrupo, CadaControlTieneNombre) {
  en("board-card-t-103");
  EXPECT_EQ(interactivosSinNombre(*vista_), std::vector<std::string>{});
}

TEST_F(TableroDeGrupo, LaRuedaMueveLaColumnaQuePuedeYElTableroEnLoDemas) {
  // Narrow enough for the board to scroll sideways.
  ventana_.redimensionar(700, 700);
  auto* pendiente = dynamic_cast<ListaDeColumna*>(&en("lista-de-columna-status:pending"));
  ASSERT_NE(pendiente, nullptr);
  ASSERT_TRUE(esperarHasta([&] { return pendiente->puedeDesplazarse(); }));
  TableroDesplazable& tablero = vista_->tablero();
  ASSERT_TRUE(esperarHasta([&] { return tablero.hayDespues(); }));

  ruedaEn(en("board-card-t-extra-0"), 1);
  EXPECT_GT(pendiente->vertical()->get_value(), 0);
  EXPECT_FALSE(tablero.objetivoSuave());

  // A column that fits hands the wheel to the board, which glides there.
  ruedaEn(en("board-column-area-status:active"), 1);
  ASSERT_TRUE(tablero.objetivoSuave());
  EXPECT_DOUBLE_EQ(*tablero.objetivoSuave(), TableroDesplazable::kPasoDeRueda);
  for (int ms = 0; ms <= 1000; ms += 16) cuadros_->cuadro(ms);
  EXPECT_DOUBLE_EQ(tablero.horizontal()->get_value(), TableroDesplazable::kPasoDeRueda);
  EXPECT_FALSE(tablero.objetivoSuave());
  EXPECT_TRUE(tablero.hayAntes());
}

}  // namespace
}  // namespace zavilo::testing
