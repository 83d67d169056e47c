/*
 * Shows toasts over a navigator in an 800 by 600 window and checks how they replace each other,
 * time out, run an action, look and are placed. Their clock is set through a static call, so it is
 * shared state: each test installs its own before showing a toast and removes it afterwards.
 * Widgets are looked up by name on each query, and a null result means no toast is up.
 */
#include "core/widgets/toaster.h"

#include "support/manual_clock.h"
#include "widget_support/arnes.h"

#include <gtest/gtest.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

namespace zavilo {
namespace {

namespace t = zavilo::testing;

class ToasterTest : public t::ConGtk, public ::testing::Test {
 protected:
  void SetUp() override {
    Toaster::usarReloj(&reloj_);
    auto* inicio = Gtk::make_managed<Gtk::Label>("inicio");
    navegador_.ponerRaiz(*inicio);
    ventana_.mostrar(navegador_);
  }
  void TearDown() override {
    // Hides the toast while its clock is still installed. The clock is a member of this fixture,
    // so the static pointer to it must be cleared before the fixture goes.
    Toaster::ocultar();
    Toaster::usarReloj(nullptr);
  }

  Gtk::Widget* toast() { return t::buscar(navegador_, "toast"); }
  // Needs a toast on screen, since the label found is used without a null check.
  std::string titulo() { return t::buscarComo<Gtk::Label>(navegador_, "toast-titulo")->get_text(); }

  t::ManualClock reloj_;
  t::VentanaDePrueba ventana_{800, 600};
  Navegador& navegador_ = *Gtk::make_managed<Navegador>();
};

TEST_F(ToasterTest, UnoNuevoReemplazaAlQueSeMuestra) {
  Toaster toaster = Toaster::of(navegador_);
  toaster.mostrar("Primero");
  toaster.mostrar("Segundo");
  // Counting shows that the first toast is gone and not merely covered by the second.
  EXPECT_EQ(t::contar(navegador_, "toast"), 1);
  EXPECT_EQ(titulo(), "Segundo");
}

TEST_F(ToasterTest, SeVaSoloDespuesDeSuDuracion) {
  Toaster::of(navegador_).mostrar("Guardado", {.duracion = Millis(2500)});
  reloj_.advance(Millis(2499));
  EXPECT_NE(toast(), nullptr);
  reloj_.advance(Millis(1));
  EXPECT_EQ(toast(), nullptr);
}

TEST_F(ToasterTest, ConElPunteroEncimaNoSeVaHastaQueSale) {
  Toaster::of(navegador_).mostrar("Guardado");
  ASSERT_TRUE(t::esperarVisible(*toast()));
  t::cruzar(*toast(), true);
  // Far longer than the toast would last without the pointer over it.
  reloj_.advance(Millis(10000));
  ASSERT_NE(toast(), nullptr);
  t::cruzar(*toast(), false);
  // Leaving starts a full wait again: the toast goes 3499 + 1 = 3500 ms after the pointer left,
  // however long it was held.
  reloj_.advance(Millis(3499));
  EXPECT_NE(toast(), nullptr);
  reloj_.advance(Millis(1));
  EXPECT_EQ(toast(), nullptr);
}

TEST_F(ToasterTest, LaAccionCorreYCierra) {
  int veces = 0;
  Toaster::of(navegador_).mostrar("Se archivó", {.accion = "Deshacer", .onAccion = [&] { ++veces; }});
  Gtk::Widget* boton = t::buscar(navegador_, "toast-accion");
  ASSERT_TRUE(t::esperarVisible(*boton));
  t::clic(*boton);
  EXPECT_EQ(veces, 1);
  EXPECT_EQ(toast(), nullptr);
}

TEST_F(ToasterTest, ElErrorUsaSuIconoYLaDescripcionSeCortaEnDosLineas) {
  // An icon is passed along with the error flag to show that the error's own icon wins.
  Toaster::of(navegador_).mostrar("No se guardó", {.descripcion = std::string(400, 'x'), .error = true,
                                                   .icono = "starred-symbolic"});
  auto* icono = t::buscarComo<Gtk::Image>(navegador_, "toast-icono");
  ASSERT_NE(icono, nullptr);
  EXPECT_EQ(icono->get_icon_name(), "dialog-error-symbolic");
  EXPECT_TRUE(icono->get_style_context()->has_class("zavilo-icono-error"));
  auto* descripcion = t::buscarComo<Gtk::Label>(navegador_, "toast-descripcion");
  // This is the limit set on the label, not the number of lines laid out.
  EXPECT_EQ(descripcion->get_lines(), 2);
  EXPECT_EQ(descripcion->get_ellipsize(), Pango::ELLIPSIZE_END);
}

TEST_F(ToasterTest, SeUbicaOchentaYOchoSobreElBorde) {
  Toaster::of(navegador_).mostrar("Guardado");
  ASSERT_TRUE(t::esperarVisible(*toast()));
  int x = 0, y = 0;
  toast()->translate_coordinates(navegador_, 0, 0, x, y);
  // The bottom edge falls at 512, and the 356 px width leaves 222 px on each side.
  EXPECT_EQ(y + toast()->get_allocated_height(), 600 - 88);
  EXPECT_EQ(toast()->get_allocated_width(), 356);
  EXPECT_EQ(x, (800 - 356) / 2);
}

TEST_F(ToasterTest, SinRaizNoHayToaster) {
  Gtk::Label suelto("fuera");
  // The same missing root gives an empty result from one lookup and an exception from the other.
  EXPECT_FALSE(Toaster::maybeOf(suelto).has_value());
  EXPECT_THROW(Toaster::of(suelto), std::logic_error);
}

}  // namespace
}  // namespace zavilo
