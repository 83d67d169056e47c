// Pull to refresh on screen with synthesized input: a press dragged down at
// the list's top refreshes (and the row under it is not clicked), a short
// one or one on a scrolled list does not, a plain click still reaches the
// row, and the wheel past the top refreshes when it stops or rests, timed
// on a manual clock.

#include "core/widgets/tirar_para_actualizar.h"

#include <gtest/gtest.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/scrolledwindow.h>

#include "support/manual_clock.h"
#include "widget_support/arnes.h"

namespace zavilo {
namespace {

namespace t = zavilo::testing;

class Tirar : public t::ConGtk, public ::testing::Test {
 protected:
  Tirar() {
    desplazable_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    auto& columna = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    fila_.set_size_request(-1, 60);
    fila_.signal_clicked().connect([this] { ++clics_; });
    columna.pack_start(fila_, Gtk::PACK_SHRINK);
    auto& relleno = *Gtk::make_managed<Gtk::Box>();
    // With the row above it the column is 2060 px tall in a 500 px window, leaving plenty to
    // scroll.
    relleno.set_size_request(-1, 2000);
    columna.pack_start(relleno, Gtk::PACK_SHRINK);
    desplazable_.add(columna);
    columna.show_all();
    ventana_.mostrar(tirar_);
    // A fatal assertion returns from its function, which a constructor does not allow, so this one
    // only records the failure.
    EXPECT_TRUE(t::esperarVisible(fila_));
  }
  // A refresh left running ends with the test.
  ~Tirar() override { refresco_.resolve(); }

  t::ManualClock reloj_;
  // A refresh stays running until a test resolves this. The destructor resolves it too, even after
  // a test has done so, so a second resolve must do no harm.
  Completion<> refresco_;
  int refrescos_ = 0, clics_ = 0;
  Gtk::ScrolledWindow& desplazable_ = *Gtk::make_managed<Gtk::ScrolledWindow>();
  Gtk::Button& fila_ = *Gtk::make_managed<Gtk::Button>("fila");
  // Declared after the clock, the completion and the counters, because its callbacks and options
  // refer to them.
  TirarParaActualizar& tirar_ = *Gtk::make_managed<TirarParaActualizar>(
      desplazable_, TirarParaActualizar::Opciones{.actualizar =
                                                      [this] {
                                                        ++refrescos_;
                                                        return refresco_.task();
                                                      },
                                                  .reloj = &reloj_});
  t::VentanaDePrueba ventana_{400, 500};
};

struct CasoDeArrastre {
  const char* nombre;
  double dx, dy;
  bool desplazada;  // the list scrolled down before the press
  int refrescos;
};

// The parameter is added here and not in the base fixture, so the tests without a table can use
// that one directly.
class Arrastres : public Tirar, public ::testing::WithParamInterface<CasoDeArrastre> {};

TEST_P(Arrastres, OnlyAFullPullAtTheTopRefreshes) {
  const CasoDeArrastre& caso = GetParam();
  if (caso.desplazada) {
    // Set before the drag and followed by a drawing pass, so the press finds the list already away
    // from its top.
    desplazable_.get_vadjustment()->set_value(300);
    t::dejarDibujar();
  }
  // In an unscrolled list the press lands at y = 30, inside the 60 px row, so a drag wrongly taken
  // as a click would be counted.
  t::arrastrarEn(desplazable_, 200, 30, caso.dx, caso.dy, 8);
  t::dejarDibujar();
  EXPECT_EQ(refrescos_, caso.refrescos);
  // The completion is still unresolved, so a refresh that started must still be running here.
  EXPECT_EQ(tirar_.actualizando(), caso.refrescos == 1);
  EXPECT_DOUBLE_EQ(tirar_.progreso(), 0) << "a release ends the pull";
  EXPECT_EQ(clics_, 0) << "a press that moved clicks nothing";
}

// The same 240 px pull gives one refresh at the top and none with the list scrolled down by 300,
// so distance alone does not decide.
INSTANTIATE_TEST_SUITE_P(Tabla, Arrastres,
                         ::testing::Values(CasoDeArrastre{"hasta_abajo", 0, 240, false, 1},
                                           CasoDeArrastre{"corto", 0, 60, false, 0},
                                           CasoDeArrastre{"de_costado", 240, 40, false, 0},
                                           CasoDeArrastre{"lista_desplazada", 0, 240, true, 0}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Tirar, TheIndicatorSpinsUntilTheRefreshEndsAndAPullMeanwhileWaits) {
  t::arrastrarEn(desplazable_, 200, 30, 0, 240, 8);
  ASSERT_EQ(refrescos_, 1);
  auto* indicador = t::buscar(tirar_, "tirar-para-actualizar-indicador");
  ASSERT_NE(indicador, nullptr);
  EXPECT_TRUE(indicador->get_visible());
  t::retratar(tirar_, "tirar-para-actualizar.png");
  // A full pull that would refresh by itself, made while the first refresh is unresolved; the
  // count has to stay at 1.
  t::arrastrarEn(desplazable_, 200, 30, 0, 240, 8);
  EXPECT_EQ(refrescos_, 1) << "one refresh at a time";
  refresco_.resolve();
  // Waits on the main loop, since the widget may learn of the end only in a later turn.
  EXPECT_TRUE(t::esperarHasta([&] { return !tirar_.actualizando(); }));
  EXPECT_FALSE(indicador->get_visible());
}

TEST_F(Tirar, APlainClickStillReachesTheRow) {
  t::clic(fila_);
  t::dejarDibujar();
  EXPECT_EQ(clics_, 1);
  EXPECT_EQ(refrescos_, 0);
}

TEST_F(Tirar, TheWheelPastTheTopRefreshesWhenItStopsOrRests) {
  // Too few steps, then a rest: nothing.
  for (int i = 0; i < 3; ++i) t::ruedaEn(desplazable_, -1);
  // Three steps show progress without being enough to refresh.
  EXPECT_GT(tirar_.progreso(), 0);
  // The pause without wheel events ends the pull and judges it by its length; too short, it goes
  // back to zero.
  reloj_.advance(TirarParaActualizar::kPausaDeRueda);
  EXPECT_EQ(refrescos_, 0);
  EXPECT_DOUBLE_EQ(tirar_.progreso(), 0);

  // Enough steps, and the touchpad's lift.
  for (int i = 0; i < 6; ++i) t::ruedaEn(desplazable_, -1);
  // A stop event with no movement decides at once: the clock is not advanced before the check.
  t::ruedaEn(desplazable_, 0, true);
  EXPECT_EQ(refrescos_, 1);
  refresco_.resolve();
  EXPECT_TRUE(t::esperarHasta([&] { return !tirar_.actualizando(); }));

  // Enough steps given back before the rest: nothing.
  Completion<> otro;
  // The first completion is already resolved, so a later refresh would end as soon as it began.
  // Both names now stand for the same pending completion, and resolving `otro` ends that refresh.
  refresco_ = otro;
  for (int i = 0; i < 6; ++i) t::ruedaEn(desplazable_, -1);
  // Six steps up and four back leave two, fewer than the three that were not enough above.
  t::ruedaEn(desplazable_, 4);
  reloj_.advance(TirarParaActualizar::kPausaDeRueda);
  EXPECT_EQ(refrescos_, 1);

  // Enough steps and a rest.
  for (int i = 0; i < 6; ++i) t::ruedaEn(desplazable_, -1);
  // One millisecond short of the pause, counted from the last wheel step, nothing has been decided
  // yet.
  reloj_.advance(TirarParaActualizar::kPausaDeRueda - Millis(1));
  EXPECT_EQ(refrescos_, 1);
  reloj_.advance(Millis(1));
  EXPECT_EQ(refrescos_, 2);
  otro.resolve();
  EXPECT_TRUE(t::esperarHasta([&] { return !tirar_.actualizando(); }));
}

TEST_F(Tirar, TheWheelDownTheListScrollsItAsBefore) {
  t::ruedaEn(desplazable_, 1);
  EXPECT_DOUBLE_EQ(tirar_.progreso(), 0);
  // The list may move in a later frame, so its position is awaited and not read at once.
  EXPECT_TRUE(t::esperarHasta([&] { return desplazable_.get_vadjustment()->get_value() > 0; }));
  EXPECT_EQ(refrescos_, 0);
}

TEST(TirarSinDesplazable, AnyContentPullsWhereItsHostSaysItShowsItsTop) {
  // There is no fixture here, so what the other tests inherit is a local, declared before any
  // widget is made.
  t::ConGtk gtk;
  bool cima = false;
  int refrescos = 0;
  auto& pagina = *Gtk::make_managed<Gtk::Button>("página");
  auto& tirar = *Gtk::make_managed<TirarParaActualizar>(
      pagina, TirarParaActualizar::Opciones{.actualizar =
                                                [&refrescos]() -> Task<> {
                                                  // Waits for nothing, so the refresh ends by itself
                                                  // and the test has no completion to resolve.
                                                  ++refrescos;
                                                  co_return;
                                                },
                                            .enLaCima = [&cima] { return cima; }});
  t::VentanaDePrueba ventana{400, 500};
  ventana.mostrar(tirar);
  ASSERT_TRUE(t::esperarVisible(pagina));
  // A button has no scroll position to consult, so only the host's answer can stop this pull.
  t::arrastrarEn(pagina, 200, 30, 0, 240, 8);
  EXPECT_EQ(refrescos, 0) << "a page scrolled down";
  // The callback reads this variable by reference, so the same widget gets a new answer on its
  // next pull.
  cima = true;
  t::arrastrarEn(pagina, 200, 30, 0, 240, 8);
  EXPECT_EQ(refrescos, 1);
  EXPECT_TRUE(t::esperarHasta([&] { return !tirar.actualizando(); }));
}

}  // namespace
}  // namespace zavilo
