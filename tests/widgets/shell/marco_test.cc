// The window frame on the root: its buttons above every layer, the window's
// state in them, and window gestures near the top, against a fake window.

#include "core/desktop/acciones_de_ventana.h"
#include "core/desktop/marco_de_ventana.h"
#include "raiz_fixture.h"
#include "support/fake_window_plugins.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/settings.h>
#include <gtkmm/stack.h>
#include <gtkmm/label.h>
#include <gtkmm/offscreenwindow.h>

namespace zavilo::testing {
namespace {

// First base, so the fake window outlives the root that listens to it.
struct ConVentanaFalsa {
  FakeWindowManager ventana;
};

class Marco : public ConVentanaFalsa, public RaizFixture {
 protected:
  Marco() { AccionesDeVentana::usar(&ventana); }
  ~Marco() override { AccionesDeVentana::usar(nullptr); }

  // A pointer move to (x, y) of the test window, as the mouse would send it.
  void moverA(double x, double y) {
    GdkWindow* gdk = ventana_.ventana().get_window()->gobj();
    GdkEvent* evento = gdk_event_new(GDK_MOTION_NOTIFY);
    evento->motion.window = GDK_WINDOW(g_object_ref(gdk));
    evento->motion.send_event = TRUE;
    int ox = 0, oy = 0;
    gdk_window_get_origin(gdk, &ox, &oy);
    evento->motion.x = x;
    evento->motion.y = y;
    evento->motion.x_root = ox + x;
    evento->motion.y_root = oy + y;
    gdk_event_set_device(evento, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_main_do_event(evento);
    gdk_event_free(evento);
  }
  // A primary press at (x, y) of the test window.
  void apretar(double x, double y) {
    GdkWindow* gdk = ventana_.ventana().get_window()->gobj();
    GdkEvent* evento = gdk_event_new(GDK_BUTTON_PRESS);
    evento->button.window = GDK_WINDOW(g_object_ref(gdk));
    evento->button.send_event = TRUE;
    int ox = 0, oy = 0;
    gdk_window_get_origin(gdk, &ox, &oy);
    evento->button.x = x;
    evento->button.y = y;
    evento->button.x_root = ox + x;
    evento->button.y_root = oy + y;
    evento->button.button = 1;
    gdk_event_set_device(evento, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_main_do_event(evento);
    gdk_event_free(evento);
  }
  // A frame around a navigator whose only page is `pagina`, shown.
  MarcoDeVentana& enMarco(Gtk::Widget& pagina) {
    auto* marco = Gtk::make_managed<MarcoDeVentana>(navegador_);
    pagina.show_all();
    navegador_.ponerRaiz(pagina);
    marco->show_all();
    ventana_.mostrar(*marco);
    return *marco;
  }

  // A stack in the frame showing a list, with a page to slide in from the
  // right whose header, in a gap of the window buttons, is `cabecera`.
  Gtk::Stack& pilaConPagina(Gtk::Widget& cabecera, HuecoDeVentana*& hueco) {
    auto* pila = Gtk::make_managed<Gtk::Stack>();
    pila->set_transition_type(Gtk::STACK_TRANSITION_TYPE_SLIDE_LEFT);
    pila->set_transition_duration(200);
    pila->add(*Gtk::make_managed<Gtk::Label>("lista"), "lista");
    auto* pagina = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    hueco = Gtk::make_managed<HuecoDeVentana>();
    hueco->add(cabecera);
    pagina->pack_start(*hueco, Gtk::PACK_SHRINK);
    pila->add(*pagina, "chat");
    enMarco(*pila);
    return *pila;
  }
  // Slides the page in with animations on (tests run without them),
  // calling `mirar` on every turn of the main loop; whether it slid and came
  // to rest.
  bool deslizar(Gtk::Stack& pila, const std::function<void()>& mirar = nullptr) {
    auto ajustes = Gtk::Settings::get_default();
    ajustes->property_gtk_enable_animations() = true;
    pila.set_visible_child("chat");
    bool deslizo = false;
    const bool llego = esperarHasta([&] {
      if (mirar) mirar();
      deslizo = deslizo || pila.get_transition_running();
      return deslizo && !pila.get_transition_running();
    });
    ajustes->property_gtk_enable_animations() = false;
    return deslizo && llego;
  }

  Navegador navegador_;
};

TEST_F(Marco, LosBotonesManejanLaVentanaYSiguenSuEstado) {
  abrir();
  ASSERT_TRUE(aparece("ventana-cerrar"));
  EXPECT_EQ(nombreAccesible(*buscar(raiz(), "ventana-maximizar")), "Maximizar");
  pulsar("ventana-maximizar");
  EXPECT_TRUE(ventana.maximizada);
  ventana.avisar(&plugins::OyenteDeVentana::onWindowMaximize);
  EXPECT_EQ(nombreAccesible(*buscar(raiz(), "ventana-maximizar")), "Restaurar");
  pulsar("ventana-maximizar");
  EXPECT_FALSE(ventana.maximizada);
  pulsar("ventana-minimizar");
  EXPECT_TRUE(ventana.minimizada);
  pulsar("ventana-cerrar");
  EXPECT_EQ(ventana.cierres, 1);
}

TEST_F(Marco, LosBotonesQuedanEncimaDeUnDialogo) {
  abrir();
  auto* contenido = Gtk::make_managed<Gtk::Label>("Un diálogo");
  spawn(app_->navegador().abrir(Capa::dialogo, *contenido), "[prueba] ");
  ASSERT_TRUE(esperarVisible(*contenido));
  pulsar("ventana-cerrar");
  EXPECT_EQ(ventana.cierres, 1);
}

TEST_F(Marco, EnPantallaCompletaNoHayBotonesNiDobleClic) {
  abrir();
  ASSERT_TRUE(aparece("ventana-cerrar"));
  auto* marco = buscarComo<MarcoDeVentana>(raiz(), "marco-de-ventana");
  ventana.pantallaCompleta = true;
  ventana.avisar(&plugins::OyenteDeVentana::onWindowEnterFullScreen);
  EXPECT_EQ(marco->franja(), 0);
  EXPECT_EQ(buscar(raiz(), "botones-de-ventana"), nullptr);
  AccionesDeVentana::dobleClic();
  EXPECT_FALSE(ventana.maximizada);
  ventana.pantallaCompleta = false;
  ventana.avisar(&plugins::OyenteDeVentana::onWindowLeaveFullScreen);
  EXPECT_EQ(marco->franja(), 30);
  EXPECT_TRUE(aparece("ventana-cerrar"));
}

TEST_F(Marco, PerderElFocoLoRecuerda) {
  abrir();
  auto* marco = buscarComo<MarcoDeVentana>(raiz(), "marco-de-ventana");
  ventana.avisar(&plugins::OyenteDeVentana::onWindowBlur);
  EXPECT_FALSE(marco->enfocada());
  ventana.avisar(&plugins::OyenteDeVentana::onWindowFocus);
  EXPECT_TRUE(marco->enfocada());
}

TEST_F(Marco, DobleClicEnElFondoDeLaBandaMaximiza) {
  abrir();
  ASSERT_TRUE(aparece("pantalla-bienvenida"));
  dejarDibujar();
  clicEn(ventana_.ventana(), 300, 12);
  EXPECT_FALSE(ventana.maximizada);
  clicEn(ventana_.ventana(), 302, 14);
  EXPECT_TRUE(ventana.maximizada);
  // Below the band (86 px) a double click is the page's own.
  clicEn(ventana_.ventana(), 300, 120);
  clicEn(ventana_.ventana(), 300, 120);
  EXPECT_TRUE(ventana.maximizada);
}

TEST_F(Marco, ArrastrarEnLaBandaMueveLaVentanaPeroNoMasAbajo) {
  abrir();
  ASSERT_TRUE(aparece("pantalla-bienvenida"));
  dejarDibujar();
  apretar(300, 20);
  moverA(304, 20);
  EXPECT_EQ(ventana.arrastres, 0);
  moverA(305, 20);
  EXPECT_EQ(ventana.arrastres, 1);
  apretar(300, 200);
  moverA(360, 200);
  EXPECT_EQ(ventana.arrastres, 1);
}

// The first frame is drawn off-screen, and the frame is realized there first:
// it must listen to the window it ends up in.
TEST_F(Marco, ArrastraTrasDibujarElPrimerCuadroFueraDePantalla) {
  auto* marco = Gtk::make_managed<MarcoDeVentana>(navegador_);
  auto* pagina = Gtk::make_managed<Gtk::Label>("pagina");
  pagina->show();
  navegador_.ponerRaiz(*pagina);
  marco->show_all();
  Gtk::OffscreenWindow fuera;
  fuera.add(*marco);
  fuera.show();
  dejarDibujar();
  marco->reference();
  fuera.remove();
  ventana_.mostrar(*marco);
  marco->unreference();
  apretar(300, 20);
  moverA(310, 20);
  EXPECT_EQ(ventana.arrastres, 1);
}

struct CasoDeHueco {
  const char* nombre;
  int arriba;    // y of the header in the window
  int derecha;   // the inset the header's content gets
};

class Hueco : public Marco, public ::testing::WithParamInterface<CasoDeHueco> {};

TEST_P(Hueco, LaCabeceraDejaLibresLosBotones) {
  auto* pagina = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto* hueco = Gtk::make_managed<HuecoDeVentana>();
  auto* cabecera = Gtk::make_managed<Gtk::Label>("Cabecera");
  cabecera->set_size_request(-1, 60);
  hueco->add(*cabecera);
  hueco->set_margin_top(GetParam().arriba);
  pagina->pack_start(*hueco, Gtk::PACK_SHRINK);
  enMarco(*pagina);
  ASSERT_TRUE(esperarHasta([&] { return cabecera->get_allocated_width() > 1; }));
  EXPECT_EQ(hueco->relleno().derecha, GetParam().derecha);
  EXPECT_EQ(cabecera->get_allocated_width(), 900 - GetParam().derecha);
  navegador_.remove();
}

INSTANTIATE_TEST_SUITE_P(Casos, Hueco,
                         ::testing::Values(CasoDeHueco{"arriba_de_todo", 0, 120}, CasoDeHueco{"desde_y_30", 30, 0}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// A gap with nothing in it closes a top row: it is as wide as the buttons.
TEST_F(Marco, UnHuecoVacioAlFinalDeLaFilaOcupaLosBotones) {
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  auto* boton = Gtk::make_managed<Gtk::Button>("Reenviar");
  auto* hueco = Gtk::make_managed<HuecoDeVentana>();
  hueco->set_size_request(-1, 60);
  fila->pack_start(*Gtk::make_managed<Gtk::Label>("2"), Gtk::PACK_EXPAND_WIDGET);
  fila->pack_start(*boton, Gtk::PACK_SHRINK);
  fila->pack_start(*hueco, Gtk::PACK_SHRINK);
  auto* pagina = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  pagina->pack_start(*fila, Gtk::PACK_SHRINK);
  enMarco(*pagina);
  ASSERT_TRUE(esperarHasta([&] { return hueco->get_allocated_width() == 120; }));
  int x = 0, y = 0;
  boton->translate_coordinates(*boton->get_toplevel(), 0, 0, x, y);
  EXPECT_LE(x + boton->get_allocated_width(), 900 - 120) << "the last button stays clear of the window's";
  navegador_.remove();
}

// A page sliding in is laid out once, where it starts: its header is padded
// for where it comes to rest.
TEST_F(Marco, UnaCabeceraQueEntraDeslizandoSeMideAlLlegar) {
  auto* cabecera = Gtk::make_managed<Gtk::Label>("Cabecera");
  cabecera->set_size_request(-1, 60);
  HuecoDeVentana* hueco = nullptr;
  Gtk::Stack& pila = pilaConPagina(*cabecera, hueco);
  ASSERT_TRUE(deslizar(pila));
  ASSERT_TRUE(esperarHasta([&] { return cabecera->get_allocated_width() == 900 - 120; }))
      << "header " << cabecera->get_allocated_width() << " wide";
  EXPECT_EQ(hueco->relleno().derecha, 120);
  navegador_.remove();
}

// A title beside the window buttons, on a page that slides in from the
// right, is never cut to an ellipsis on its way: the part still beyond the
// window's edge is padded as where the page comes to rest.
TEST_F(Marco, UnTituloQueEntraDeslizandoNoSeCorta) {
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  auto* titulo = Gtk::make_managed<Gtk::Label>("Lucía Fernández");
  titulo->set_ellipsize(Pango::ELLIPSIZE_END);
  titulo->set_xalign(0);
  fila->set_size_request(-1, 56);
  fila->pack_start(*titulo, Gtk::PACK_EXPAND_WIDGET);
  // The header's buttons after the title, as the phone's chat header has them.
  fila->pack_start(*Gtk::make_managed<Gtk::Button>("Tablero del grupo y más"), Gtk::PACK_SHRINK);
  HuecoDeVentana* hueco = nullptr;
  Gtk::Stack& pila = pilaConPagina(*fila, hueco);
  ventana_.redimensionar(560, 600);
  int vistos = 0, cortados = 0;
  ASSERT_TRUE(deslizar(pila, [&] {
    if (!titulo->get_mapped() || titulo->get_allocated_width() <= 1) return;
    ++vistos;
    cortados += titulo->get_layout()->is_ellipsized();
  }));
  EXPECT_GT(vistos, 0);
  EXPECT_EQ(cortados, 0) << "of " << vistos << " looks while it slid in";
  navegador_.remove();
}

TEST_F(Marco, LaPaginaGuardaLaFranjaSalvoEnPantallaCompletaOIntegrada) {
  auto* pagina = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto* espacio = Gtk::make_managed<EspacioDeFranja>();
  auto* integrado = Gtk::make_managed<MarcoIntegrado>();
  auto* espacioIntegrado = Gtk::make_managed<EspacioDeFranja>();
  auto* semaforo = Gtk::make_managed<FranjaDelSemaforo>();
  integrado->add(*espacioIntegrado);
  pagina->pack_start(*espacio, Gtk::PACK_SHRINK);
  pagina->pack_start(*integrado, Gtk::PACK_SHRINK);
  pagina->pack_start(*semaforo, Gtk::PACK_SHRINK);
  enMarco(*pagina);
  ASSERT_TRUE(esperarVisible(*semaforo));
  auto alto = [](Gtk::Widget* w) { return w->get_visible() ? w->get_allocated_height() : 0; };
  EXPECT_EQ(alto(espacio), 30);
  EXPECT_EQ(alto(espacioIntegrado), 0);
  EXPECT_EQ(semaforo->get_allocated_height(), FranjaDelSemaforo::kAlto);

  ventana.pantallaCompleta = true;
  ventana.avisar(&plugins::OyenteDeVentana::onWindowEnterFullScreen);
  EXPECT_EQ(alto(espacio), 0);
  ventana.pantallaCompleta = false;
  ventana.avisar(&plugins::OyenteDeVentana::onWindowLeaveFullScreen);
  ASSERT_TRUE(esperarHasta([&] { return alto(espacio) == 30; }));
  navegador_.remove();
}

TEST_F(Marco, UnaPantallaIntegradaSeArrastraSoloDesdeSusPrimeros60) {
  auto* integrado = Gtk::make_managed<MarcoIntegrado>();
  integrado->add(*Gtk::make_managed<Gtk::Label>("Pantalla con su barra"));
  enMarco(*integrado);
  dejarDibujar();
  apretarEn(ventana_.ventana(), 300, 50);
  moverA(320, 50);
  EXPECT_EQ(ventana.arrastres, 1);
  // Within the usual band (86) but below an integrated screen's 60.
  apretarEn(ventana_.ventana(), 300, 70);
  moverA(320, 70);
  EXPECT_EQ(ventana.arrastres, 1);
  navegador_.remove();
}

TEST_F(Marco, SinServicioDeVentanaNadaFalla) {
  AccionesDeVentana::usar(nullptr);
  abrir();
  ASSERT_TRUE(aparece("ventana-cerrar"));
  pulsar("ventana-cerrar");
  EXPECT_FALSE(AccionesDeVentana::estaMaximizada());
  EXPECT_TRUE(AccionesDeVentana::estaEnfocada());
}

}  // namespace
}  // namespace zavilo::testing
