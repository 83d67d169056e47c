// The window frame on the root: its buttons above every layer, the window's
// state in them, and window gestures near the top, against a fake window.

#include "core/desktop/acciones_de_ventana.h"
#include "core/desktop/marco_de_ventana.h"
#include "raiz_fixture.h"
#include "support/fake_window_plugins.h"

#include <gtkmm/label.h>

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
  GdkWindow* gdk = ventana_.ventana().get_window()->gobj();
  auto apretar = [&](double x, double y) {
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
  };
  apretar(300, 20);
  moverA(304, 20);
  EXPECT_EQ(ventana.arrastres, 0);
  moverA(305, 20);
  EXPECT_EQ(ventana.arrastres, 1);
  apretar(300, 200);
  moverA(360, 200);
  EXPECT_EQ(ventana.arrastres, 1);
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
