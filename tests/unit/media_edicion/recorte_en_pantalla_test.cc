/*
 * Checks the crop editor's screen arithmetic: which part of the crop a point takes hold of, how a
 * drag changes the crop, how the dial turns pixels into degrees, and what scale fits a photo in a
 * space. Drags arrive in screen pixels and the crop is kept in photo pixels, so the scale is
 * passed along with each movement.
 */
#include "core/media/recorte_en_pantalla.h"

#include <gtest/gtest.h>

#include "unit/media_edicion/bordes.h"

namespace zavilo {
namespace {

TEST(QueSeAgarra, Table) {
  const Bordes r{100, 100, 300, 250};
  // The point at y 110 lies 10 px from both the top and the bottom of this crop, and the top wins
  // the tie.
  const Bordes bajo{100, 100, 300, 120};  // 20 px high
  struct Caso {
    const char* nombre;
    Bordes crop;
    Punto p;
    Agarre agarre;
  } casos[] = {
      {"corner beats edge", r, {100 + 5, 100 + 19.4}, Agarre::supIzq},
      {"each corner", r, {300, 250}, Agarre::infDer},
      {"top edge", r, {200, 90}, Agarre::sup},
      {"bottom edge", r, {200, 262}, Agarre::inf},
      {"left edge", r, {90, 180}, Agarre::izq},
      {"right edge", r, {312, 180}, Agarre::der},
      {"inside moves", r, {200, 180}, Agarre::mover},
      {"outside nothing", r, {50, 180}, Agarre::ninguno},
      {"low crop top wins", bajo, {200, 110}, Agarre::sup},
      {"10 above, 27 right: top", r, {327, 90}, Agarre::sup},
      {"10 above, 30 right: nothing", r, {330, 90}, Agarre::ninguno},
  };
  for (const auto& c : casos) EXPECT_EQ(queSeAgarra(c.crop, c.p), c.agarre) << c.nombre;
}

TEST(ArrastrarRecorte, HeldPartsMoveAndStopAtTheMinimum) {
  // At scale 0.5 a drag of 50, 20 on screen is 100, 40 on the photo, so the crop's corner goes
  // from 100, 100 to 200, 140.
  const auto a = AjusteDeImagen::inicial(1200, 800).conRecorte({100, 100, 500, 400});
  struct Caso {
    const char* nombre;
    Agarre agarre;
    Punto movimiento;
    Bordes esperado;
  } casos[] = {
      {"nothing held", Agarre::ninguno, {50, 50}, {100, 100, 500, 400}},
      {"whole crop, at scale 0.5", Agarre::mover, {50, 20}, {200, 140, 600, 440}},
      {"left past right stops 16 short", Agarre::izq, {2000, 0}, {484, 100, 500, 400}},
      {"top-left corner", Agarre::supIzq, {-20, -40}, {60, 20, 500, 400}},
      {"bottom past the photo", Agarre::inf, {0, 1000}, {100, 100, 500, 800}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    testing::esperarBordes(arrastrarRecorte(a, c.agarre, c.movimiento, 0.5).recorte(), c.esperado, 0.02);
  }
}

TEST(ArrastrarRecorte, IntoACornerOfAStraightenedPhotoStopsOnTheEdgeAndSlides) {
  auto a = AjusteDeImagen::inicial(1200, 800).conFino(10);
  a = a.conRecorte({500, 300, 700, 500});
  // The drag overshoots on purpose. The crop must stop at a valid place and keep its width of 200,
  // since moving never shrinks it.
  const auto alRincon = arrastrarRecorte(a, Agarre::mover, {-5000, -5000}, 1);
  EXPECT_TRUE(alRincon.recorteValido(alRincon.recorte()));
  EXPECT_NEAR(alRincon.recorte().ancho(), 200, 1e-6);
  // A crop resting against the slanted edge must slide along it rather than stick.
  const auto deslizado = arrastrarRecorte(alRincon, Agarre::mover, {0, 200}, 1);
  EXPECT_GT(deslizado.recorte().arriba, alRincon.recorte().arriba + 100);
}

TEST(ValorDeRuleta, DragsClampSnapAndReportOnlyChanges) {
  struct Caso {
    const char* nombre;
    double actual, dx;
    std::optional<double> nuevo;
  } casos[] = {
      {"57.6 px left is about 10 degrees", 0, -57.6, 57.6 / ValorDeRuleta::kPixelesPorGrado},
      {"back within 0.6 snaps level", 10, 57.6 - 0.5 * ValorDeRuleta::kPixelesPorGrado, 0.0},
      {"past the end stops at 45", 40, -1000, 45.0},
      {"level stays level: no call", 0, 1, std::nullopt},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Dragging left raises the value. An empty result means the value did not change: 1 px right
    // of level snaps back to 0, so there is nothing to report.
    const auto v = ValorDeRuleta::arrastrar(c.actual, c.dx);
    ASSERT_EQ(v.has_value(), c.nuevo.has_value());
    if (v) EXPECT_NEAR(*v, *c.nuevo, 1e-9);
  }
  // The rows above use the constant itself, so this line pins it to about 5.76 px per degree.
  EXPECT_NEAR(*ValorDeRuleta::arrastrar(0, -57.6), 10, 0.01);
}

TEST(EscalaParaCaber, SmallPhotosAreEnlarged) {
  // The smaller ratio decides: 600 / 1200 = 0.5 against 600 / 800 = 0.75.
  EXPECT_DOUBLE_EQ(escalaParaCaber({1200, 800}, {600, 600}), 0.5);
  EXPECT_DOUBLE_EQ(escalaParaCaber({100, 50}, {600, 600}), 6);
}

}  // namespace
}  // namespace zavilo
