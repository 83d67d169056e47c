/*
 * Checks how a theme change reaches the screen: colours blend from the old theme to the new over
 * 200 ms, one step per frame, or switch at once when animations are off or nothing is being drawn.
 * Hand-made frames with chosen times make each blend exact, while one test takes the frames of a
 * real window and compares the colours applied with those painted. The animation setting belongs
 * to the whole process, so the fixture turns it off after each of its tests.
 */
#include "core/theme/aplicador_de_tema.h"
#include "core/widgets/color_del_tema.h"

#include "support/cuadros_manuales.h"
#include "support/temp_dir.h"
#include "widget_support/arnes.h"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/settings.h>

#include <cmath>
#include <tuple>
#include <vector>

namespace zavilo {
namespace {

namespace t = zavilo::testing;

class TemaAplicado : public t::ConGtk, public ::testing::Test {
 protected:
  // The settings object outlives the test, so animations left on would reach the next one, and the
  // test of immediate changes needs them off at its start.
  void TearDown() override { animaciones(false); }
  static void animaciones(bool si) {
    Gtk::Settings::get_default()->property_gtk_enable_animations() = si;
  }

  t::TempDir dir_;
  Preferences preferencias_{dir_ / "preferences.json"};
  // Keeps to the declaration order: the preferences need the directory, and the controller needs
  // the preferences.
  ThemeController controlador_{preferencias_};
  PreferenciaOscuraDelSistema sistema_;
  t::CuadrosManuales cuadros_;
};

TEST_F(TemaAplicado, CadaCuadroDibujaUnPasoDeLosDoscientosMilisegundos) {
  animaciones(true);
  AplicadorDeTema aplicador(controlador_, sistema_, cuadros_);
  EXPECT_EQ(aplicador.colores(), ZaviloColors::light());
  controlador_.setTema(TemaZavilo::oscuro);
  EXPECT_EQ(aplicador.colores(), ZaviloColors::light()) << "nothing changes between frames";
  EXPECT_TRUE(aplicador.cambiando());

  // The time of this frame becomes the start of the blend, so progress is counted from 5000 and
  // not from the moment the theme was set.
  cuadros_.cuadro(5'000);  // the first frame still shows the old theme
  EXPECT_EQ(aplicador.colores(), ZaviloColors::light());
  // At 5050 the blend is 50 / 200 = 0.25 of the way; at 5199 it is 0.995 and still counts as
  // changing.
  for (const std::int64_t ms : {5'016, 5'050, 5'120, 5'199}) {
    cuadros_.cuadro(ms);
    EXPECT_EQ(aplicador.colores(), ZaviloColors::light().lerp(ZaviloColors::dark(), (ms - 5'000) / 200.0)) << ms;
    EXPECT_TRUE(aplicador.cambiando()) << ms;
  }
  // 216 ms is past the end. The result must be exactly the dark theme, not a blend carried on to
  // 1.08.
  cuadros_.cuadro(5'216);
  EXPECT_FALSE(aplicador.cambiando());
  EXPECT_EQ(aplicador.colores(), ZaviloColors::dark());
  EXPECT_TRUE(Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme().get_value());
}

TEST_F(TemaAplicado, UnCambioAMitadDeCaminoSaleDeLoQueSeVe) {
  animaciones(true);
  AplicadorDeTema aplicador(controlador_, sistema_, cuadros_);
  controlador_.setTema(TemaZavilo::oscuro);
  cuadros_.cuadro(0);
  cuadros_.cuadro(100);
  // Taken as a copy, since later frames move the applier's colours. At 100 ms of 200 it is the
  // half-way blend.
  const ZaviloColors aMitad = aplicador.colores();
  controlador_.setTema(TemaZavilo::claro);
  // The second change starts its own 200 ms at this frame, still showing the half-way colours. The
  // frame at 166 is 50 ms later, hence 0.25 of the way from there to light.
  cuadros_.cuadro(116);
  cuadros_.cuadro(166);
  EXPECT_EQ(aplicador.colores(), aMitad.lerp(ZaviloColors::light(), 0.25));
}

TEST_F(TemaAplicado, SinAnimacionesOSinVentanaEnPantallaCambiaDeUna) {
  // No frame is ever sent in this test, so the colours can only match if they are applied within
  // the call that changes the theme.
  AplicadorDeTema aplicador(controlador_, sistema_, cuadros_);
  sistema_.setValue(true);
  EXPECT_EQ(aplicador.colores(), ZaviloColors::dark()) << "following a dark desktop";
  controlador_.setTema(TemaZavilo::altoContraste);
  EXPECT_EQ(aplicador.colores(), ZaviloColors::altoContraste());
  animaciones(true);
  // Animations are on here, but with nothing drawing no frame would come to advance a blend, and
  // the old theme would stay.
  cuadros_.dejarDeDibujar();
  controlador_.setTema(TemaZavilo::claro);
  EXPECT_FALSE(aplicador.cambiando());
  EXPECT_EQ(aplicador.colores(), ZaviloColors::light());
  EXPECT_FALSE(Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme().get_value());
}

TEST_F(TemaAplicado, LosColoresCompartidosDeLaPantallaSiguenCadaHojaDeEstilo) {
  Gtk::Label etiqueta;
  {
    // The inner scope ends the applier's life before the last check, which looks at what remains
    // once its sheet is gone.
    AplicadorDeTema aplicador(controlador_, sistema_, cuadros_);
    // The list ends on dark, so the light colours expected after the scope cannot be left over
    // from the last theme set.
    for (TemaZavilo tema : {TemaZavilo::oscuro, TemaZavilo::altoContraste, TemaZavilo::claro, TemaZavilo::oscuro}) {
      controlador_.setTema(tema);
      // At once, with no turn of the main loop in between.
      const ZaviloColors& compartidos = coloresDeLaPantalla(etiqueta);
      const ZaviloColors& aplicados = aplicador.colores();
      EXPECT_EQ(std::tie(compartidos.background, compartidos.surface, compartidos.ink, compartidos.primary),
                std::tie(aplicados.background, aplicados.surface, aplicados.ink, aplicados.primary));
      EXPECT_EQ(coloresDeLaPantalla(etiqueta), coloresDelTema(etiqueta));
    }
  }
  // Its sheet taken away, what the screen's other sheets define shows again.
  EXPECT_EQ(coloresDeLaPantalla(etiqueta), ZaviloColors::light());
}

// The frames of a real window, noting what each step left to paint.
class CuadrosQueAnotan : public Cuadros {
 public:
  CuadrosQueAnotan(Cuadros& reales, std::function<void()> trasCadaPaso)
      : reales_(reales), trasCadaPaso_(std::move(trasCadaPaso)) {}
  // The note is taken after the step, so it reads the colours that step produced. The callback
  // holds this object, which must therefore outlive the returned timer.
  Timer cadaCuadro(std::function<void(std::int64_t ms)> alCuadro) override {
    return reales_.cadaCuadro([this, alCuadro = std::move(alCuadro)](std::int64_t ms) {
      alCuadro(ms);
      trasCadaPaso_();
    });
  }
  bool dibujando() const override { return reales_.dibujando(); }

 private:
  Cuadros& reales_;
  std::function<void()> trasCadaPaso_;
};

// Adds `colores` unless it is what the list ends with.
void anotar(std::vector<ZaviloColors>& lista, const ZaviloColors& colores) {
  // Skipping repeats makes the lists compare sequences of colours instead of numbers of frames: a
  // repaint with unchanged colours adds nothing.
  if (lista.empty() || !(lista.back() == colores)) lista.push_back(colores);
}

TEST_F(TemaAplicado, EnUnaVentanaCadaPasoSePintaAntesDelSiguiente) {
  animaciones(true);
  t::VentanaDePrueba ventana(300, 200);
  auto* lienzo = Gtk::make_managed<Gtk::DrawingArea>();
  ventana.mostrar(*lienzo);
  CuadrosDeWidget reales(*lienzo);
  // Both lists start with light, so a first frame that changes nothing leaves them equal.
  std::vector<ZaviloColors> aplicados{ZaviloColors::light()}, pintados{ZaviloColors::light()};
  // The applier needs the frames to be constructed, and the frames' callback needs the applier.
  // The pointer breaks that circle and must be set before the first step runs.
  AplicadorDeTema* visto = nullptr;
  CuadrosQueAnotan cuadros(reales, [&] { anotar(aplicados, visto->colores()); });
  AplicadorDeTema aplicador(controlador_, sistema_, cuadros);
  visto = &aplicador;
  lienzo->signal_draw().connect([&](const Cairo::RefPtr<Cairo::Context>&) {
    anotar(pintados, aplicador.colores());
    return false;
  });
  controlador_.setTema(TemaZavilo::oscuro);
  ASSERT_TRUE(t::esperarHasta([&] { return !aplicador.cambiando(); }));
  // The change ends inside a frame's step, before that step is painted; one more frame lets the
  // last colours reach the list.
  ASSERT_TRUE(t::esperarCuadro(*lienzo));
  EXPECT_EQ(pintados, aplicados) << "a step was never painted";
  EXPECT_EQ(pintados.back(), ZaviloColors::dark());
  // Light, dark and at least one blend between them.
  EXPECT_GE(pintados.size(), 3u) << "no frame between the two themes";
}

// A filled button that cannot be pressed does not look as one that can.
TEST(BotonLleno, DeshabilitadoNoSeVeComoHabilitado) {
  ASSERT_TRUE(t::iniciarGtk());
  t::VentanaDePrueba ventana(320, 160);
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  auto& activo = *Gtk::make_managed<Gtk::Button>("Guardar");
  auto& inactivo = *Gtk::make_managed<Gtk::Button>("Guardar");
  for (Gtk::Button* b : {&activo, &inactivo}) {
    b->get_style_context()->add_class("zavilo-lleno");
    b->set_halign(Gtk::ALIGN_CENTER);
    caja.pack_start(*b, false, false);
  }
  inactivo.set_sensitive(false);
  caja.show_all();
  ventana.mostrar(caja);
  t::dejarDibujar();
  // Above the label, inside the pill.
  auto fondo = [](Gtk::Widget& b) { return t::colorEn(b, b.get_allocated_width() / 2, 4); };
  const Gdk::RGBA a = fondo(activo), i = fondo(inactivo);
  const Argb acento = ZaviloColors::light().primary;
  // Blue is the lowest byte of the colour, scaled here from 0-255 to 0-1.
  EXPECT_NEAR(a.get_blue(), ((acento >> 0) & 0xFF) / 255.0, 0.05) << a.to_string() << " / " << i.to_string();
  // Adds the differences of four channels, each at most 1. A total above 0.5 may come from one
  // channel or be spread over several, such as 0.15 in each.
  const double distancia = std::abs(a.get_red() - i.get_red()) + std::abs(a.get_green() - i.get_green()) +
                           std::abs(a.get_blue() - i.get_blue()) + std::abs(a.get_alpha() - i.get_alpha());
  EXPECT_GT(distancia, 0.5) << "the disabled button is painted like the enabled one";
}

}  // namespace
}  // namespace zavilo
