/*
 * Checks the picture viewer's gesture rules: swiping through a gallery, zooming and panning with a
 * matrix, and closing with a click on the backdrop. The paging and zoom tests call functions on
 * plain values and compare the results. The closing tests run on a manual clock, so waits of exact
 * length pass without sleeping.
 */
#include "core/media/gestos_del_visor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/manual_clock.h"

namespace zavilo {
namespace {

// Every swipe starts at 100, 100, so an end at x 160 is 60 px to the right. The diagonal row
// travels 70 px sideways, far enough, but just as much downwards.
TEST(PasoDelGesto, OnlyAOneFingerHorizontalSwipeOf60PagesWhileUnzoomed) {
  struct Caso {
    const char* nombre;
    Punto fin;
    int dedos;
    bool sinZoom;
    int paso;
  } casos[] = {
      {"right 60 shows previous", {160, 100}, 1, true, -1},
      {"left 60 shows next", {40, 100}, 1, true, +1},
      {"59 px stays", {159, 100}, 1, true, 0},
      {"diagonal stays", {170, 170}, 1, true, 0},
      {"two fingers stay", {200, 100}, 2, true, 0},
      {"zoomed stays", {200, 100}, 1, false, 0},
  };
  for (const auto& c : casos) EXPECT_EQ(pasoDelGesto({100, 100}, c.fin, c.dedos, c.sinZoom), c.paso) << c.nombre;
}

// An index of -1 means there is no current picture, and then neither neighbour exists.
TEST(IndiceDeGaleria, StartsAtTheInitialIdAndPagesWithinTheGallery) {
  const std::vector<std::string> tres{"a", "b", "c"};
  struct Caso {
    const char* nombre;
    std::vector<std::string> ids;
    std::optional<std::string> inicial;
    int indice;
    bool anterior, siguiente;
  } casos[] = {
      {"empty gallery", {}, "a", -1, false, false},
      {"unknown id", tres, "z", -1, false, false},
      {"no initial id", tres, std::nullopt, -1, false, false},
      {"first", tres, "a", 0, false, true},
      {"middle", tres, "b", 1, true, true},
      {"last", tres, "c", 2, true, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    IndiceDeGaleria g(c.ids, c.inicial);
    EXPECT_EQ(g.indice(), c.indice);
    EXPECT_EQ(g.hayAnterior(), c.anterior);
    EXPECT_EQ(g.haySiguiente(), c.siguiente);
  }
  // pasar returns whether the index moved. From "a" two steps reach "c", and the third is refused
  // and leaves the index at 2.
  IndiceDeGaleria g(tres, "a");
  EXPECT_FALSE(g.pasar(-1));
  EXPECT_TRUE(g.pasar(+1));
  EXPECT_TRUE(g.pasar(+1));
  EXPECT_FALSE(g.pasar(+1));
  EXPECT_EQ(g.indice(), 2);
  IndiceDeGaleria sola({}, std::nullopt);
  EXPECT_FALSE(sola.pasar(+1));
  EXPECT_FALSE(sola.pasar(-1));
}

TEST(MatrizDeZoom, DoubleTapZoomsAboutThePointAndBack) {
  const auto cerca = MatrizDeZoom::identidad();
  const auto zoom = destinoDeDobleToque(cerca, {200, 100});
  // To keep a point still at scale 2.5 the shift is the point times 1 - 2.5: 200 gives -300 and
  // 100 gives -150.
  EXPECT_EQ(zoom, (MatrizDeZoom{2.5, 2.5, -300, -150}));
  // The tapped point stays under the finger.
  EXPECT_EQ(zoom.aplicar({200, 100}), (Punto{200, 100}));
  EXPECT_FALSE(zoom.sinZoom());
  // Once zoomed, a double tap goes back to identity wherever it lands.
  EXPECT_EQ(destinoDeDobleToque(zoom, {10, 10}), MatrizDeZoom::identidad());
  EXPECT_TRUE((MatrizDeZoom{1.01, 1.01, 0, 0}).sinZoom());
}

TEST(MatrizDeZoom, EasedAnimationRunsFromStartToTarget) {
  const MatrizDeZoom desde = MatrizDeZoom::identidad(), hasta{2.5, 2.5, -300, -150};
  // Both ends are compared exactly, so the animation may leave no rounding error when it lands.
  EXPECT_EQ(interpolar(desde, hasta, curvaEaseOut(0)), desde);
  EXPECT_EQ(interpolar(desde, hasta, curvaEaseOut(1)), hasta);
  // Ease-out: past the halfway mark at half the time, and never going back.
  EXPECT_GT(curvaEaseOut(0.5), 0.6);
  double antes = 0;
  for (int i = 1; i <= 20; ++i) {
    const double v = curvaEaseOut(i / 20.0);
    EXPECT_GE(v, antes);
    antes = v;
  }
}

TEST(MatrizDeZoom, WheelZoomsAboutThePointerWithinLimits) {
  const auto m = MatrizDeZoom::identidad().conRueda({400, 300}, -200, 800, 600);
  // The scale is multiplied by exp(-delta / 200), so -200 gives e. Below, -10000 would pass the
  // upper limit and stops at 5, and +400 would go under 1 and stays at identity.
  EXPECT_NEAR(m.escala(), std::exp(1.0), 1e-9);
  EXPECT_NEAR(m.aplicar({400, 300}).x, 400, 1e-9);
  EXPECT_NEAR(m.aplicar({400, 300}).y, 300, 1e-9);
  EXPECT_DOUBLE_EQ(m.conRueda({0, 0}, -10000, 800, 600).escala(), 5.0);
  EXPECT_EQ(MatrizDeZoom::identidad().conRueda({100, 100}, 400, 800, 600), MatrizDeZoom::identidad());
}

TEST(MatrizDeZoom, PinchScalesFromWhereItBeganAboutTheFingersWithinLimits) {
  struct Caso {
    double desde, factor, escala;
  } casos[] = {{1, 2, 2}, {2, 1.5, 3}, {1, 10, 5}, {2, 0.25, 1}, {3, 1, 3}, {2, 0, 2}};
  // The limits are 1 and 5: 1 x 10 stops at 5, and 2 x 0.25 would be 0.5 and stops at 1. A factor
  // of 0 leaves the scale at 2.
  for (const Caso& c : casos) {
    // Reaches the starting scale by inverting the wheel rule: a delta of -200 ln(2) gives exp(ln
    // 2) = 2.
    const auto inicio = MatrizDeZoom::identidad().conRueda({400, 300}, -200 * std::log(c.desde), 800, 600);
    const auto m = conPellizco(inicio, {400, 300}, c.factor, 800, 600);
    EXPECT_NEAR(m.escala(), c.escala, 1e-9) << c.desde << " x " << c.factor;
  }
  // The point between the fingers stays put.
  const auto m = conPellizco(MatrizDeZoom::identidad(), {200, 150}, 2, 800, 600);
  EXPECT_NEAR(m.aplicar({200, 150}).x, 200, 1e-9);
  EXPECT_NEAR(m.aplicar({200, 150}).y, 150, 1e-9);
}

TEST(MatrizDeZoom, DragPansOnlyWithinThePicture) {
  EXPECT_EQ(MatrizDeZoom::identidad().desplazada({50, -20}, 800, 600), MatrizDeZoom::identidad());
  // At scale 2 the picture measures 1600 x 1200 in an 800 x 600 view, so the shift may run from
  // -800 to 0 across and from -600 to 0 down. The last drag asks for 600 and -1300 and gets 0 and
  // -600.
  const MatrizDeZoom doble{2, 2, -400, -300};
  EXPECT_EQ(doble.desplazada({100, 100}, 800, 600), (MatrizDeZoom{2, 2, -300, -200}));
  EXPECT_EQ(doble.desplazada({1000, -1000}, 800, 600), (MatrizDeZoom{2, 2, 0, -600}));
}

class ToqueParaCerrarTest : public ::testing::Test {
 public:
  // Members are public because the table's lambdas reach them through a ToqueParaCerrarTest
  // reference, which protected access would refuse inside a derived test class.
  testing::ManualClock reloj;
  bool sinZoom = true;
  int cierres = 0;
  // Declared last, so the clock, the flag and the counter exist before the constructor receives
  // them.
  ToqueParaCerrar toque{reloj, [this] { return sinZoom; }, [this] { ++cierres; }};

  void clic(Punto p = {10, 10}, Millis sostenido = Millis(50)) {
    toque.bajar(p, true);
    reloj.advance(sostenido);
    toque.soltar();
  }
};

TEST_F(ToqueParaCerrarTest, ClickOnBackdropClosesAfter300ms) {
  clic();
  // The 300 ms count from the release, not from the press 50 ms earlier.
  reloj.advance(Millis(299));
  EXPECT_EQ(cierres, 0);
  reloj.advance(Millis(1));
  EXPECT_EQ(cierres, 1);
}

TEST_F(ToqueParaCerrarTest, PressesThatAreNotASingleClickOnTheBackdropDoNotClose) {
  struct Caso {
    const char* nombre;
    std::function<void(ToqueParaCerrarTest&)> gesto;
  } casos[] = {
      {"on the picture",
       [](ToqueParaCerrarTest& t) {
         t.toque.bajar({10, 10}, true);
         t.toque.sobreLaImagen();
         t.toque.soltar();
       }},
      {"double click", [](ToqueParaCerrarTest& t) { t.clic(), t.reloj.advance(Millis(100)), t.clic(); }},
      {"held 500 ms", [](ToqueParaCerrarTest& t) { t.clic({10, 10}, Millis(500)); }},
      {"moved 19 px",
       [](ToqueParaCerrarTest& t) {
         t.toque.bajar({10, 10}, true);
         // The pointer comes back to where it started, so it is the farthest point that rules out
         // the click, not the final one.
         t.toque.mover({29, 10});
         t.toque.mover({10, 10});
         t.toque.soltar();
       }},
      {"secondary button",
       [](ToqueParaCerrarTest& t) {
         t.toque.bajar({10, 10}, false);
         t.toque.soltar();
       }},
      {"second finger",
       [](ToqueParaCerrarTest& t) {
         t.toque.bajar({10, 10}, true);
         t.toque.bajar({50, 10}, true);
         t.toque.soltar();
         t.toque.soltar();
       }},
      {"cancelled",
       [](ToqueParaCerrarTest& t) {
         t.toque.bajar({10, 10}, true);
         t.toque.cancelarPuntero();
         t.toque.soltar();
       }},
      {"zoomed when the wait ends", [](ToqueParaCerrarTest& t) { t.clic(), t.sinZoom = false; }},
      {"viewer closing first", [](ToqueParaCerrarTest& t) { t.clic(), t.toque.detener(); }},
  };
  // All rows use the same object, so each one also shows that the gesture before it left no press
  // or wait behind. Advancing 1000 ms goes well past the 300 ms wait.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    ToqueParaCerrarTest& t = *this;
    cierres = 0;
    sinZoom = true;
    c.gesto(t);
    reloj.advance(Millis(1000));
    EXPECT_EQ(cierres, 0);
    EXPECT_FALSE(toque.cierrePendiente());
  }
  // Within 18 px is still a click.
  toque.bajar({10, 10}, true);
  toque.mover({28, 10});
  toque.soltar();
  reloj.advance(Millis(300));
  EXPECT_EQ(cierres, 1);
}

}  // namespace
}  // namespace zavilo
