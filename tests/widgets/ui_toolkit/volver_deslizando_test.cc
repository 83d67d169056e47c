/*
 * Drives the swipe-back page, either by calling empezar, mover and soltar directly or with
 * simulated pointer events. The fixture counts what the page reports and gives it a manual clock,
 * so tests decide how far the closing animation runs. A release starts that finish, and going back
 * is expected at its end, not at the release.
 */
#include "core/navegacion/volver_deslizando.h"

#include "support/manual_clock.h"
#include "widget_support/arnes.h"

#include <gtest/gtest.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

namespace zavilo {
namespace {

namespace t = zavilo::testing;

// A 400 px wide page on a manual clock.
class Deslizar : public t::ConGtk, public ::testing::Test {
 protected:
  void SetUp() override { ventana_.mostrar(vista_); }

  // Fractions are of the window's 400 px width, so 0.6 moves 240 px. The finish is left for the
  // caller to advance.
  void arrastrar(double fraccion, double velocidad) {
    vista_.empezar();
    vista_.mover(fraccion * 400);
    vista_.soltar(velocidad);
  }

  // Declared ahead of ventana_ and vista_, because the page takes the clock as it is built.
  t::ManualClock reloj_;
  int atras_ = 0, inicios_ = 0, limpiezas_ = 0;
  bool conSeleccion_ = false;
  t::VentanaDePrueba ventana_{400, 300};
  VolverDeslizando& vista_ = *Gtk::make_managed<VolverDeslizando>(
      *Gtk::make_managed<Gtk::Label>("chat"),
      VolverDeslizando::Opciones{
          .puedeVolver = [this] { return !conSeleccion_; },
          .atras = [this] { ++atras_; },
          .debajo = []() -> Gtk::Widget& { return *Gtk::make_managed<Gtk::Label>("lista"); },
          .alEmpezar = [this] { ++inicios_; },
          .seleccion = [this]() -> std::function<void()> {
            // A null function means nothing is selected. The clearing function leaves
            // conSeleccion_ set, so a test can drag twice with a selection.
            if (!conSeleccion_) return nullptr;
            return [this] { ++limpiezas_; };
          }},
      reloj_);
};

struct CasoDeSoltar {
  const char* nombre;
  double fraccion, velocidad;
  bool vuelve;
  int duracionMs;
};

class Soltar : public Deslizar, public ::testing::WithParamInterface<CasoDeSoltar> {};

TEST_P(Soltar, TerminaSegunDistanciaYVelocidad) {
  const CasoDeSoltar& c = GetParam();
  arrastrar(c.fraccion, c.velocidad);
  EXPECT_TRUE(vista_.completando());
  // Stops 1 ms short of the end, then passes it: 139 and 171 ms for a 140 ms finish.
  reloj_.advance(Millis(c.duracionMs - 1 > 0 ? c.duracionMs - 1 : 0));
  EXPECT_EQ(atras_, 0);
  reloj_.advance(Millis(32));
  EXPECT_FALSE(vista_.arrastrando());
  EXPECT_EQ(vista_.progreso(), 0);
  EXPECT_EQ(atras_, c.vuelve ? 1 : 0);
  EXPECT_EQ(inicios_, 1);
}

INSTANTIATE_TEST_SUITE_P(Tabla, Soltar,
                         ::testing::Values(CasoDeSoltar{"sesenta_lento", 0.6, 0, true, 140},
                                           CasoDeSoltar{"cuarenta_lento", 0.4, 0, false, 140},
                                           CasoDeSoltar{"fling_derecha", 0.1, 400, true, 315},
                                           CasoDeSoltar{"fling_izquierda", 0.9, -400, false, 315}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Deslizar, ConSeleccionLimpiaEnVezDeVolver) {
  conSeleccion_ = true;
  arrastrar(0.35, 0);
  EXPECT_EQ(limpiezas_, 1);
  EXPECT_EQ(atras_, 0);
  EXPECT_EQ(inicios_, 0);
  arrastrar(0.25, 0);
  EXPECT_EQ(limpiezas_, 1) << "30 % or less keeps the selection";
}

TEST_F(Deslizar, UnArrastreNuevoCortaElFinalSinVolver) {
  arrastrar(0.8, 0);
  // From 0.8 the finish would need about 70 ms, so the new drag cuts it midway.
  reloj_.advance(Millis(20));
  vista_.empezar();
  EXPECT_EQ(vista_.progreso(), 0);
  reloj_.advance(Millis(1000));
  EXPECT_EQ(atras_, 0);
  vista_.cancelar();
  reloj_.advance(Millis(1000));
  EXPECT_EQ(atras_, 0);
}

// Real pointer events through GTK: a press is a click until it has moved
// sideways past the threshold; only then does the page start to follow.
TEST_F(Deslizar, UnaPulsacionNoEsUnDeslizamiento) {
  t::clicEn(vista_, 100, 150);
  // Moving by exactly the threshold is not enough; it has to be exceeded.
  t::arrastrarEn(vista_, 100, 150, GestoDeVolver::kUmbral, 0);
  t::arrastrarEn(vista_, 100, 150, 10, 60);
  EXPECT_EQ(inicios_, 0) << "a click, a short move or a vertical drag never swipes";
  EXPECT_FALSE(vista_.arrastrando());
  t::arrastrarEn(vista_, 100, 150, 300, 0, 8);
  EXPECT_EQ(inicios_, 1);
  reloj_.advance(Millis(1000));
  EXPECT_EQ(atras_, 1);
}

TEST(DeslizarConFoco, UnClicEnLaPaginaLeDejaElFoco) {
  t::ConGtk gtk;
  t::VentanaDePrueba ventana{400, 300};
  auto* campo = Gtk::make_managed<Gtk::Entry>();
  auto& vista = *Gtk::make_managed<VolverDeslizando>(*campo, VolverDeslizando::Opciones{});
  ventana.mostrar(vista);
  t::activarVentana(vista);
  t::clic(*campo);
  // The field must hold the focus before the small drag, or the last check would prove nothing.
  ASSERT_TRUE(t::esperarHasta([&] { return campo->is_focus(); }));
  t::arrastrarEn(*campo, 20, 10, 6, 2);
  t::dejarDibujar();
  EXPECT_TRUE(campo->is_focus()) << "a press that moved a little is still a click into the field";
}

}  // namespace
}  // namespace zavilo
