/*
 * Checks the marks drawn over a photo, from their geometry to the pixels burnt into it. Marks hold
 * positions as fractions of the picture, so the same mark is measured on a view for touches and
 * bounds and later drawn at the size the photo is sent at. The drawing tests encode a plain
 * picture, apply marks and decode the result to read single pixels. The last test sends the same
 * work, and a quarter turn, to the background and pumps the main loop until the answers arrive.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/media/anotaciones_imagen.h"
#include "core/media/pintar_anotaciones.h"
#include "support/main_loop_pump.h"
#include "support/task_outcome.h"
#include "unit/media_edicion/pixeles.h"

namespace zavilo {
namespace {

using testing::Decodificada;

// Marks take their colours with alpha in the top byte, while decoded pixels are compared as RGBA.
// The same red is therefore 0xffff0000 here and 0xff0000ff in the pixel checks.
constexpr Argb kRojo = 0xffff0000;
constexpr Argb kBlanco = 0xffffffff;
constexpr Argb kNegro = 0xff000000;

TEST(Anotaciones, CopiesLeaveTheOriginalUntouched) {
  const Trazo trazo{kRojo, {{0.1, 0.2}, {0.3, 0.4}}};
  const Anotacion movido = movida(trazo, {0.5, 0});
  EXPECT_EQ(std::get<Trazo>(movido).puntos, (std::vector<Punto>{{0.6, 0.2}, {0.8, 0.4}}));
  EXPECT_EQ(trazo.puntos.front(), (Punto{0.1, 0.2}));

  const Figura figura{kRojo, TipoFigura::circulo, {0.2, 0.2, 0.4, 0.5}};
  const auto azul = std::get<Figura>(conColor(figura, 0xff0000ff));
  EXPECT_EQ(azul.color, 0xff0000ffu);
  EXPECT_EQ(azul.rect, figura.rect);
  EXPECT_EQ(azul.tipo, TipoFigura::circulo);
  EXPECT_EQ(figura.color, kRojo);

  const auto lejos = std::get<TextoAnotado>(movida(TextoAnotado{kRojo, "hola", {0.9, 0.1}}, {0.3, 0}));
  // Moving does not clamp: 0.9 + 0.3 leaves the text beyond the right edge, at 1.2.
  EXPECT_DOUBLE_EQ(lejos.posicion.x, 1.2);
  // conPunto returns a longer copy, so trazo itself still has two points.
  EXPECT_EQ(trazo.conPunto({1, 1}).puntos.size(), 3u);
}

// Lines are 0.008 of the shorter side and text 0.055: for 3000 that is 24 and 165 pixels. Which
// side is the shorter makes no difference, as 300 x 1000 shows.
TEST(Anotaciones, SizesScaleWithTheShorterSide) {
  const Medida foto{4000, 3000};
  EXPECT_DOUBLE_EQ(grosorEnPixeles(foto), 24);
  EXPECT_DOUBLE_EQ(tamanoDeFuente(foto), 165);
  EXPECT_DOUBLE_EQ(grosorEnPixeles({300, 1000}), 2.4);
}

// marca is in fractions of the view, but punto is in its pixels, as a pointer would report it.
struct CasoDeToque {
  const char* nombre;
  Anotacion marca;
  Punto punto;
  bool toca;
};

// On a 1000 x 1000 view: a 200 x 100 shape from (400, 450) to (600, 550).
const Bordes kCaja{0.4, 0.45, 0.6, 0.55};
const Medida kVista{1000, 1000};

// Shapes are touched near their outline and not in their middle. The left edge lies at x = 400, so
// 390 and 410 hit while 380 misses. In a box only 20 pixels high the middle is 10 from both edges
// and hits too. Text takes touches within its box and slightly around it, 5 pixels to the left but
// not 10, and strokes take none.
class TocaAnotacion : public ::testing::TestWithParam<CasoDeToque> {};

TEST_P(TocaAnotacion, Table) {
  EXPECT_EQ(tocaAnotacion(GetParam().marca, GetParam().punto, kVista), GetParam().toca);
}

// The last argument turns nombre into the test's name, so each one must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Casos, TocaAnotacion,
    ::testing::Values(
        CasoDeToque{"stroke_never", Trazo{kRojo, {{0.5, 0.5}, {0.6, 0.6}}}, {500, 500}, false},
        CasoDeToque{"rect_inside_left_edge", Figura{kRojo, TipoFigura::rectangulo, kCaja}, {410, 500}, true},
        CasoDeToque{"rect_outside_left_edge", Figura{kRojo, TipoFigura::rectangulo, kCaja}, {390, 500}, true},
        CasoDeToque{"rect_centre", Figura{kRojo, TipoFigura::rectangulo, kCaja}, {500, 500}, false},
        CasoDeToque{"rect_far", Figura{kRojo, TipoFigura::rectangulo, kCaja}, {380, 500}, false},
        CasoDeToque{"rect_dragged_backwards", Figura{kRojo, TipoFigura::rectangulo, {0.6, 0.55, 0.4, 0.45}},
                    {410, 500}, true},
        CasoDeToque{"thin_rect_anywhere", Figura{kRojo, TipoFigura::rectangulo, {0.4, 0.5, 0.6, 0.52}},
                    {500, 510}, true},
        CasoDeToque{"ellipse_long_axis_end", Figura{kRojo, TipoFigura::circulo, kCaja}, {600, 500}, true},
        CasoDeToque{"ellipse_outside_10", Figura{kRojo, TipoFigura::circulo, kCaja}, {610, 500}, true},
        CasoDeToque{"ellipse_centre", Figura{kRojo, TipoFigura::circulo, kCaja}, {500, 500}, false},
        CasoDeToque{"text_5_left", TextoAnotado{kRojo, "Hola", {0.5, 0.5}}, {495, 510}, true},
        CasoDeToque{"text_10_left", TextoAnotado{kRojo, "Hola", {0.5, 0.5}}, {490, 510}, false}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Bounds come out in pixels and in order, whatever the order of the points or corners. A stroke
// without points gives empty bounds.
TEST(Anotaciones, BoundsOfEachKind) {
  EXPECT_EQ(limitesEnPantalla(Trazo{kRojo, {}}, kVista), Bordes{});
  EXPECT_EQ(limitesEnPantalla(Trazo{kRojo, {{0.5, 0.1}, {0.2, 0.3}}}, kVista), (Bordes{200, 100, 500, 300}));
  EXPECT_EQ(limitesEnPantalla(Figura{kRojo, TipoFigura::circulo, {0.6, 0.55, 0.4, 0.45}}, kVista),
            (Bordes{400, 450, 600, 550}));
  // A text's box grows with the surface: it is set at 0.055 of the shorter side.
  const TextoAnotado texto{kRojo, "Hola", {0.1, 0.1}};
  const Bordes chica = limitesEnPantalla(texto, {400, 300});
  const Bordes grande = limitesEnPantalla(texto, {4000, 3000});
  EXPECT_NEAR(grande.ancho() / chica.ancho(), 10, 0.05);
  // One line of text is about 165 * 1.15 * 1.1 = 209 pixels high; the margin of 82.5 leaves room
  // for the metrics of the font in use.
  EXPECT_NEAR(grande.alto(), 165 * 1.15 * 1.1, 165 * 0.5);
}

// Each shadow has alpha 0xbf, about three quarters opaque, and keeps a trace of the mark's hue:
// red gets a very dark red and dark blue a very pale blue. Red counts as light here.
TEST(SombraDe, LightMarksGetNearBlackAndDarkNearWhite) {
  struct Caso {
    const char* nombre;
    Argb color, sombra;
  } casos[] = {
      {"white", kBlanco, 0xbf0a0a0a},
      {"black", kNegro, 0xbff5f5f5},
      {"red", kRojo, 0xbf140000},
      {"dark blue", 0xff000080, 0xbfebebff},
  };
  for (const auto& c : casos) EXPECT_EQ(sombraDe(c.color), c.sombra) << c.nombre;
}

// Counts the red pixels of row `y` from x0 to x1.
int rojosEnFila(const Decodificada& d, int y, int x0, int x1) {
  int n = 0;
  // Only pure opaque red counts, so blended edge pixels are left out; x1 itself is not included.
  for (int x = x0; x < x1; ++x) n += d.en(x, y) == 0xff0000ffu;
  return n;
}

TEST(AplicarAnotaciones, NoMarksGiveTheVeryBytes) {
  const auto jpeg = testing::lisa(32, 32, 0xffffffff, "jpeg");
  // Encoding a JPEG again would change its bytes, so equality shows that the photo was not
  // re-encoded.
  EXPECT_EQ(aplicarAnotaciones(jpeg, {}), jpeg);
}

// Burnt in at the width photos are sent at: a 3200 x 2500 photo comes out
// 1280 x 1000, its lines 0.008 of that shorter side (8 px); a photo already
// narrower keeps its size.
TEST(AplicarAnotaciones, LinesKeepTheirProportionAtTheSentSize) {
  // A vertical stroke through the middle and a one-point dot at a quarter.
  const std::vector<Anotacion> marcas{Trazo{kRojo, {{0.5, 0.2}, {0.5, 0.8}}}, Trazo{kRojo, {{0.25, 0.5}}}};
  // 2500 * 1280 / 3200 = 1000, and 0.008 of that is 8. The narrower photo keeps its 750, which
  // gives 6. The thickness is thus taken from the size sent and not from the original.
  const struct {
    const char* nombre;
    int ancho, alto;
    int anchoEnviado, altoEnviado, grosor;
  } casos[] = {
      {"wider than photos are sent", 3200, 2500, 1280, 1000, 8},
      {"already narrower", 1000, 750, 1000, 750, 6},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    Decodificada d(aplicarAnotaciones(testing::lisa(caso.ancho, caso.alto, 0xffffffff), marcas));
    ASSERT_EQ(d.ancho(), caso.anchoEnviado);
    ASSERT_EQ(d.alto(), caso.altoEnviado);
    // The middle row crosses both marks: the stroke runs from 0.2 to 0.8 of the height and the dot
    // sits at 0.5.
    const int medio = caso.altoEnviado / 2, x = caso.anchoEnviado / 2, cuarto = caso.anchoEnviado / 4;
    EXPECT_EQ(rojosEnFila(d, medio, x - 50, x + 50), caso.grosor);
    // A round dot: its antialiased rim is not pure.
    EXPECT_EQ(rojosEnFila(d, medio, cuarto - 50, cuarto + 50), caso.grosor - 2);
    EXPECT_EQ(d.en(0, 0), 0xffffffffu);
  }
}

TEST(AplicarAnotaciones, BackwardsRectangleDrawsTheSame) {
  const auto foto = testing::lisa(1000, 1000, 0xffffffff);
  const auto a = aplicarAnotaciones(foto, {Figura{kRojo, TipoFigura::rectangulo, {0.2, 0.2, 0.8, 0.7}}});
  const auto b = aplicarAnotaciones(foto, {Figura{kRojo, TipoFigura::rectangulo, {0.8, 0.7, 0.2, 0.2}}});
  // Equal bytes mean that the corners were put in order before drawing.
  EXPECT_EQ(a, b);
  Decodificada d(a);
  EXPECT_EQ(d.en(200, 500), 0xff0000ffu);
  // The outline is red at x = 200, but the inside keeps the photo's white.
  EXPECT_EQ(d.en(500, 500), 0xffffffffu);
}

TEST(AplicarAnotaciones, WhiteTextGetsADarkBlurredHalo) {
  const auto foto = testing::lisa(400, 300, 0x808080ff);
  Decodificada d(aplicarAnotaciones(foto, {TextoAnotado{kBlanco, "IIII", {0.1, 0.1}}}));
  // F = 16.5 px; somewhere around the letters the halo darkens the grey.
  int blancos = 0, oscuros = 0;
  for (int y = 20; y < 70; ++y) {
    for (int x = 30; x < 120; ++x) {
      const auto c = d.en(x, y) >> 24;
      // The top byte of an RGBA pixel is red, which is enough on a grey picture. The photo is
      // 0x80, so values above 0xf0 come from the letters and those below 0x70 from the halo.
      blancos += c > 0xf0;
      oscuros += c < 0x70;
    }
  }
  EXPECT_GT(blancos, 20);
  EXPECT_GT(oscuros, 20);
}

TEST(AplicarAnotaciones, UndecodableBytesFail) {
  const std::vector<std::uint8_t> basura{9, 9, 9};
  // The mark is needed: with an empty list the bytes would come back without being decoded.
  EXPECT_THROW(aplicarAnotaciones(basura, {Trazo{kRojo, {{0.5, 0.5}}}}), std::runtime_error);
}

}  // namespace
}  // namespace zavilo

namespace zavilo {
namespace {

TEST(EnSegundoPlano, EditsRunOnTheImageWorkerAndAnswerOnTheMainLoop) {
  const auto foto = testing::lisa(64, 48, 0xffffffff);
  auto marcada = testing::watch(aplicarAnotacionesEnSegundoPlano(foto, {Trazo{0xffff0000, {{0.5, 0.5}}}}));
  auto girada = testing::watch(aplicarAjusteEnSegundoPlano(foto, AjusteDeImagen::inicial(64, 48).girarCuarto()));
  // Three bytes that are no picture. The failure must travel through the task and end up in error,
  // instead of being thrown here.
  auto rota = testing::watch(aplicarAjusteEnSegundoPlano({1, 2, 3}, AjusteDeImagen::inicial(8, 8).girarCuarto()));
  // The answers are delivered by the main loop, so it has to run before any result is read.
  ASSERT_TRUE(testing::pumpUntil([&] { return marcada->done && girada->done && rota->done; }));
  ASSERT_TRUE(marcada->value);
  EXPECT_EQ(testing::Decodificada(*marcada->value).ancho(), 64);
  ASSERT_TRUE(girada->value);
  // A quarter turn swaps the sides of 64 x 48, so the width becomes 48.
  EXPECT_EQ(testing::Decodificada(*girada->value).ancho(), 48);
  EXPECT_TRUE(rota->error);
}

}  // namespace
}  // namespace zavilo
