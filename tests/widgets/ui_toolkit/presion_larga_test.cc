/*
 * Plays scripted button presses, motions and waits into a real GTK button that has a long-press
 * detector attached, then compares how often the press fired and whether it claimed the click that
 * ends it. Every table row runs on a fresh fixture, so no timer or count carries over. Time comes
 * from a manual clock, which lets the table test 499 ms against 500 ms exactly.
 */
#include "core/widgets/presion_larga.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>

#include <vector>

#include "support/manual_clock.h"
#include "widget_support/arnes.h"

namespace zavilo {
namespace {

namespace t = zavilo::testing;

// One step of a press: an event at a point, or time passing.
struct Paso {
  GdkEventType tipo;  // GDK_NOTHING for time only
  double x = 0, y = 0;
  int boton = 1;
  int ms = 0;
};

struct CasoDePresion {
  const char* nombre;
  std::vector<Paso> pasos;
  int presiones;
  bool clicTomado;  // the click that ends the press belongs to it
};

class PresionLargaTest : public t::ConGtk, public ::testing::TestWithParam<CasoDePresion> {
 protected:
  void SetUp() override {
    ventana_.mostrar(boton_);
    ASSERT_TRUE(t::esperarVisible(boton_));
  }

  // To the button's own input window, through GTK's dispatch from the
  // toplevel down, as the display hands them.
  void enviar(const Paso& p) {
    if (p.tipo == GDK_NOTHING) return reloj_.advance(Millis(p.ms));
    GdkEvent* e = gdk_event_new(p.tipo);
    GdkWindow* ventana = gtk_button_get_event_window(boton_.gobj());
    // Freeing the event drops a reference to its window, so it must hold its own; otherwise each
    // event would cost the button's window one.
    e->any.window = GDK_WINDOW(g_object_ref(ventana));
    if (p.tipo == GDK_MOTION_NOTIFY) {
      e->motion.x = p.x;
      e->motion.y = p.y;
      // A motion has no button field; the held button is known only from this mask.
      e->motion.state = GDK_BUTTON1_MASK;
    } else {
      e->button.x = p.x;
      e->button.y = p.y;
      e->button.button = p.boton;
    }
    gdk_event_set_device(e, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(ventana))));
    gtk_main_do_event(e);
    gdk_event_free(e);
  }

  t::ManualClock reloj_;
  t::VentanaDePrueba ventana_;
  Gtk::Button& boton_ = *Gtk::make_managed<Gtk::Button>("sticker");
  int presiones_ = 0;
  // Declared last, so it is destroyed before the button, clock and counter it uses.
  PresionLarga presion_{boton_, reloj_, [this] { ++presiones_; }};
};

TEST_P(PresionLargaTest, FiresOnlyForAStillHeldPrimaryPress) {
  for (const Paso& p : GetParam().pasos) enviar(p);
  EXPECT_EQ(presiones_, GetParam().presiones);
  EXPECT_EQ(presion_.tomarClic(), GetParam().clicTomado);
  // The call above consumed the claim, so a second one finds nothing.
  EXPECT_FALSE(presion_.tomarClic()) << "only once";
}

constexpr GdkEventType kNada = GDK_NOTHING;

// A move to (28, 10) is 18 px and still fires. A move to (22, 24) is 12 and 14 px, about 18.4 in a
// straight line, and cancels although neither axis alone passes 18.
INSTANTIATE_TEST_SUITE_P(
    Casos, PresionLargaTest,
    ::testing::Values(
        CasoDePresion{"Sostenida", {{GDK_BUTTON_PRESS, 10, 10}, {kNada, 0, 0, 1, 500}}, 1, true},
        CasoDePresion{"SoltadaAntes",
                      {{GDK_BUTTON_PRESS, 10, 10}, {kNada, 0, 0, 1, 499}, {GDK_BUTTON_RELEASE, 10, 10}, {kNada, 0, 0, 1, 50}},
                      0, false},
        CasoDePresion{"MovidaDieciochoPx",
                      {{GDK_BUTTON_PRESS, 10, 10}, {GDK_MOTION_NOTIFY, 28, 10}, {kNada, 0, 0, 1, 500}},
                      1, true},
        CasoDePresion{"MovidaMasDeDieciochoPx",
                      {{GDK_BUTTON_PRESS, 10, 10}, {GDK_MOTION_NOTIFY, 22, 24}, {kNada, 0, 0, 1, 500}},
                      0, false},
        CasoDePresion{"BotonSecundario", {{GDK_BUTTON_PRESS, 10, 10, 3}, {kNada, 0, 0, 1, 500}}, 0, false},
        CasoDePresion{"UnaNuevaPresionOlvidaLaAnterior",
                      {{GDK_BUTTON_PRESS, 10, 10}, {kNada, 0, 0, 1, 500}, {GDK_BUTTON_PRESS, 10, 10, 3}},
                      1, false}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo
