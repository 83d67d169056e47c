/*
 * Drives a lightweight list with wheel, key and pointer input and checks where it scrolls, when
 * its scrollbar comes and goes, and which rows are alive when it is drawn. The fixture hands the
 * list its keys, shows it in a 300x400 window and waits until the page is laid out. Tests then
 * send input to a live row and read the result from the vertical adjustment. The scrollbar's
 * timeout runs on a manual clock, so the tests advance time themselves, and a counter on the
 * window shows which wheel events the list left unhandled.
 */
#include "core/widgets/lista_ligera.h"

#include "support/main_loop_pump.h"
#include "support/manual_clock.h"
#include "widget_support/arnes.h"

#include <gtest/gtest.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zavilo {
namespace {

namespace t = zavilo::testing;

// Focusable rows of one height, so that a key reaches the list from one.
Gtk::Widget& fila(const std::string& clave) {
  auto* texto = Gtk::make_managed<Gtk::Label>("Fila " + clave);
  // The height matches the 40 given to the list's constructor, and -1 leaves the width to the
  // label.
  texto->set_size_request(-1, 40);
  auto* caja = Gtk::make_managed<Gtk::EventBox>();
  caja->add(*texto);
  caja->set_name("fila-" + clave);
  caja->set_can_focus(true);
  caja->show_all();
  return *caja;
}

// The pointer moving over `widget`, as it comes to its window.
void moverSobre(Gtk::Widget& widget) {
  GdkEvent* evento = gdk_event_new(GDK_MOTION_NOTIFY);
  // gdk_event_free drops a reference to the event's window, so the event must own one.
  evento->motion.window = GDK_WINDOW(g_object_ref(widget.get_window()->gobj()));
  evento->motion.x = widget.get_allocation().get_x() + 5;
  evento->motion.y = widget.get_allocation().get_y() + 5;
  // A synthesized event carries no device, so it is given the seat's pointer as a real motion
  // would have.
  gdk_event_set_device(evento, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_main_do_event(evento);
  gdk_event_free(evento);
  t::pumpPending();
}

// The clock is declared before the list that receives it and before the window, so it is destroyed
// after the window that holds the list.
class ListaLigeraTest : public t::ConGtk, public ::testing::Test {
 protected:
  t::ManualClock reloj_;
  ListaLigera& lista_ = *Gtk::make_managed<ListaLigera>(fila, 40, reloj_);
  t::VentanaDePrueba ventana_{300, 400};
  // Wheel events that reached the window, which happens only when nothing inside it handled them.
  int ruedasDeLaVentana_ = 0;

  void mostrar(int filas) {
    std::vector<std::string> claves;
    for (int i = 0; i < filas; ++i) claves.push_back(std::to_string(i));
    lista_.ponerClaves(std::move(claves));
    ventana_.mostrar(lista_);
    // GTK offers a scroll to the widget and then to its ancestors until a handler returns true, so
    // this one counts what the list let through.
    ventana_.ventana().signal_scroll_event().connect([this](GdkEventScroll*) {
      ++ruedasDeLaVentana_;
      return true;
    });
    // 400 is the window's height: until the page reaches it and row "0" exists, scroll distances
    // and row lookups would be premature.
    t::esperarHasta([&] { return lista_.vertical()->get_page_size() >= 400 && lista_.filaDe("0"); });
  }
  double valor() const { return lista_.vertical()->get_value(); }
  // The adjustment's value stops one page short of its upper bound: with 4000 of content and a
  // page of 400, that is 3600.
  double maximo() const { return lista_.vertical()->get_upper() - lista_.vertical()->get_page_size(); }
};

struct Paso {
  const char* nombre;
  std::function<void(Gtk::Widget& fila)> accion;
  // Where the content ends up, from the wheel's step, a page and the end.
  std::function<double(double paso, double pagina, double fin)> esperado;
};

// Expected values are distances from the top, since each case starts at 0. With a page of 400,
// Page Down gives 360, Ctrl+Down 40 and one wheel step 400^(2/3), about 54.3; moves upwards stay
// at 0.
TEST_F(ListaLigeraTest, LaRuedaYLasTeclasLaDesplazanComoUnaVentanaDesplazable) {
  mostrar(100);
  const double pagina = lista_.vertical()->get_page_size();
  const std::vector<Paso> pasos = {
      {"rueda abajo", [](Gtk::Widget& f) { t::ruedaEn(f, 1); }, [](double p, double, double) { return p; }},
      {"media rueda", [](Gtk::Widget& f) { t::ruedaEn(f, 0.5); }, [](double p, double, double) { return p / 2; }},
      {"rueda arriba", [](Gtk::Widget& f) { t::ruedaEn(f, -1); }, [](double, double, double) { return 0.0; }},
      {"Page Down", [](Gtk::Widget& f) { t::tecla(f, GDK_KEY_Page_Down); },
       [](double, double pg, double) { return pg * 0.9; }},
      {"Ctrl+Down", [](Gtk::Widget& f) { t::tecla(f, GDK_KEY_Down, GDK_CONTROL_MASK); },
       [](double, double pg, double) { return pg * 0.1; }},
      {"End", [](Gtk::Widget& f) { t::tecla(f, GDK_KEY_End); }, [](double, double, double fin) { return fin; }},
      {"Shift+Page Down", [](Gtk::Widget& f) { t::tecla(f, GDK_KEY_Page_Down, GDK_SHIFT_MASK); },
       [](double, double, double) { return 0.0; }},
  };
  for (const Paso& paso : pasos) {
    lista_.desplazarA(0);
    ASSERT_NE(lista_.filaDe("0"), nullptr) << paso.nombre;
    // Looked up again in each round, because an earlier case such as End scrolls row "0" out of
    // view and its widget may not survive that.
    Gtk::Widget& primera = *lista_.filaDe("0");
    primera.grab_focus();
    ASSERT_EQ(ventana_.ventana().get_focus(), &primera) << paso.nombre;
    const int ruedas = ruedasDeLaVentana_;
    paso.accion(primera);
    EXPECT_NEAR(valor(), paso.esperado(lista_.pasoDeRueda(), pagina, maximo()), 0.5) << paso.nombre;
    // An unchanged count shows that the list consumed the input, even where it was already at the
    // top and did not move.
    EXPECT_EQ(ruedasDeLaVentana_, ruedas) << paso.nombre;
  }
  EXPECT_NEAR(lista_.pasoDeRueda(), std::pow(pagina, 2.0 / 3.0), 1e-9);
}

// Three rows of 40 take 120 of the 400 available, so there is nothing to scroll: the wheel passes
// on to the window, and neither it nor the pointer creates a scrollbar.
TEST_F(ListaLigeraTest, UnaListaQueCabeDejaLaRuedaYNoHaceBarra) {
  mostrar(3);
  ASSERT_FALSE(lista_.puedeDesplazarse());
  t::ruedaEn(*lista_.filaDe("0"), 1);
  moverSobre(*lista_.filaDe("0"));
  EXPECT_EQ(ruedasDeLaVentana_, 1) << "what holds the list takes the wheel";
  EXPECT_EQ(valor(), 0);
  EXPECT_EQ(lista_.barra(), nullptr);
}

TEST_F(ListaLigeraTest, LaBarraSeHaceAlDesplazarlaOPasarPorEllaYSeVaSinMovimiento) {
  mostrar(100);
  t::dejarDibujar();
  EXPECT_EQ(lista_.barra(), nullptr) << "shown, it has no scrollbar until one is wanted";

  t::ruedaEn(*lista_.filaDe("0"), 1);
  ASSERT_NE(lista_.barra(), nullptr);
  EXPECT_TRUE(lista_.barra()->get_visible());
  EXPECT_EQ(lista_.barra()->get_adjustment(), lista_.vertical());
  // Checks the limit exactly: one millisecond before the timeout the bar still shows, and the next
  // one hides it.
  reloj_.advance(ListaLigera::kBarraVisible - Millis(1));
  EXPECT_TRUE(lista_.barra()->get_visible());
  reloj_.advance(Millis(1));
  EXPECT_FALSE(lista_.barra()->get_visible());

  // Scrolled from elsewhere (a drag near its end), and hovered.
  lista_.desplazarA(200);
  EXPECT_TRUE(lista_.barra()->get_visible());
  reloj_.advance(ListaLigera::kBarraVisible);
  EXPECT_FALSE(lista_.barra()->get_visible());
  // At offset 200 the first five rows are above the view; row "6" spans 240 to 280 and can be
  // hovered.
  moverSobre(*lista_.filaDe("6"));
  EXPECT_TRUE(lista_.barra()->get_visible());
  ASSERT_TRUE(t::esperarVisible(*lista_.barra()));
  EXPECT_EQ(lista_.barra()->get_allocation().get_height(), 400);

  // Under the pointer it stays until the pointer leaves it.
  t::cruzar(*lista_.barra(), true);
  reloj_.advance(ListaLigera::kBarraVisible * 3);
  EXPECT_TRUE(lista_.barra()->get_visible());
  t::cruzar(*lista_.barra(), false);
  // The full timeout counts from the pointer's exit, not from the last scroll.
  reloj_.advance(ListaLigera::kBarraVisible);
  EXPECT_FALSE(lista_.barra()->get_visible());
}


// A list given its keys before it is shown (a screen's first build) shows the
// rows in view in the first frame that draws it, as a scrolled one does.
TEST(ListaLigeraPrimerCuadro, ElPrimerCuadroMuestraLasFilasALaVista) {
  t::ConGtk gtk;
  t::ManualClock reloj;
  auto& lista = *Gtk::make_managed<ListaLigera>(fila, 40, reloj);
  std::vector<std::string> claves;
  for (int i = 0; i < 100; ++i) claves.push_back(std::to_string(i));
  lista.ponerClaves(std::move(claves));
  // Empty until the first draw, so that a first frame with zero rows differs from no frame at all.
  std::optional<std::size_t> vivasAlDibujar;
  lista.signal_draw().connect(
      [&](const Cairo::RefPtr<Cairo::Context>&) {
        // Only the first draw is recorded; returning false lets the list go on drawing itself.
        if (!vivasAlDibujar) vivasAlDibujar = lista.filasVivas();
        return false;
      },
      false);
  t::VentanaDePrueba ventana{300, 400};
  ventana.mostrar(lista);
  ASSERT_TRUE(t::esperarHasta([&] { return vivasAlDibujar.has_value(); }));
  // Ten rows of 40 fill the window's 400.
  EXPECT_GE(*vivasAlDibujar, 10u);
}

}  // namespace
}  // namespace zavilo
