/*
 * Lays out a row of twelve labels, wider than its 300 px window, inside a strip and checks the
 * size the row gets and how scroll events move it. The events are built by hand and given straight
 * to the strip, whose answer tells whether it took the scroll or left it to others. Positions are
 * read from the horizontal adjustment, whose value runs from 0 to its upper bound minus the page
 * size.
 */
#include "core/widgets/tira_ligera.h"

#include "support/main_loop_pump.h"
#include "widget_support/arnes.h"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <functional>
#include <string>

namespace zavilo {
namespace {

namespace t = zavilo::testing;

// A scroll over `widget`, smooth as a touchpad or a wheel sends it, or one
// notch of a wheel in `direccion`.
bool desplazarSobre(Gtk::Widget& widget, double dx, double dy, bool mayusculas,
                    GdkScrollDirection direccion = GDK_SCROLL_SMOOTH) {
  GdkEvent* evento = gdk_event_new(GDK_SCROLL);
  // The event gives up a window reference when freed, so it takes one here.
  evento->scroll.window = GDK_WINDOW(g_object_ref(widget.get_window()->gobj()));
  evento->scroll.direction = direccion;
  // Deltas carry the movement of a smooth scroll only. A wheel notch tells it by its direction,
  // which is why those cases pass zeros.
  evento->scroll.delta_x = dx;
  evento->scroll.delta_y = dy;
  evento->scroll.state = mayusculas ? GDK_SHIFT_MASK : 0;
  evento->scroll.x = 10;
  evento->scroll.y = 10;
  gdk_event_set_device(evento, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
  // Goes to this widget alone, without passing on to its parents, so the result is its own answer.
  const bool tomado = widget.event(evento);
  gdk_event_free(evento);
  return tomado;
}

class TiraLigeraTest : public t::ConGtk, public ::testing::Test {
 protected:
  TiraLigera& tira_ = *Gtk::make_managed<TiraLigera>();
  Gtk::Box& fila_ = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  t::VentanaDePrueba ventana_{300, 44};

  void SetUp() override {
    for (int i = 0; i < 12; ++i) {
      auto* chip = Gtk::make_managed<Gtk::Label>("Filtro " + std::to_string(i));
      chip->set_valign(Gtk::ALIGN_CENTER);
      fila_.pack_start(*chip, false, false);
    }
    tira_.poner(fila_);
    tira_.set_size_request(-1, 44);
    tira_.show_all();
    ventana_.mostrar(tira_);
    // The page size is known only after layout; before that, the end of the range would be
    // computed from unset values.
    ASSERT_TRUE(t::esperarHasta([&] { return tira_.horizontal()->get_page_size() == 300; }));
  }
};

TEST_F(TiraLigeraTest, SuHijoTomaSuAltoYElAnchoQueQuiereQueSeDesplaza) {
  int minimo = 0, natural = 0;
  fila_.get_preferred_width(minimo, natural);
  // Without a row wider than the window there would be nothing to scroll, and the checks below
  // would prove little.
  ASSERT_GT(natural, 300);
  EXPECT_EQ(fila_.get_allocated_height(), tira_.get_allocated_height());
  EXPECT_EQ(fila_.get_allocated_width(), natural);
  EXPECT_EQ(tira_.horizontal()->get_upper(), natural);
}

TEST_F(TiraLigeraTest, LaRuedaDeCostadoOConMayusculasLaMueveUnPasoEntreSusExtremos) {
  const double paso = tira_.pasoDeRueda();
  struct Caso {
    const char* nombre;
    double desde, dx, dy;
    bool mayusculas, tomada;
    // The end depends on how wide the text is laid out, so the expected position is worked out
    // from measured values.
    std::function<double(double paso, double fin)> hasta;
    GdkScrollDirection direccion = GDK_SCROLL_SMOOTH;
  };
  // A row 700 px wide in the 300 px page would end at 400.
  const double fin = tira_.horizontal()->get_upper() - tira_.horizontal()->get_page_size();
  // Starting 10 px from the beginning or 5 px from the end, a full step would overshoot, so these
  // cases expect the value to stop at the limit.
  const Caso casos[] = {
      {"de costado", 0, 1, 0, false, true, [](double p, double) { return p; }},
      {"de vuelta al inicio", 10, -1, 0, false, true, [](double, double) { return 0.0; }},
      {"al final", fin - 5, 1, 0, false, true, [](double, double f) { return f; }},
      {"hacia abajo con mayúsculas", 0, 0, 1, true, true, [](double p, double) { return p; }},
      {"hacia abajo sola, para quien la tiene", 0, 0, 1, false, false, [](double, double) { return 0.0; }},
      {"una muesca hacia abajo con mayúsculas", 0, 0, 0, true, true, [](double p, double) { return p; },
       GDK_SCROLL_DOWN},
      {"una muesca hacia abajo sola, para quien la tiene", 0, 0, 0, false, false, [](double, double) { return 0.0; },
       GDK_SCROLL_DOWN},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    // Each case sets its own start, so the cases do not depend on their order.
    tira_.horizontal()->set_value(caso.desde);
    EXPECT_EQ(desplazarSobre(tira_, caso.dx, caso.dy, caso.mayusculas, caso.direccion), caso.tomada);
    EXPECT_DOUBLE_EQ(tira_.horizontal()->get_value(), caso.hasta(paso, fin));
  }
}

}  // namespace
}  // namespace zavilo
