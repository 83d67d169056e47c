// Section 2's people, status and teams screens on the fake server: the
// grid's pages, the desktop panel's columns, the status editor's name check
// and a saved status, and a visit to another team reaching the server.

#include <gtest/gtest.h>

#include <gtkmm/entry.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/textview.h>

#include "features/resumen/presentation/widgets/crear_estado.h"
#include "features/resumen/presentation/widgets/equipo_views.h"
#include "features/resumen/presentation/widgets/vistas_de_personas.h"
#include "widgets/resumen/resumen_en_pantalla.h"

namespace zavilo::testing {
namespace {

// Puts the people, status and team widgets on the overview's navigator and works them through
// their widget names, so a renamed widget breaks these tests. The tests begin with a loaded
// overview, push one widget and then read the result from the widget tree, the controller or the
// fake server. Taps and reloads finish later, on the event loop, so their outcome is waited for
// and not read at once. ASSERT guards the steps that later lines build on, and EXPECT the rest.
class PersonasTest : public ResumenEnPantalla, public ::testing::Test {
 protected:
  // The desktop teams view on screen over a loaded overview with its teams.
  EquipoEscritorio& equiposEnPantalla(AccionesDeEquipos acciones = {}) {
    MobileWorkspaceController& c = resumenCargado();
    // The teams are waited for before the view is built, so it starts with them. This is an EXPECT
    // because ASSERT returns without a value, which does not compile in a function that returns a
    // reference.
    EXPECT_TRUE(esperarHasta([&] { return c.equipos().habilitado; }));
    auto& vista = *Gtk::make_managed<EquipoEscritorio>(
        c, std::move(acciones), []() -> Gtk::Widget& { return *Gtk::make_managed<Gtk::Label>("personas"); });
    (void)navegador().push(vista);
    EXPECT_TRUE(esperarVisible(vista));
    return vista;
  }

  // A label that is not there reads as "", like an empty one, so a wait that compares the text
  // keeps trying until the label appears.
  std::string textoDe(const std::string& nombre) {
    auto* label = buscarComo<Gtk::Label>(navegador(), nombre);
    return label ? label->get_text().raw() : "";
  }
};

TEST_F(PersonasTest, TheGridPagesByNineAndKeepsItsPage) {
  ventana().redimensionar(560, 800);
  // Ten people besides the user: two pages, the second with one tile.
  for (int i = 0; i < 5; ++i)
    server.workspace().addUser({"u-extra-" + std::to_string(i), "Persona " + std::to_string(i), "extra" + std::to_string(i),
                                "", "America/Argentina/Buenos_Aires"});
  // The extra users are added before this first load, so the grid is built with all ten and needs
  // no reload to show the second page.
  MobileWorkspaceController& c = resumenCargado();
  auto& grilla = *Gtk::make_managed<PeopleGrid>(c, [](const std::string&) {}, [] {});
  (void)navegador().push(grilla);
  ASSERT_TRUE(esperarVisible(grilla));
  ASSERT_TRUE(esperarHasta([&] { return textoDe("personas-pagina-texto") == "1 / 2"; }));
  EXPECT_FALSE(buscar(navegador(), "personas-pagina-anterior")->is_sensitive());
  EXPECT_TRUE(buscar(navegador(), "personas-mi-estado"));
  retratar(navegador(), "personas-grilla-560.png");
  tocar("personas-pagina-siguiente");
  ASSERT_TRUE(esperarHasta([&] { return textoDe("personas-pagina-texto") == "2 / 2"; }));
  // The buttons at both ends stay on screen but go insensitive: "anterior" on page one,
  // "siguiente" here on the last.
  EXPECT_FALSE(buscar(navegador(), "personas-pagina-siguiente")->is_sensitive());
  auto* segunda = buscarComo<Gtk::Stack>(navegador(), "personas-paginas");
  ASSERT_TRUE(segunda);
  // The stack's visible child is the grid of the page in view, so its children are that page's
  // tiles: 10 people less the 9 of the first page leave 1.
  EXPECT_EQ(dynamic_cast<Gtk::Grid*>(segunda->get_visible_child())->get_children().size(), 1u);
  // A reload of the overview keeps the page.
  auto otra = watch(c.refresh());
  ASSERT_TRUE(pumpUntil([&] { return otra->done; }));
  // Lets work queued by the reload run first, so that a late jump back to page one would show in
  // the checks below.
  pumpPending();
  // The index counts from zero, so 1 here is the "2 / 2" of the label.
  EXPECT_EQ(grilla.paginaActual(), 1u);
  EXPECT_EQ(textoDe("personas-pagina-texto"), "2 / 2");
  EXPECT_TRUE(interactivosSinNombre(grilla).empty());
}

TEST_F(PersonasTest, TheDesktopPanelHasAColumnPer260Pixels) {
  MobileWorkspaceController& c = resumenCargado();
  auto& panel = *Gtk::make_managed<DesktopPeoplePanel>(c, [](const std::string&) {}, [] {});
  (void)navegador().push(panel);
  ASSERT_TRUE(esperarVisible(panel));
  EXPECT_TRUE(esperarHasta([&] { return muestra(navegador(), "Personas · 5"); }));
  EXPECT_TRUE(buscar(navegador(), "mi-estado-escritorio"));
  for (const int ancho : {1280, 901}) {
    ventana().redimensionar(ancho, 800);
    // Integer division drops the part of a column that does not fit. A panel 1280 wide gives (1280
    // - 48) / 260 = 4 columns, and one 901 wide gives 853 / 260 = 3; the clamp keeps the result
    // from 1 to 6.
    const int columnas = std::clamp((panel.get_allocated_width() - 48) / 260, 1, 6);
    ASSERT_TRUE(esperarHasta([&] {
      // The grid is looked up again on each try, so a grid replaced after the resize is not read
      // through an old pointer.
      auto* grilla = buscarComo<Gtk::Grid>(navegador(), "personas-panel-grilla");
      if (!grilla) return false;
      int maximo = 0;
      for (Gtk::Widget* hijo : grilla->get_children())
        maximo = std::max(maximo, grilla->child_property_left_attach(*hijo).get_value());
      // Columns count from zero, hence the + 1. Five people can't fill more than five columns,
      // hence the min: with 4 columns the highest one used is 3, and 3 + 1 = 4.
      return maximo + 1 == std::min(columnas, 5);
    })) << ancho;
  }
  retratar(navegador(), "personas-panel-901.png");
}

TEST_F(PersonasTest, TheStatusEditorRefusesATakenNameAndSavesANewOne) {
  MobileWorkspaceController& c = resumenCargado();
  // With no status passed in, the editor makes a new one, which is why the list grows by one at
  // the end.
  auto& editor = *Gtk::make_managed<CreateStatus>(c, std::nullopt);
  (void)navegador().push(editor);
  ASSERT_TRUE(esperarVisible(editor));
  auto* nombre = buscarComo<Gtk::Entry>(navegador(), "estado-nombre");
  auto* codigo = buscarComo<Gtk::Entry>(navegador(), "estado-codigo");
  ASSERT_TRUE(nombre && codigo);
  // Taken before the first attempt, so that a refused save that still added a status would show.
  const std::size_t antes = c.options().size();
  nombre->set_text("disponible");
  tocar("estado-guardar");
  EXPECT_TRUE(esperarHasta([&] { return textoDe("estado-nombre-error") == "Ese nombre ya existe."; }));
  // Three spaces are not an empty string: the refusal shows that the name is trimmed before it is
  // checked.
  nombre->set_text("   ");
  tocar("estado-guardar");
  EXPECT_TRUE(esperarHasta([&] { return textoDe("estado-nombre-error") == "Escribí un nombre."; }));
  nombre->set_text("  Foco  ");
  // One digit short. The name is good by now, so the error has to come under the code and not
  // under the name.
  codigo->set_text("#53f74");
  tocar("estado-guardar");
  EXPECT_TRUE(esperarHasta([&] { return textoDe("estado-codigo-error") == "Usá el formato #RRGGBB."; }));
  EXPECT_EQ(c.options().size(), antes);
  codigo->set_text("#53f745");
  retratar(navegador(), "estado-editor.png");
  tocar("estado-guardar");
  ASSERT_TRUE(esperarHasta([&] { return c.options().size() == antes + 1; }));
  EXPECT_EQ(c.options().back().name, "Foco");
  // The code typed in lower case is kept in upper case, just as "  Foco  " is kept without its
  // spaces.
  EXPECT_EQ(c.options().back().color, "#53F745");
  EXPECT_TRUE(esperarHasta([&] { return buscar(navegador(), "crear-estado") == nullptr; }));
}

TEST_F(PersonasTest, AVisitReachesTheServerAndOpensTheTeamsChat) {
  std::string abierto;
  AccionesDeEquipos acciones;
  acciones.onOpenChat = [&](const std::string& chatId) { abierto = chatId; };
  equiposEnPantalla(acciones);
  MobileWorkspaceController& c = resumen();
  // The first of the user's teams settles as the chosen one.
  ASSERT_TRUE(esperarHasta([&] { return c.equipoElegido == std::optional<std::string>("eq-producto"); }));
  EXPECT_TRUE(esperarHasta([&] { return buscar(navegador(), "equipo-abrir-grupo") != nullptr; }));
  // The user is not in this team, so its detail offers a visit where the user's own team offered
  // to open the group.
  tocar("equipo-tarjeta-eq-soporte");
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador(), "equipo-entrar-de-visita") != nullptr; }));
  retratar(navegador(), "equipo-escritorio.png");
  tocar("equipo-entrar-de-visita");
  // The callback gets the id of the team's chat, not the id of the team that was tapped.
  ASSERT_TRUE(esperarHasta([&] { return abierto == "c-soporte"; }));
  // The server holds the visit: the teams reload marks it, and the group opens as a visit.
  ASSERT_TRUE(esperarHasta([&] {
    // The team is looked up on each try because the mark comes with a reload; one not found counts
    // as not yet marked.
    auto soporte = c.equipos().porId("eq-soporte");
    return soporte && soporte->soyVisita;
  }));
  EXPECT_TRUE(esperarHasta([&] { return buscar(navegador(), "equipo-abrir-grupo-visita") != nullptr; }));
}

TEST_F(PersonasTest, ChoosingAStatusInThePickerClosesIt) {
  equiposEnPantalla();
  MobileWorkspaceController& c = resumen();
  tocar("equipo-mi-estado");
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador(), "estado-opcion-ocupado") != nullptr; }));
  tocar("estado-opcion-ocupado");
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador(), "selector-de-estado") == nullptr; }));
  // Read from the controller, so the tap must have changed the user's status and not just closed
  // the picker.
  EXPECT_EQ(c.shown(*c.me()).id, "ocupado");
}

// A reload that brings the same statuses leaves the picker's rows as they
// are: a row built again between a press and its release lost the click.
TEST_F(PersonasTest, AReloadThatChangesNoStatusKeepsThePickersRows) {
  equiposEnPantalla();
  MobileWorkspaceController& c = resumen();
  tocar("equipo-mi-estado");
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador(), "estado-opcion-ocupado") != nullptr; }));
  Gtk::Widget* fila = buscar(navegador(), "estado-opcion-ocupado");
  bool recargado = false;
  // The lambda captures nothing and takes what it needs as parameters. A coroutine keeps its
  // parameters in its own frame, while captures would live in the lambda object, which is gone at
  // the end of this statement, before the reload ends.
  spawn([](MobileWorkspaceController& c, bool& listo) -> Task<> {
    co_await c.refresh();
    listo = true;
  }(c, recargado), "[prueba] ");
  ASSERT_TRUE(esperarHasta([&] { return recargado; }));
  // A frame drawn after the reload gives a rebuild the chance to happen before the row is compared
  // by its address.
  ASSERT_TRUE(esperarCuadro(*fila));
  EXPECT_EQ(buscar(navegador(), "estado-opcion-ocupado"), fila);
}

TEST_F(PersonasTest, ATeamOfTheUserIsAskedForATaskFromItsDetail) {
  equiposEnPantalla();
  MobileWorkspaceController& c = resumen();
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador(), "equipo-pedir-tarea") != nullptr; }));
  // Counted on the server, so the growth by one further down proves that the request arrived and
  // not just that the screen changed.
  const std::size_t antes = server.workspace().chat("c-producto")->at("milestones").size();
  tocar("equipo-pedir-tarea");
  ASSERT_TRUE(esperarHasta([&] { return muestra(navegador(), "Pedir tarea a Producto"); }));
  auto* titulo = buscarComo<Gtk::TextView>(navegador(), "hito-titulo-texto");
  ASSERT_TRUE(titulo);
  titulo->get_buffer()->set_text("Revisar la encuesta");
  tocar("hito-crear");
  // The request reaches the team's group, and the team's list is read again.
  ASSERT_TRUE(esperarHasta([&] { return server.workspace().chat("c-producto")->at("milestones").size() == antes + 1; }));
  EXPECT_TRUE(esperarHasta([&] {
    auto lista = c.tareasDeEquipo().find("eq-producto");
    // The map may have no entry for the team until its list is read, so a missing one means to go
    // on waiting.
    if (lista == c.tareasDeEquipo().end()) return false;
    return std::any_of(lista->second.begin(), lista->second.end(),
                       [](const MobileTask& t) { return t.title == "Revisar la encuesta"; });
  }));
  EXPECT_TRUE(esperarToast("Tarea creada"));
}

}  // namespace
}  // namespace zavilo::testing
