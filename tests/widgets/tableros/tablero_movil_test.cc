// The phone's boards on screen: the per-state pager over the group's tasks
// against the fake server (its pages and header, a card swiped to the next
// state and put back with "Deshacer", a card lifted by a long press carried
// to the edge to turn pages on the manual clock and dropped there, its
// floating "Nueva tarea" in the program's accent), and the
// pager alone stepping its page changes on manual frames.

#include <optional>
#include <gtkmm/label.h>
#include <gtkmm/textview.h>
#include <gtkmm/settings.h>

#include <cairomm/context.h>
#include <cairomm/surface.h>

#include "core/widgets/color_del_tema.h"
#include "features/tableros/presentation/widgets/group_board_mobile.h"
#include "features/tableros/presentation/widgets/navegador_por_estado.h"
#include "features/tableros/presentation/widgets/tablero_por_estado_movil.h"
#include "support/cuadros_manuales.h"
#include "unit/controller/controller_access.h"
#include "widget_support/espacio_en_pantalla.h"

namespace zavilo::testing {
namespace {

// Pages are compared through their text, so a mismatch prints the whole list of page names and the
// order of the pages is checked along with their content.
std::vector<std::string> textos(const std::vector<PaginaNav>& paginas) {
  std::vector<std::string> t;
  for (const PaginaNav& p : paginas) t.push_back(p.texto());
  return t;
}

// Fixture for the phone board. The board gets the manual `clock`, so long presses and page turns
// at the edge happen when a test advances it, while requests to the server and layout are awaited
// with esperarHasta and esperarCuadro.
class TableroMovil : public EspacioEnPantalla, public ::testing::Test {
 protected:
  explicit TableroMovil(bool columnasPorEstado = true) : EspacioEnPantalla(560, 800) {
    // The server must have the setting before cargado() loads the account, because the board picks
    // its layout from what was loaded.
    if (!columnasPorEstado) server.setColumnasPorEstado(false);
    cargado();
    abrirChat("Equipo de producto");
    vista_ = Gtk::make_managed<GroupBoardMobile>(*controller_, clock);
    navegador_.reemplazarTodo(*vista_);
    EXPECT_TRUE(esperarVisible(*vista_));
  }

  // Valid just for the board by state: porEstado() is null on the classic one, whose pager comes
  // from vista_->navegador().
  NavegadorDeIds& pager() { return vista_->porEstado()->navegador(); }

  // The search starts at the navigator and not at the board, so sheets and pages opened over the
  // board are found too. The lookup runs again on each try, since a rebuild can replace the widget
  // while it waits. Calling it without using the result is a check in itself: the test fails if
  // the widget is never mapped.
  Gtk::Widget& en(const std::string& nombre) {
    Gtk::Widget* widget = nullptr;
    EXPECT_TRUE(esperarHasta([&] { return (widget = buscar(navegador_, nombre)) && widget->get_mapped(); })) << nombre;
    return *widget;
  }

  // Reads the fake server's own data, not the controller's copy, so a new state here shows that
  // the request arrived and not just that the screen changed. An unknown id gives "".
  std::string estadoEnServidor(const std::string& id) {
    for (const Json& tarea : json::list(*server.workspace().chat("c-producto"), "milestones"))
      if (json::text(tarea, "id") == id) return json::text(tarea, "workflowState");
    return "";
  }

  // As a member it is initialised before the constructor's body, so animations are already off
  // when the board is built there. That lets the tests read the current page right after asking
  // for another.
  ConAnimaciones sinAnimaciones_{false};
  GroupBoardMobile* vista_ = nullptr;
};

TEST_F(TableroMovil, ConColumnasPorEstadoPaginaCadaEstadoYSusColumnas) {
  ASSERT_NE(vista_->porEstado(), nullptr) << "with columns by state, only the board by state";
  EXPECT_EQ(vista_->navegador(), nullptr);
  // Activa alone is split, so it takes four of the six pages: the one for all its tasks, its base
  // column and one for each label. Pendiente and Realizada have one page each.
  EXPECT_EQ(textos(pager().paginas()),
            (std::vector<std::string>{"PaginaNav(pending, todas)", "PaginaNav(active, todas)",
                                      "PaginaNav(active, base:active)", "PaginaNav(active, lab-diseno)",
                                      "PaginaNav(active, lab-revision)", "PaginaNav(completed, todas)"}));
  EXPECT_EQ(pager().pagina().texto(), "PaginaNav(active, todas)") << "Activa holds tasks";
  // The page of all tasks does not count as a column: of base, Diseño and the other label, Diseño
  // is the second of three. The first count is the whole state's, the last one the column's.
  EXPECT_EQ(nombreAccesible(en("nav-columna-lab-diseno")), "Activa, 2 tareas, columna 2 de 3: Diseño, 1 tarea");
  EXPECT_EQ(nombreAccesible(en("nav-estado-pending")), "Pendiente, 1 tarea");
  en("subrotulo-lab-revision");
  tocar("nav-estado-pending");
  EXPECT_TRUE(esperarHasta([&] { return pager().pagina().texto() == "PaginaNav(pending, todas)"; }));
  // Of the six pages at most three stay built, so turning pages must also drop those left behind.
  EXPECT_LE(pager().paginador().paginasVivas(), 3u);
  en("tarea-t-103");
}

TEST_F(TableroMovil, UnaTarjetaDeslizadaPasaDeEstadoYDeshacerLaDevuelve) {
  pager().irAEstado(TaskWorkflow::pending);
  const auto destino = pager().destinoAlDeslizar("t-103", 1);
  ASSERT_TRUE(destino);
  EXPECT_EQ(destino->texto(), "DestinoNav(active, base:active)") << "the entry of a split Activa";
  EXPECT_FALSE(pager().destinoAlDeslizar("t-103", -1)) << "nothing before Pendiente";
  Gtk::Widget& tarjeta = en("board-card-t-103");
  ASSERT_TRUE(esperarCuadro(tarjeta));
  // The drag goes sideways by 60% of the card's width, far enough to count as a swipe, and to the
  // right, which matches the direction 1 asked about above.
  arrastrarEn(tarjeta, 20, 20, tarjeta.get_allocated_width() * 0.6, 0, 8);
  ASSERT_TRUE(esperarToast("Movida a Activa"));
  // This wait has to come before the undo: the task began as pending, so without it the last check
  // could pass before anything had been sent.
  EXPECT_TRUE(esperarHasta([&] { return estadoEnServidor("t-103") == "active"; }));
  tocar("toast-accion");
  EXPECT_TRUE(esperarHasta([&] { return estadoEnServidor("t-103") == "pending"; }));
}

TEST_F(TableroMovil, UnaTarjetaLevantadaJuntoAlBordePasaPaginasYCaeAlli) {
  pager().irAEstado(TaskWorkflow::pending);
  Gtk::Widget& fila = en("tarea-t-103");
  ASSERT_TRUE(esperarCuadro(fila));
  apretarEn(fila, 40, 30);
  clock.advance(Millis(500));
  ASSERT_EQ(pager().arrastrando(), std::optional<std::string>("t-103")) << "a long press lifts it";
  // The pointer at (x, y) of the pager, sent as the press's window takes it:
  // in the coordinates of the card's row, wherever that row went.
  auto alPunto = [&](double x, double y, bool soltar = false) {
    int fx = 0, fy = 0;
    // Gives the row's origin in the pager's coordinates, and subtracting it turns a pager point
    // into a row point: with the origin at (10, 120), the point (280, 150) is sent as (270, 30).
    // It is worked out on each call because turning pages moves the row.
    fila.translate_coordinates(pager(), 0, 0, fx, fy);
    if (soltar) soltarDondeSeApreto(fila, x - fx, y - fy);
    else moverEn(fila, x - fx, y - fy);
  };
  const double ancho = pager().get_allocated_width();
  alPunto(ancho / 2, 150);
  alPunto(ancho - 20, 150);
  // 649 ms and then 1 ms pin the limit exactly: a turn that came early would show in the first
  // check, a late one in the second.
  clock.advance(Millis(649));
  EXPECT_EQ(pager().pagina().texto(), "PaginaNav(pending, todas)");
  clock.advance(Millis(1));
  EXPECT_EQ(pager().pagina().texto(), "PaginaNav(active, todas)") << "one turn after 650 ms";
  // The pointer has not moved since the last turn, so resting at the edge is enough to go on
  // turning.
  clock.advance(Millis(650));
  EXPECT_EQ(pager().pagina().texto(), "PaginaNav(active, base:active)") << "and one more every 650 ms";
  alPunto(ancho / 2, 300);
  // 2000 ms would hold three more turns of 650 ms, so a timer left running after the pointer goes
  // away from the edge would show.
  clock.advance(Millis(2000));
  EXPECT_EQ(pager().pagina().texto(), "PaginaNav(active, base:active)") << "back in the middle, it stops";
  // The page reached by turning needs its layout before a drop can land on it. The short move that
  // follows then brings the drag over that page before the release.
  ASSERT_TRUE(esperarCuadro(pager()));
  alPunto(ancho / 2, 310);
  alPunto(ancho / 2, 310, true);
  EXPECT_TRUE(esperarHasta([&] { return estadoEnServidor("t-103") == "active"; }));
  EXPECT_TRUE(esperarHasta([&] { return !pager().arrastrando(); }));
}

TEST_F(TableroMovil, UnaPresionLargaSoltadaEnSuLugarAbreElSelectorDeDestino) {
  pager().irAEstado(TaskWorkflow::pending);
  Gtk::Widget& fila = en("tarea-t-103");
  ASSERT_TRUE(esperarCuadro(fila));
  apretarEn(fila, 40, 30);
  clock.advance(Millis(500));
  // The card is already lifted here, so the chooser below comes from letting go without having
  // moved, not from a press too short to count.
  ASSERT_TRUE(pager().arrastrando());
  soltarDondeSeApreto(fila, 40, 30);
  en("mover-a-por-estado");
  EXPECT_EQ(estadoEnServidor("t-103"), "pending") << "nothing moved";
}

TEST_F(TableroMovil, LaFilaDeUnaTareaOfreceMoverAComoAccion) {
  pager().irAEstado(TaskWorkflow::pending);
  // The row offers the same chooser through ATK, so a screen reader can move a task without the
  // long press or the swipe.
  AtkObject* accesible = en("tarea-t-103").get_accessible()->gobj();
  ASSERT_TRUE(ATK_IS_ACTION(accesible));
  AtkAction* accion = ATK_ACTION(accesible);
  ASSERT_EQ(atk_action_get_n_actions(accion), 1);
  EXPECT_STREQ(atk_action_get_name(accion, 0), "Mover a…");
  EXPECT_TRUE(atk_action_do_action(accion, 0));
  en("mover-a-por-estado");
}

TEST_F(TableroMovil, UnaPresionLargaEnUnaPestanaAbreLasOpcionesDeSuColumna) {
  Gtk::Widget& pestana = en("nav-columna-lab-diseno");
  EXPECT_EQ(pestana.get_accessible()->get_description(), "Mantener apretado para las opciones de la columna");
  ASSERT_TRUE(esperarCuadro(pestana));
  apretarEn(pestana, 10, 10);
  clock.advance(Millis(500));
  // The menu is expected while the button is still down: the options come from the press lasting
  // 500 ms, not from the release.
  en("menu-columna-renombrar");
  soltarDondeSeApreto(pestana, 10, 10);
  // A tap on this tab would have gone to the page of lab-diseno, so staying on the page of all
  // tasks shows that the release was not taken as one.
  EXPECT_EQ(pager().pagina().texto(), "PaginaNav(active, todas)") << "the long press is no tap on the tab";
}

TEST_F(TableroMovil, NuevaTareaDesdeRealizadaLaCreaEnPendienteYVaAllí) {
  pager().irAEstado(TaskWorkflow::completed);
  // The test has to start away from Pendiente, or ending there would prove nothing.
  ASSERT_EQ(pager().pagina().estado, TaskWorkflow::completed);
  tocar("fab_group_board_new_task");
  auto* titulo = dynamic_cast<Gtk::TextView*>(&en("hito-titulo-texto"));
  ASSERT_NE(titulo, nullptr);
  titulo->get_buffer()->set_text("Ordenar el archivo");
  tocar("hito-crear");
  // Stays null until a task with the title appears on the server, which is how the wait knows it
  // is done. It holds a copy, so it can be read after the loop.
  Json creada;
  ASSERT_TRUE(esperarHasta([&] {
    for (const Json& t : json::list(*server.workspace().chat("c-producto"), "milestones"))
      if (json::text(t, "title") == "Ordenar el archivo") creada = t;
    return !creada.is_null();
  }));
  EXPECT_EQ(json::text(creada, "workflowState"), "pending");
  EXPECT_TRUE(esperarHasta([&] { return pager().pagina().estado == TaskWorkflow::pending; }))
      << "the pager goes where the new task lands";
}

TEST_F(TableroMovil, NuevaTareaFlotaEnElColorDelPrograma) {
  Gtk::Widget& boton = en("fab_group_board_new_task");
  ASSERT_TRUE(esperarCuadro(boton));
  const int ancho = boton.get_allocated_width(), alto = boton.get_allocated_height();
  // The button is drawn on a surface of its own size, so what lies behind or around it in the
  // window does not reach the pixel that is read.
  auto superficie = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, ancho, alto);
  auto cr = Cairo::Context::create(superficie);
  gtk_widget_draw(GTK_WIDGET(boton.gobj()), cr->cobj());
  // Cairo asks for a flush before the surface's bytes are read directly, or pending drawing could
  // be missing from them.
  superficie->flush();
  // Inside the rounded fill, clear of the icon and the text.
  const unsigned char* pixel = superficie->get_data() + (alto / 2) * superficie->get_stride() + 6 * 4;
  const Argb primario = coloresDelTema(boton).primary;
  // ARGB32 keeps each pixel as one 32-bit number, so on a little-endian machine its bytes run
  // blue, green, red, alpha and red is at index 2. For a primary of 0xFF336699 that byte should be
  // 0x33, which is 51; the margin of 2 allows for rounding.
  EXPECT_NEAR(pixel[2], (primario >> 16) & 0xFF, 2);
  EXPECT_NEAR(pixel[1], (primario >> 8) & 0xFF, 2);
  EXPECT_NEAR(pixel[0], primario & 0xFF, 2);
}

TEST_F(TableroMovil, EnUnChatDeVisitaNoSeArmanColumnas) {
  // The button has to be there first, so that its absence later can be put down to the visit.
  en("nav-nueva-columna");
  EXPECT_FALSE(nombreAccesible(en("nav-columna-lab-diseno")).empty());
  (*WorkspaceControllerTestAccess::chat(*controller_, "c-producto"))["visita"] = true;
  // The flag was written straight into the chat's data, which tells nobody, so the listeners have
  // to be notified for the board to follow.
  controller_->notifyListeners();
  EXPECT_TRUE(esperarHasta([&] { return buscar(navegador_, "nav-nueva-columna") == nullptr; }))
      << "no new-column button while only visiting";
  // The tab is looked up again because the notification may have rebuilt it. The tab itself stays
  // for a visitor; what goes is the hint of its options.
  EXPECT_EQ(en("nav-columna-lab-diseno").get_accessible()->get_description(), "")
      << "nor the long press's options on a tab";
  EXPECT_FALSE(hayMenuDelTableroPorEstado(*controller_)) << "nor the board menu in the title bar";
}

TEST_F(TableroMovil, LaHojaDeColumnasListaCadaEstadoConSusCuentas) {
  // The menu is tested outside its title bar: a box holding it takes the board's place as the
  // navigator's content, and the test does not use vista_ from there on.
  auto& menu = menuDelTableroPorEstado(*controller_);
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  caja.pack_start(menu, Gtk::PACK_SHRINK);
  navegador_.reemplazarTodo(caja);
  caja.show_all();
  EXPECT_TRUE(hayMenuDelTableroPorEstado(*controller_));
  tocar("menu-tablero-movil");
  tocar("menu-tablero-columnas");
  Gtk::Widget& hoja = en("hoja-columnas-del-tablero");
  en("hoja-columna-lab-diseno");
  en("hoja-menu-columna-lab-revision");
  EXPECT_TRUE(muestra(hoja, "1 tareas")) << "the count reads \" tareas\" for a single task too";
  EXPECT_TRUE(muestra(hoja, "0 tareas · base"));
  en("hoja-nueva-columna-completed");
}

// The same board where the server gives the group the classic columns.
class TableroMovilClasico : public TableroMovil {
 protected:
  // The choice goes through the base constructor because the account is loaded and the board built
  // there; changing it in this body would come too late.
  TableroMovilClasico() : TableroMovil(false) {}
};

TEST_F(TableroMovilClasico, TresPaginasSinPestanasYElDeslizadoSoloCambiaElEstado) {
  ASSERT_NE(vista_->navegador(), nullptr);
  EXPECT_EQ(vista_->porEstado(), nullptr);
  // This local name hides the fixture's pager(), which would dereference the null porEstado() on
  // this board.
  NavegadorDeIds& pager = *vista_->navegador();
  EXPECT_EQ(textos(pager.paginas()), (std::vector<std::string>{"PaginaNav(pending, todas)", "PaginaNav(active, todas)",
                                                               "PaginaNav(completed, todas)"}));
  EXPECT_EQ(buscar(navegador_, "nav-columnas"), nullptr) << "states are never split";
  // t-101 is active, so one step forward is Realizada. With no columns to choose from, the target
  // is the state's entry and not a named column as on the split board.
  EXPECT_EQ(pager.destinoAlDeslizar("t-101", 1)->texto(), "DestinoNav(completed, entrada)");
  EXPECT_EQ(pager.destinoAlDeslizar("t-101", 1)->nombre, "Realizada");
  pager.irAEstado(TaskWorkflow::pending);
  Gtk::Widget* tarjeta = nullptr;
  ASSERT_TRUE(esperarHasta([&] { return (tarjeta = buscar(navegador_, "board-card-t-103")) && tarjeta->get_mapped(); }));
  ASSERT_TRUE(esperarCuadro(*tarjeta));
  arrastrarEn(*tarjeta, 20, 20, tarjeta->get_allocated_width() * 0.6, 0, 8);
  ASSERT_TRUE(esperarToast("Movida a Activa"));
  const fake::FakeRequest* pedido = server.lastRequest("PATCH", "/api/milestones/t-103");
  ASSERT_NE(pedido, nullptr);
  EXPECT_EQ(json::text(pedido->json, "workflowState"), "active");
  EXPECT_FALSE(pedido->json.contains("labelId")) << "only the state is asked for";
}

// The pager alone, over plain texts, its page changes on manual frames.
class PaginadorPorEstado : public ConGtk, public ::testing::Test {
 protected:
  // The setup is here and not in a constructor because ASSERT_TRUE returns from the function it is
  // in, which a constructor does not allow.
  void SetUp() override {
    animaciones_.emplace();
    auto cuadros = std::make_unique<CuadrosManuales>();
    // The raw pointer is taken before the ownership moves to the pager. It is good for stepping
    // frames as long as the pager lives.
    cuadros_ = cuadros.get();
    nav_ = Gtk::make_managed<NavegadorPorEstado<std::string>>(reloj_, std::move(cuadros));
    nav_->mostrar(parametros("grupo-1", 6));
    ventana_.mostrar(*nav_);
    ASSERT_TRUE(esperarVisible(nav_->paginador()));
    // Drops the page changes reported while the pager was first shown, so each test sees just its
    // own.
    vistas_.clear();
  }

  // Activa split in `columnas` columns (the first one holds an item), for
  // what `clave` names.
  NavegadorPorEstado<std::string>::Parametros parametros(std::string clave, int columnas) {
    NavegadorPorEstado<std::string>::Parametros p;
    EstadoNav<std::string> activa{TaskWorkflow::active, {}, true};
    for (int i = 1; i <= columnas; ++i)
      activa.columnas.push_back({"a" + std::to_string(i), "Columna " + std::to_string(i), {}});
    // Needs `columnas` to be at least 1, since the first column is written without a check. The
    // pages come to `columnas` + 3: Pendiente, all of Activa, each column and Realizada, so 6
    // columns give 9 pages and 2 give 5.
    activa.columnas[0].items = {"x"};
    activa.columnas[0].entrada = true;
    p.estados = {{TaskWorkflow::pending, {{"p", "Pendiente", {}}}, false}, activa,
                 {TaskWorkflow::completed, {{"r", "Realizada", {}}}, false}};
    p.id = [](const std::string& s) { return s; };
    p.tarjeta = [](const std::string& s, std::function<void()>) -> Gtk::Widget& {
      return *Gtk::make_managed<Gtk::Label>(s);
    };
    p.vacio = [](TaskWorkflow, const ColumnaNav<std::string>*) { return std::pair<std::string, std::string>{"Nada", ""}; };
    // The key tells one board from another: showing the same key again updates the board in place,
    // while a new key starts over on the initial page.
    p.clave = std::move(clave);
    p.alCambiarPagina = [this](const PaginaNav& pagina) { vistas_.push_back(pagina.texto()); };
    // Moving and dropping are refused and their callbacks do nothing, so these tests deal with
    // page changes alone.
    p.puedeMover = [](const std::string&) { return false; };
    p.puedeSoltar = [](const std::string&, TaskWorkflow, const std::optional<std::string>&) { return false; };
    p.alSoltar = [](const std::string&, TaskWorkflow, const std::optional<std::string>&) {};
    p.elegirDestino = [](const std::string&) {};
    p.mover = [](std::string, TaskWorkflow, std::optional<std::string>) -> Task<bool> { co_return false; };
    return p;
  }

  // Steps frames until the animation ends, but no more than 60, or 960 ms. An animation that never
  // settled would then show up in the checks that follow instead of hanging the test.
  void animar() {
    for (int i = 0; i < 60 && nav_->paginador().animando(); ++i) cuadros_->cuadro(ms_ += 16);
  }

  std::optional<ConAnimaciones> animaciones_;
  ManualClock reloj_;
  VentanaDePrueba ventana_{560, 700};
  CuadrosManuales* cuadros_ = nullptr;
  NavegadorPorEstado<std::string>* nav_ = nullptr;
  std::vector<std::string> vistas_;
  // Time of the last frame, kept between calls so that it only goes forward; every frame adds to
  // it first.
  std::int64_t ms_ = 0;
};

TEST_F(PaginadorPorEstado, IrACercaAnimaYLejosSalta) {
  ASSERT_EQ(nav_->paginas().size(), 9u) << "Pendiente, Todas and six columns, Realizada";
  ASSERT_EQ(nav_->pagina().texto(), "PaginaNav(active, todas)");
  // The pager starts at index 1, the page of all Activa; a1, a2 and a3 follow at 2, 3 and 4, so
  // index 4 is a3.
  nav_->irA(nav_->paginas()[4]);  // three pages on
  EXPECT_TRUE(nav_->paginador().animando()) << "three pages away animates";
  // Two frames, at 16 and 146 ms, leave the animation partway, so the position must lie strictly
  // between the two pages.
  cuadros_->cuadro(ms_ += 16);
  cuadros_->cuadro(ms_ += 130);
  EXPECT_GT(nav_->paginador().posicion(), 1);
  EXPECT_LT(nav_->paginador().posicion(), 4);
  animar();
  EXPECT_DOUBLE_EQ(nav_->paginador().posicion(), 4);
  EXPECT_EQ(vistas_, std::vector<std::string>{"PaginaNav(active, a3)"}) << "pages swept past never become current";
  // From index 4 to index 8 there are four pages, one more than the move that animated.
  nav_->irA(nav_->paginas()[8]);
  EXPECT_FALSE(nav_->paginador().animando()) << "four pages away jumps";
  EXPECT_DOUBLE_EQ(nav_->paginador().posicion(), 8);
  EXPECT_EQ(nav_->pagina().texto(), "PaginaNav(completed, todas)");
}


TEST_F(PaginadorPorEstado, OtroTableroVuelveAlInicioYUnaColumnaQueSeVaALaPrimeraDeSuEstado) {
  nav_->irA(PaginaNav{TaskWorkflow::active, "a3"});
  animar();
  ASSERT_EQ(nav_->pagina().texto(), "PaginaNav(active, a3)");
  // Same key but only a1 and a2 left, so a3 has no page to keep. The pager falls back to the first
  // page of the same state, at index 1.
  nav_->mostrar(parametros("grupo-1", 2));
  EXPECT_EQ(nav_->pagina().texto(), "PaginaNav(active, todas)") << "its column gone";
  EXPECT_FALSE(nav_->paginador().animando()) << "at once";
  EXPECT_DOUBLE_EQ(nav_->paginador().posicion(), 1);
  // Leaves the initial page again, for a column that both boards have. Without this step, ending
  // on the page of all tasks would not show that the new key made the pager start over.
  nav_->irA(PaginaNav{TaskWorkflow::active, "a2"});
  animar();
  nav_->mostrar(parametros("grupo-2", 2));
  EXPECT_EQ(nav_->pagina().texto(), "PaginaNav(active, todas)")
      << "another board starts on its initial page, even where the same page exists";
}

}  // namespace
}  // namespace zavilo::testing
