/*
 * Exercises a navigator that stacks pages and modal layers and gives each opener an answer when
 * its page closes. Tests open pages, keep the watched outcome, then close them by key, click, code
 * or a step back and check which outcomes finished and how many routes remain. Guards can refuse
 * an exit, and a separate guard restores a root when the stack is left empty. The fixture captures
 * the debug log, so tests can also check what was reported.
 */
#include "core/navegacion/navegacion_segura.h"
#include "core/navegacion/navegador.h"
#include "core/runtime/debug_log.h"

#include "support/task_outcome.h"
#include "widget_support/arnes.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <string>
#include <vector>

namespace zavilo {
namespace {

using zavilo::testing::watch;

// The name doubles as the key by which tests find the page again. The label is managed, so the
// container that takes it owns it.
Gtk::Label& pagina(const char* nombre) {
  auto* label = Gtk::make_managed<Gtk::Label>(nombre);
  label->set_name(nombre);
  return *label;
}

// A guard whose answer the test sets.
struct GuardiaFija : GuardiaDeSalida {
  bool deja = false;
  // Counts the notices of a refused exit.
  int rechazos = 0;
  bool puedeSalir() const override { return deja; }
  void salidaRechazada() override { ++rechazos; }
};

class NavegadorTest : public zavilo::testing::ConGtk, public ::testing::Test {
 protected:
  // The log sink is installed last, so log_ holds nothing from setting up the root and the window.
  void SetUp() override {
    navegador_.ponerRaiz(pagina("inicio"));
    ventana_.mostrar(navegador_);
    setDebugLogSink([this](std::string_view linea) { log_.emplace_back(linea); });
  }
  // The sink captures this fixture and writes to log_, which is destroyed before the other
  // members, so it must be removed first.
  void TearDown() override { setDebugLogSink(nullptr); }

  zavilo::testing::VentanaDePrueba ventana_;
  Navegador& navegador_ = *Gtk::make_managed<Navegador>();
  std::vector<std::string> log_;
};

// The pushed page leaves its outcome pending until cerrar delivers a value of the type named in
// push, here 42. The route count goes from 1 to 2 and back.
TEST_F(NavegadorTest, UnaPaginaContestaAlCerrarse) {
  Gtk::Label& detalle = pagina("detalle");
  auto respuesta = watch(navegador_.push<int>(detalle));
  EXPECT_EQ(navegador_.cantidadDeRutas(), 2u);
  EXPECT_FALSE(respuesta->done);
  EXPECT_TRUE(navegador_.cerrar(detalle, 42));
  ASSERT_TRUE(respuesta->done);
  EXPECT_EQ(respuesta->value, std::optional<int>(42));
  EXPECT_EQ(navegador_.cantidadDeRutas(), 1u);
}

// Each Escape closes one thing, from the top: the dialog, the sheet, then the pushed page. The
// fourth finds only the root, which stays and leaves the single log line checked at the end.
TEST_F(NavegadorTest, EscCierraPrimeroLaCapaDeArribaYNuncaLaRaiz) {
  auto pagina2 = watch(navegador_.push<int>(pagina("detalle")));
  auto hoja = watch(navegador_.abrir<int>(Capa::hoja, pagina("hoja")));
  auto dialogo = watch(navegador_.abrir<int>(Capa::dialogo, pagina("dialogo")));
  zavilo::testing::dejarDibujar();

  zavilo::testing::tecla(navegador_, GDK_KEY_Escape);
  EXPECT_TRUE(dialogo->done);
  // The outer optional is set and the inner one empty: the dialog finished, but without an answer.
  EXPECT_EQ(dialogo->value, std::optional<std::optional<int>>(std::optional<int>()));
  EXPECT_FALSE(hoja->done);
  zavilo::testing::tecla(navegador_, GDK_KEY_Escape);
  EXPECT_TRUE(hoja->done);
  EXPECT_FALSE(pagina2->done);
  zavilo::testing::tecla(navegador_, GDK_KEY_Escape);
  EXPECT_TRUE(pagina2->done);
  zavilo::testing::tecla(navegador_, GDK_KEY_Escape);
  EXPECT_EQ(navegador_.cantidadDeRutas(), 1u);
  EXPECT_NE(zavilo::testing::buscar(navegador_, "inicio"), nullptr);
  EXPECT_EQ(log_, (std::vector<std::string>{"RutaRaiz: se ignoró un pop sobre la pantalla principal."}));
}

// The toast is shown first, yet comes after both later scrims, because layers are ordered by kind
// and not by time of opening. The dialog and the menu sit inside a scrim each, while the toast is
// a direct child.
TEST_F(NavegadorTest, LasCapasSeApilanPorTipoYLosBotonesDeVentanaQuedanArriba) {
  auto* botonCerrar = Gtk::make_managed<Gtk::Button>("x");
  navegador_.ranuraDeVentana().add(*botonCerrar);
  botonCerrar->show();
  Gtk::Label& toast = pagina("toast");
  navegador_.mostrar(Capa::toast, toast, {.modal = false, .vertical = Gtk::ALIGN_END});
  auto dialogo = watch(navegador_.abrir(Capa::dialogo, pagina("dialogo")));
  auto menu = watch(navegador_.abrir(Capa::menu, pagina("menu")));
  std::vector<std::string> orden;
  for (Gtk::Widget* hijo : navegador_.get_children()) orden.push_back(hijo->get_name());
  EXPECT_EQ(orden, (std::vector<std::string>{"pila-de-rutas", "scrim", "scrim", "toast", "ranura-de-ventana"}));
  EXPECT_TRUE(navegador_.esTope(*zavilo::testing::buscar(navegador_, "menu")));
  EXPECT_FALSE(navegador_.esTope(toast)) << "a toast is not modal";
  // The first step back closes the menu and the second the dialog; the toast does not count.
  navegador_.atras();
  navegador_.atras();
  EXPECT_TRUE(menu->done && dialogo->done);
}

TEST_F(NavegadorTest, ElScrimCierraAlTocarFueraPeroNoDentro) {
  auto* contenido = Gtk::make_managed<Gtk::Label>("¿Seguro?");
  contenido->set_name("contenido");
  contenido->set_size_request(200, 100);
  auto respuesta = watch(navegador_.abrir<bool>(Capa::dialogo, *contenido));
  ASSERT_TRUE(zavilo::testing::esperarVisible(*contenido));
  zavilo::testing::clic(*contenido);
  EXPECT_FALSE(respuesta->done);
  // The point (5, 5) lies in the navigator's corner, away from the 200x100 content, so the press
  // falls on the scrim.
  zavilo::testing::clicEn(navegador_, 5, 5);
  EXPECT_TRUE(respuesta->done);
  EXPECT_EQ(respuesta->value, std::optional<std::optional<bool>>(std::optional<bool>()));
}

TEST_F(NavegadorTest, UnToqueQueUnaVentanaInternaNoUsoNoCierraElDialogo) {
  // An event box with a window of its own that leaves presses unhandled:
  // they reach the scrim in the box's own coordinates, near its corner.
  auto* contenido = Gtk::make_managed<Gtk::EventBox>();
  contenido->set_name("contenido");
  contenido->set_size_request(200, 100);
  // Without this mask the box's own window would not ask for presses, and the case under test
  // would not arise.
  contenido->add_events(Gdk::BUTTON_PRESS_MASK);
  auto respuesta = watch(navegador_.abrir<bool>(Capa::dialogo, *contenido));
  ASSERT_TRUE(zavilo::testing::esperarVisible(*contenido));
  // The same numbers as a press outside in the previous test, but relative to the box: read as the
  // scrim's own coordinates they would close the dialog.
  zavilo::testing::clicEn(*contenido, 5, 5);
  EXPECT_FALSE(respuesta->done);
}

TEST_F(NavegadorTest, UnaGuardiaRechazaAtrasPeroNoElCierreForzado) {
  Gtk::Label& editor = pagina("editor");
  auto respuesta = watch(navegador_.push(editor));
  GuardiaFija guardia;
  // The navigator gets a pointer to a local object, so the page has to close before the guard goes
  // out of scope, as it does below.
  navegador_.ponerGuardia(editor, &guardia);
  EXPECT_FALSE(navegador_.atras());
  EXPECT_EQ(guardia.rechazos, 1);
  EXPECT_FALSE(respuesta->done);
  guardia.deja = true;
  EXPECT_TRUE(navegador_.atras());
  EXPECT_TRUE(respuesta->done);
}

// A late answer may close its page only while that page is on top. It is refused under a dialog
// and for a widget outside any navigator, and accepted once the dialog is gone.
TEST_F(NavegadorTest, UnaRespuestaTardiaNoCierraLaPaginaDeAbajo) {
  Gtk::Label& detalle = pagina("detalle");
  auto pagina2 = watch(navegador_.push(detalle));
  Gtk::Label& confirmar = pagina("confirmar");
  auto dialogo = watch(navegador_.abrir(Capa::dialogo, confirmar));
  EXPECT_FALSE(cerrarSiSigueAbierta(detalle)) << "the dialog is on top";
  navegador_.atras();  // the user closed the dialog first
  EXPECT_TRUE(dialogo->done);
  Gtk::Label suelto("fuera");
  EXPECT_FALSE(cerrarSiSigueAbierta(suelto));
  EXPECT_TRUE(cerrarSiSigueAbierta(detalle));
  EXPECT_TRUE(pagina2->done);
}

TEST_F(NavegadorTest, LaGuardiaDePilaVaciaVuelveAlInicioDespuesDelCuadro) {
  int vueltas = 0;
  GuardiaDePilaVacia guardia(navegador_, [&](Navegador& n) {
    ++vueltas;
    n.ponerRaiz(pagina("inicio-nuevo"));
  });
  // The root set before the guard existed is already counted.
  EXPECT_EQ(guardia.rutas(), 1);
  Gtk::Widget* raiz = zavilo::testing::buscar(navegador_, "inicio");
  // Leaves the stack empty for a moment; the push that follows refills it before the guard looks,
  // so neither the callback nor the log is touched.
  navegador_.quitarRuta(*raiz);
  auto relleno = watch(navegador_.push(pagina("en-el-mismo-cuadro")));  // refilled before the frame ends
  zavilo::testing::dejarDibujar();
  EXPECT_EQ(vueltas, 0);
  EXPECT_TRUE(log_.empty());

  // This time nothing refills the stack, so after the frame the guard logs once and its callback
  // sets a new root, which brings the count back to 1.
  navegador_.quitarRuta(*zavilo::testing::buscar(navegador_, "en-el-mismo-cuadro"));
  ASSERT_TRUE(zavilo::testing::esperarHasta([&] { return vueltas == 1; }));
  EXPECT_EQ(log_, (std::vector<std::string>{"GuardiaDePilaVacia: la pila quedó vacía; se vuelve al inicio."}));
  EXPECT_EQ(navegador_.cantidadDeRutas(), 1u);
}

// Replacing everything also finishes the outcomes of the pages and layers it removes, so no opener
// is left waiting. With only the root left, a step back returns false.
TEST_F(NavegadorTest, ReemplazarTodoDejaSoloLaNuevaRaiz) {
  auto pagina2 = watch(navegador_.push(pagina("detalle")));
  auto dialogo = watch(navegador_.abrir(Capa::dialogo, pagina("dialogo")));
  navegador_.reemplazarTodo(pagina("bienvenida"));
  EXPECT_TRUE(pagina2->done && dialogo->done);
  EXPECT_EQ(navegador_.cantidadDeRutas(), 1u);
  EXPECT_FALSE(navegador_.atras());
}

TEST(NavegadorSolo, SeVaConSuVentanaSinQuejasDeGlib) {
  ASSERT_TRUE(zavilo::testing::iniciarGtk());
  // Created before the window so that it collects complaints both from the window's destruction
  // and from the later release of the navigator.
  const zavilo::testing::QuejasDeGtk quejas(static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING));
  GObject* retenido = nullptr;
  {
    Gtk::Window ventana;
    auto* navegador = Gtk::make_managed<Navegador>();
    navegador->ponerRaiz(pagina("inicio"));
    ventana.add(*navegador);
    ventana.show_all();
    // Someone (an accessible, a pending idle) still holds the object when
    // the window goes, so the navigator is deleted only when they let go.
    retenido = G_OBJECT(g_object_ref(navegador->gobj()));
  }
  g_object_unref(retenido);
  EXPECT_TRUE(quejas.quejas().empty()) << quejas.texto();
}

TEST(ErrorAmable, ReemplazaLaParteQueNoSePudoConstruir) {
  ASSERT_TRUE(zavilo::testing::iniciarGtk());
  EXPECT_THROW(construirSeguro([]() -> Gtk::Widget& { throw std::runtime_error("sin datos"); }), std::runtime_error);
  // The throwing check has to come first: from here on a failed build yields a replacement widget
  // instead of passing the exception on.
  instalarErrorAmable();
  Gtk::Widget& parte = construirSeguro([]() -> Gtk::Widget& { throw std::runtime_error("sin datos"); });
  EXPECT_EQ(parte.get_name(), "error-amable");
  Gtk::Widget& bien = construirSeguro([]() -> Gtk::Widget& { return pagina("bien"); });
  EXPECT_EQ(bien.get_name(), "bien");
  // Neither widget was put in a container that would own it, so the test deletes both.
  delete &parte;
  delete &bien;
}

}  // namespace
}  // namespace zavilo
