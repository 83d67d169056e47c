// The group board by state on screen against the fake server: the three
// states with their columns, a card dragged to a column of another state, a
// column passed to another state and put back with "Deshacer", a column
// deleted with its tasks sent to the chosen column, a column dragged by its
// header to another place of its state, and Esc during that drag; a
// notification builds again only the cards whose task changed, and a column
// far from the view is built when the board comes to it.

#include <gtkmm/entry.h>
#include <gtkmm/radiobutton.h>
#include <gtkmm/textview.h>

#include "features/tableros/presentation/widgets/milestone_board_view.h"
#include "unit/controller/controller_access.h"
#include "widget_support/espacio_en_pantalla.h"
#include "widgets/tableros/arrastre_de_prueba.h"

namespace zavilo::testing {
namespace {

class TableroPorEstados : public EspacioEnPantalla, public ::testing::Test {
 protected:
  // Wide enough for the whole board: a menu opens from a button in view.
  TableroPorEstados() : EspacioEnPantalla(1600, 760) {
    cargado();
    abrirChat("Equipo de producto");
    MilestoneBoardView::Opciones opciones;
    opciones.panoramico = &panoramico_;
    vista_ = Gtk::make_managed<MilestoneBoardView>(*controller_, std::move(opciones));
    navegador_.reemplazarTodo(*vista_);
    EXPECT_TRUE(esperarVisible(*vista_));
  }

  Gtk::Widget& en(const std::string& nombre) {
    Gtk::Widget* widget = nullptr;
    EXPECT_TRUE(esperarHasta([&] { return (widget = buscar(navegador_, nombre)) && widget->get_mapped(); })) << nombre;
    return *widget;
  }

  // The column (its id) that shows the card now, or "".
  std::string columnaDe(const std::string& tarea) {
    for (Gtk::Widget* w = buscar(*vista_, "board-card-" + tarea); w; w = w->get_parent()) {
      const std::string nombre = w->get_name();
      if (nombre.starts_with("board-columna-")) return nombre.substr(std::string("board-columna-").size());
    }
    return "";
  }

  // The column ids of a state, in the order shown.
  std::vector<std::string> columnasDe(const std::string& estado) {
    std::vector<std::string> ids;
    auto* fila = dynamic_cast<Gtk::Container*>(buscar(*vista_, "board-fila-" + estado));
    if (!fila) return ids;
    for (Gtk::Widget* hueco : fila->get_children())
      ids.push_back(std::string(hueco->get_name()).substr(std::string("board-hueco-").size()));
    return ids;
  }

  // Drags from near the top-left corner of `pieza` to the point (dx, dy)
  // away from there.
  void arrastrarPor(const std::string& pieza, double dx, double dy) {
    Gtk::Widget& desde = en(pieza);
    ASSERT_TRUE(esperarCuadro(*vista_));
    arrastrarEn(desde, 30, 14, dx, dy, 10);
  }

  void arrastrarA(const std::string& pieza, const std::string& destino) {
    en(pieza);
    en(destino);
    ASSERT_TRUE(esperarCuadro(*vista_));
    arrastrarAlCentro(*buscar(*vista_, pieza), *buscar(*vista_, destino));
  }

  Json tareaEnServidor(const std::string& id) {
    for (const Json& t : json::list(*server.workspace().chat("c-producto"), "milestones"))
      if (json::text(t, "id") == id) return t;
    return Json();
  }

  ValueNotifier<bool> panoramico_{false};
  MilestoneBoardView* vista_ = nullptr;
};

TEST_F(TableroPorEstados, LosTresEstadosConSusColumnas) {
  en("board-tablero-por-estado");
  EXPECT_EQ(columnasDe("pending"), std::vector<std::string>{"base:pending"});
  EXPECT_EQ(columnasDe("active").size(), 3u);
  // A lone state's column has no header; the state's header has its menu.
  EXPECT_EQ(buscar(*vista_, "board-cabecera-base:pending"), nullptr);
  EXPECT_NE(buscar(*vista_, "board-menu-columna-base:pending"), nullptr);
  EXPECT_NE(buscar(*vista_, "board-cabecera-lab-diseno"), nullptr);
  EXPECT_TRUE(esperarHasta([&] { return columnaDe("t-101") == "lab-diseno"; }));
  EXPECT_EQ(nombreAccesible(en("board-corchete-pending")), "Pendiente, 1 tarea, 1 columna");
  EXPECT_EQ(textoDe(*vista_, "board-sin-tareas-base:completed"), "Sin tareas");
  EXPECT_TRUE(interactivosSinNombre(*vista_).empty());
}

TEST_F(TableroPorEstados, UnaNotificacionGuardaLasTarjetasQueNoCambiaron) {
  Gtk::Widget* quieta = &en("board-card-t-101");
  Gtk::Widget* cambiada = &en("board-card-t-103");
  Json* chat = WorkspaceControllerTestAccess::chat(*controller_, "c-producto");
  for (Json& tarea : (*chat)["milestones"])
    if (json::text(tarea, "id") == "t-103") tarea["title"] = "Tarea renombrada";
  controller_->notifyListeners();
  ASSERT_TRUE(esperarHasta([&] { return nombreAccesible(en("board-card-t-103")) == "Tarea renombrada"; }));
  EXPECT_EQ(buscar(*vista_, "board-card-t-101"), quieta) << "its column keeps the card that did not change";
  EXPECT_NE(buscar(*vista_, "board-card-t-103"), cambiada);
  EXPECT_TRUE(en("board-card-t-101").get_mapped());
}

TEST_F(TableroPorEstados, UnaTarjetaArrastradaAOtroEstadoSeMueve) {
  arrastrarA("board-card-t-103", "board-cuerpo-lab-revision");
  ASSERT_TRUE(esperarHasta([&] { return columnaDe("t-103") == "lab-revision"; }));
  EXPECT_TRUE(esperarHasta([&] { return json::text(tareaEnServidor("t-103"), "labelId") == "lab-revision"; }));
  EXPECT_EQ(json::text(tareaEnServidor("t-103"), "workflowState"), "active");
}

TEST_F(TableroPorEstados, UnaMovidaRechazadaVuelveConSuAviso) {
  server.addFault("PUT", "/api/milestones/t-103/columna", fake::Fault::failWith(500, "No se pudo"));
  arrastrarA("board-card-t-103", "board-cuerpo-lab-diseno");
  EXPECT_TRUE(esperarToast("No se pudo mover la tarea. Probá de nuevo."));
  EXPECT_TRUE(toastDeError());
  EXPECT_TRUE(esperarHasta([&] { return columnaDe("t-103") == "base:pending"; }));
}

TEST_F(TableroPorEstados, MoverADesdeLaTarjeta) {
  // The secondary click opens the card's "Mover a…" sheet.
  clic(en("board-card-t-101"), 3);
  en("mover-a-por-estado");
  EXPECT_FALSE(en("mover-a-lab-diseno").get_sensitive());  // where it stands
  EXPECT_NE(buscar(navegador_, "mover-a-nueva-columna"), nullptr);
  tocar("mover-a-base:pending");
  EXPECT_TRUE(esperarHasta([&] { return columnaDe("t-101") == "base:pending"; }));
  EXPECT_TRUE(esperarHasta([&] { return json::text(tareaEnServidor("t-101"), "workflowState") == "pending"; }));
}

TEST_F(TableroPorEstados, MoverAUnaColumnaNuevaLaCreaYLaLleva) {
  clic(en("board-card-t-103"), 3);
  tocar("mover-a-nueva-columna");
  auto* nombre = dynamic_cast<Gtk::Entry*>(&en("nueva-columna-nombre"));
  ASSERT_NE(nombre, nullptr);
  // The state starts at Activa; Realizada is chosen.
  EXPECT_TRUE(muestra(navegador_, "Las tareas que pongas en esta columna quedan Activa para todos."));
  tocar("selector-estado-completed");
  EXPECT_TRUE(muestra(navegador_, "Las tareas que pongas en esta columna quedan Realizada para todos."));
  nombre->set_text("Entregadas");
  nombre->activate();
  ASSERT_TRUE(esperarHasta([&] { return columnasDe("completed").size() == 2; }));
  const std::string nueva = columnasDe("completed")[1];
  EXPECT_TRUE(esperarHasta([&] { return json::text(tareaEnServidor("t-103"), "labelId") == nueva; }));
  EXPECT_EQ(json::text(tareaEnServidor("t-103"), "workflowState"), "completed");
}

TEST_F(TableroPorEstados, UnaTareaNuevaDeRealizadaVaALaEntradaDePendiente) {
  tocar("board-nueva-tarea-base:completed");
  auto* titulo = dynamic_cast<Gtk::TextView*>(&en("hito-titulo-texto"));
  ASSERT_NE(titulo, nullptr);
  titulo->get_buffer()->set_text("Ordenar el archivo");
  tocar("hito-crear");
  const fake::FakeRequest* alta = nullptr;
  ASSERT_TRUE(esperarHasta([&] { return (alta = server.lastRequest("POST", "/api/chats/c-producto/milestones")); }));
  Json creada;
  ASSERT_TRUE(esperarHasta([&] {
    for (const Json& t : json::list(*server.workspace().chat("c-producto"), "milestones"))
      if (json::text(t, "title") == "Ordenar el archivo") creada = t;
    return !creada.is_null();
  }));
  EXPECT_EQ(json::text(creada, "workflowState"), "pending");
}

TEST_F(TableroPorEstados, PasarConDeshacerVuelveASuLugar) {
  const std::vector<std::string> antes = columnasDe("active");
  tocar("board-menu-columna-lab-diseno");
  tocar("menu-columna-pasarPendiente");
  // One task goes with it: the dialog asks first.
  en("dialogo-pasar-columna");
  tocar("pasar-columna-confirmar");
  ASSERT_TRUE(esperarToast("«Diseño» pasó a Pendiente"));
  EXPECT_EQ(textoDe(navegador_, "toast-descripcion"), "Su tarea quedó Pendiente.");
  ASSERT_TRUE(esperarHasta([&] { return columnasDe("pending").size() == 2; }));
  // The column's cards are built once its new place is laid out.
  EXPECT_TRUE(esperarHasta([&] { return columnaDe("t-101") == "lab-diseno"; }));
  tocar("toast-accion");
  ASSERT_TRUE(esperarHasta([&] { return columnasDe("active") == antes; }));
  EXPECT_EQ(columnasDe("pending"), std::vector<std::string>{"base:pending"});
  EXPECT_TRUE(esperarHasta([&] { return json::text(tareaEnServidor("t-101"), "workflowState") == "active"; }));
}

TEST_F(TableroPorEstados, BorrarLlevaSusTareasAlDestinoElegido) {
  tocar("board-menu-columna-lab-revision");
  tocar("menu-columna-borrar");
  en("dialogo-borrar-columna");
  auto* destino = dynamic_cast<Gtk::RadioButton*>(&en("destino-base:pending"));
  ASSERT_NE(destino, nullptr);
  destino->set_active(true);
  EXPECT_TRUE(muestra(navegador_, "Esas tareas pasan a Pendiente para todos."));
  foto("dialogo-borrar-columna", "dialogo-borrar-columna");
  tocar("borrar-columna-confirmar");
  ASSERT_TRUE(esperarHasta([&] { return buscar(*vista_, "board-columna-lab-revision") == nullptr; }));
  EXPECT_TRUE(esperarHasta([&] { return columnaDe("t-102") == "base:pending"; }));
  const fake::FakeRequest* pedido = server.lastRequest("DELETE", "/api/tablero/columnas/lab-revision");
  ASSERT_NE(pedido, nullptr);
  EXPECT_TRUE(esperarHasta([&] { return json::text(tareaEnServidor("t-102"), "workflowState") == "pending"; }));
}

TEST_F(TableroPorEstados, UnaColumnaArrastradaPorSuCabeceraSeOrdena) {
  const std::vector<std::string> antes = columnasDe("active");
  ASSERT_EQ(antes, (std::vector<std::string>{"base:active", "lab-diseno", "lab-revision"}));
  const int ancho = en("board-hueco-" + antes[0]).get_allocated_width();
  arrastrarPor("board-asa-" + antes[0], ancho + 8 + 20, 0);
  const std::vector<std::string> despues{antes[1], antes[0], antes[2]};
  ASSERT_TRUE(esperarHasta([&] { return columnasDe("active") == despues; }));
  ASSERT_TRUE(esperarHasta([&] { return server.lastRequest("PUT", "/api/chats/c-producto/tablero/orden") != nullptr; }));
  // The new first column is announced as the entry.
  EXPECT_TRUE(esperarToast("«Diseño» es ahora la entrada de Activa")) << toast();
}

TEST_F(TableroPorEstados, EscDejaLaColumnaDondeEstabaSinGuardar) {
  const std::vector<std::string> antes = columnasDe("active");
  Gtk::Widget& asa = en("board-asa-" + antes[0]);
  ASSERT_TRUE(esperarCuadro(*vista_));
  const int ancho = en("board-hueco-" + antes[0]).get_allocated_width();
  apretarEn(asa, 30, 14);
  for (int i = 1; i <= 8; ++i) moverEn(asa, 30 + (ancho + 28) * i / 8.0, 14);
  ASSERT_TRUE(esperarHasta([&] { return columnasDe("active") != antes; }));
  tecla(asa, GDK_KEY_Escape);
  soltarEn(asa, 30 + ancho + 28, 14);
  EXPECT_TRUE(esperarHasta([&] { return columnasDe("active") == antes; }));
  dejarDibujar();
  EXPECT_EQ(server.lastRequest("PUT", "/api/chats/c-producto/tablero/orden"), nullptr);
}

TEST_F(TableroPorEstados, LosDialogosDeColumna) {
  // A new column from a state's "+": an empty name cannot be created.
  tocar("board-mas-completed");
  auto* nombre = dynamic_cast<Gtk::Entry*>(&en("nueva-columna-nombre"));
  ASSERT_NE(nombre, nullptr);
  nombre->set_text("   ");
  tocar("nueva-columna-crear");
  dejarDibujar();
  EXPECT_NE(buscar(navegador_, "dialogo-nueva-columna"), nullptr);
  nombre->set_text("Archivada");
  tocar("nueva-columna-crear");
  ASSERT_TRUE(esperarHasta([&] { return columnasDe("completed").size() == 2; }));
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "dialogo-nueva-columna") == nullptr; }));
  const std::string nueva = columnasDe("completed")[1];
  // Its rename, from its menu.
  tocar("board-menu-columna-" + nueva);
  tocar("menu-columna-renombrar");
  auto* campo = dynamic_cast<Gtk::Entry*>(&en("renombrar-columna-nombre"));
  ASSERT_NE(campo, nullptr);
  EXPECT_EQ(campo->get_text(), "Archivada");
  campo->set_text("Entregada");
  campo->activate();
  EXPECT_TRUE(esperarHasta([&] { return muestra(*vista_, "Entregada"); }));
  // A base column's menu informs why only its moves are offered.
  tocar("board-menu-columna-base:active");
  en("menu-columna-motivo");
  foto("menu-de-columna-de-base", "panel-menu");
  EXPECT_FALSE(en("menu-columna-renombrar").get_sensitive());
  EXPECT_FALSE(en("menu-columna-borrar").get_sensitive());
}

TEST_F(TableroPorEstados, UnaColumnaLejosDeLaVistaSeConstruyeCuandoElTableroLlegaAElla) {
  // A board first shown in a narrow window.
  ventana_.redimensionar(560, 760);
  vista_ = Gtk::make_managed<MilestoneBoardView>(*controller_, MilestoneBoardView::Opciones{});
  navegador_.reemplazarTodo(*vista_);
  ASSERT_TRUE(esperarHasta([&] { return vista_->get_mapped() && vista_->get_allocated_width() == 560; }));
  Gtk::Widget& lejana = en("board-columna-base:completed");
  ASSERT_TRUE(esperarCuadro(*vista_));
  pumpPending();
  // Far beyond the view it is only its place, of a column's width and named as the column.
  EXPECT_EQ(buscar(*vista_, "board-sin-tareas-base:completed"), nullptr);
  EXPECT_EQ(buscar(*vista_, "board-lista-base:completed"), nullptr);
  EXPECT_EQ(lejana.get_allocated_width(), en("board-columna-lab-diseno").get_allocated_width());
  EXPECT_EQ(nombreAccesible(lejana), "Columna Realizada");

  auto ajuste = dynamic_cast<TableroDesplazable&>(en("board-tablero-por-estado")).horizontal();
  ajuste->set_value(ajuste->get_upper() - ajuste->get_page_size());
  EXPECT_TRUE(en("board-lista-base:completed").is_ancestor(lejana));
  EXPECT_TRUE(en("board-sin-tareas-base:completed").is_ancestor(lejana));
  EXPECT_EQ(textoDe(*vista_, "board-sin-tareas-base:completed"), "Sin tareas");
}

// At every width the board keeps its column width and scrolls sideways when
// it does not fit; ZAVILO_CAPTURAS keeps a picture of each for review.
TEST_F(TableroPorEstados, EnCadaAnchoElTableroSeDesplaza) {
  for (auto [ancho, alto] : {std::pair{1280, 800}, std::pair{800, 700}, std::pair{560, 800}}) {
    ventana_.redimensionar(ancho, alto);
    ASSERT_TRUE(esperarHasta([&] { return vista_->get_allocated_width() == ancho; })) << ancho;
    ASSERT_TRUE(esperarCuadro(*vista_));
    EXPECT_EQ(en("board-columna-lab-diseno").get_allocated_width(), 236) << ancho;
    auto ajuste = dynamic_cast<TableroDesplazable&>(en("board-tablero-por-estado")).horizontal();
    if (ancho < 1280) EXPECT_GT(ajuste->get_upper(), ajuste->get_page_size()) << ancho;
    foto("tablero-por-estado-" + std::to_string(ancho), "milestone-board-view");
  }
}

}  // namespace
}  // namespace zavilo::testing
