// The screens' region capture under Xvfb: xdotool gets the test window's own
// X11 id, read from the window that holds the widget.

#include <gtest/gtest.h>
#include <gtkmm/label.h>

#include <fstream>

#include "features/multimedia/presentation/widgets/captura_de_pantalla.h"
#include "support/manual_clock.h"
#include "support/programas_falsos.h"
#include "support/task_outcome.h"
#include "support/temp_dir.h"
#include "widget_support/arnes.h"

// Xlib after the gtkmm headers: its macros clash with theirs.
#include <gdk/gdkx.h>

namespace zavilo {
namespace {

namespace t = zavilo::testing;

TEST(CapturaDePantalla, XdotoolGetsOurOwnWindow) {
  t::ConGtk gtk;
  t::VentanaDePrueba ventana;
  auto& etiqueta = *Gtk::make_managed<Gtk::Label>("chat");
  ventana.mostrar(etiqueta);
  ASSERT_TRUE(t::esperarVisible(etiqueta));
  const auto id = idDeVentanaX11(etiqueta);
  ASSERT_TRUE(id);
  EXPECT_EQ(*id, std::to_string(gdk_x11_window_get_xid(ventana.ventana().get_window()->gobj())));

  t::TempDir datos, privada;
  std::ofstream(datos / "f.png") << "png";
  t::ProgramasFalsos programas;
  programas.agregarHerramientasDeCaptura({"scrot"}, datos / "f.png");
  t::ManualClock reloj;
  auto png = t::watch(capturarRegion(etiqueta, reloj, privada.path()));
  while (t::esperarHasta([&] { return png->done || reloj.pendingTimers() > 0; }) && !png->done)
    reloj.advance(Millis(350));
  ASSERT_TRUE(png->value && *png->value);
  std::vector<std::string> xdotool;
  for (const auto& c : programas.corridas())
    if (c.rfind("xdotool", 0) == 0) xdotool.push_back(c);
  EXPECT_EQ(xdotool, (std::vector<std::string>{"xdotool windowminimize " + *id, "xdotool windowactivate " + *id}));
}

}  // namespace
}  // namespace zavilo
