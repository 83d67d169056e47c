/*
 * Pins down how an image edit is described and then applied to encoded bytes. The geometry tests
 * start from AjusteDeImagen::inicial(width, height) and derive further values with girarCuarto,
 * conFino and conRecorte, which leave the source value as it was, so a test can compare both. Crop
 * edges are pixels on the canvas, the box around the turned photo. The AplicarAjuste tests pass
 * such a value to aplicarAjuste together with the bytes and decode the result to check its size
 * and colours.
 */
#include "core/media/recorte_imagen.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "unit/media_edicion/bordes.h"
#include "unit/media/imagenes_de_prueba.h"
#include "unit/media_edicion/pixeles.h"

namespace zavilo {
namespace {

using testing::Decodificada;
using testing::esperarBordes;

// The turned photo is a convex shape on the canvas, so a crop whose four corners lie inside it
// lies inside it whole.
bool esquinasDentro(const AjusteDeImagen& a) {
  const Bordes& r = a.recorte();
  return a.puntoDentro({r.izquierda, r.arriba}) && a.puntoDentro({r.derecha, r.arriba}) &&
         a.puntoDentro({r.izquierda, r.abajo}) && a.puntoDentro({r.derecha, r.abajo});
}

TEST(LienzoDe, BoxOfTurnedRectangle) {
  struct Caso {
    const char* nombre;
    double grados;
    Medida esperado;
  } casos[] = {
      {"level", 0, {1200, 800}},
      {"quarter", 90, {800, 1200}},
      {"half", 180, {1200, 800}},
      {"eighth", 45, {1000 * std::sqrt(2.0), 1000 * std::sqrt(2.0)}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The table is in degrees and lienzoDe takes radians. At 45 degrees both sides of the box are
    // (1200 + 800) / sqrt(2) = 1000 * sqrt(2), about 1414.2, so that row is square.
    const Medida m = lienzoDe(1200, 800, c.grados * M_PI / 180);
    EXPECT_NEAR(m.ancho, c.esperado.ancho, 1e-6);
    EXPECT_NEAR(m.alto, c.esperado.alto, 1e-6);
  }
}

TEST(AjusteDeImagen, FreshValueChangesNothingAndFourTurnsComeBack) {
  const auto fresco = AjusteDeImagen::inicial(1200, 800);
  EXPECT_TRUE(fresco.sinCambios());
  auto girado = fresco;
  for (int i = 0; i < 4; ++i) {
    girado = girado.girarCuarto();
    // The half turn (i == 1) must still count as a change although its canvas is 1200 x 800 again.
    EXPECT_EQ(girado.sinCambios(), i == 3) << "after " << i + 1 << " turns";
  }
  EXPECT_TRUE(girado.mismoQue(fresco));
  esperarBordes(girado.recorte(), fresco.recorte(), 1e-3);
}

TEST(AjusteDeImagen, QuarterTurnCarriesFullCropToTurnedImage) {
  const auto girado = AjusteDeImagen::inicial(1200, 800).girarCuarto();
  EXPECT_EQ(girado.cuartos(), 1);
  EXPECT_NEAR(girado.lienzo().ancho, 800, 1e-6);
  EXPECT_NEAR(girado.lienzo().alto, 1200, 1e-6);
  esperarBordes(girado.recorte(), {0, 0, 800, 1200}, 1e-3);
  EXPECT_FALSE(girado.sinCambios());
}

TEST(AjusteDeImagen, FineAngleIsClampedTo45) {
  struct Caso {
    double pedido, guardado;
  } casos[] = {{60, 45}, {-50, -45}, {12.5, 12.5}, {45, 45}, {-45, -45}};
  for (const auto& c : casos) {
    // 60 is stored as 45 and -50 as -45, while the two limits themselves and 12.5 pass through
    // unaltered.
    EXPECT_DOUBLE_EQ(AjusteDeImagen::inicial(1200, 800).conFino(c.pedido).fino(), c.guardado) << c.pedido;
  }
}

TEST(AjusteDeImagen, StraighteningShrinksFullCropTowardItsCentre) {
  const auto fresco = AjusteDeImagen::inicial(1200, 800);
  const auto derecho = fresco.conFino(10);
  const Bordes& r = derecho.recorte();
  EXPECT_TRUE(esquinasDentro(derecho));
  EXPECT_LT(r.ancho(), 1200);
  EXPECT_LT(r.alto(), 800);
  // Still centred on the canvas, and close to the largest that fits (2^-20).
  EXPECT_NEAR((r.izquierda + r.derecha) / 2, derecho.lienzo().ancho / 2, 1e-3);
  EXPECT_NEAR((r.arriba + r.abajo) / 2, derecho.lienzo().alto / 2, 1e-3);
  // Two more pixels on every side must already leave the photo. Without this check a crop shrunk
  // far too much would pass the ones above.
  EXPECT_FALSE(derecho.recorteValido({r.izquierda - 2, r.arriba - 2, r.derecha + 2, r.abajo + 2}));
  // Turning back never grows the crop again.
  EXPECT_NEAR(derecho.conFino(0).recorte().ancho(), r.ancho(), 1e-6);
}

TEST(AjusteDeImagen, SmallCropWhoseCentreFallsOffBecomesInscribed) {
  const auto fresco = AjusteDeImagen::inicial(1200, 800);
  // Shrinking about a fixed centre can work only while that centre is on the photo. This 20 x 20
  // corner crop loses it at 30 degrees, so the result must equal recorteInscripto() of an
  // uncropped value at the same angle.
  const auto esquina = fresco.conRecorte({0, 0, 20, 20}).conFino(30);
  const auto esperado = AjusteDeImagen::inicial(1200, 800).conFino(30).recorteInscripto();
  esperarBordes(esquina.recorte(), esperado, 1e-6);
  EXPECT_TRUE(esquinasDentro(esquina));
}

TEST(AjusteDeImagen, TinyImageHasNoValidCrop) {
  const auto diminuta = AjusteDeImagen::inicial(10, 12);
  // Even the full 10 x 12 crop is refused, so the refusal comes from its size and not from its
  // position.
  EXPECT_FALSE(diminuta.recorteValido(diminuta.recorte()));
  const Bordes actual = diminuta.recorte();
  // With no valid crop to reach, limitar hands back the current one and not the one asked for.
  esperarBordes(diminuta.limitar(actual, {2, 2, 8, 8}), actual);
  const auto girada = diminuta.girarCuarto();
  // Turning does not need a valid crop: the full one is still carried over to the 12 x 10 canvas.
  esperarBordes(girada.recorte(), {0, 0, 12, 10}, 1e-9);
}

TEST(AjusteDeImagen, DragIsLimitedAxisByAxisSoItSlidesAlongAnEdge) {
  const auto a = AjusteDeImagen::inicial(1200, 800);
  const Bordes actual{100, 100, 500, 400};
  // Diagonally up and left, past the top: the left edge still moves, and the
  // vertical move stops where the top meets the photo's edge.
  const Bordes r = a.limitar(actual, {50, -100, 450, 200});
  // The request moves the crop by -50 across and -200 down. The first fits whole, 100 - 50 = 50;
  // the second is cut to -100, where the top reaches 0 and the bottom 300. The size stays 400 x
  // 300.
  esperarBordes(r, {50, 0, 450, 300}, 0.01);
  // A crop dragged off the straightened photo stops on its edge.
  const auto derecho = a.conFino(10);
  const Bordes c = derecho.recorte();
  // Both side edges move by the same 300, which makes this a move and not a resize; the width
  // therefore has to survive the limiting.
  const Bordes movido = derecho.limitar(c, {c.izquierda - 300, c.arriba, c.derecha - 300, c.abajo});
  EXPECT_TRUE(derecho.recorteValido(movido));
  EXPECT_NEAR(movido.ancho(), c.ancho(), 1e-9);
}

TEST(AjusteDeImagen, StoredCropIsOrderedAndKeptOnTheCanvas) {
  // The edges are given as left 1500, top 900, right -40, bottom 100. Put in order they span -40
  // to 1500 and 100 to 900, and the 1200 x 800 canvas cuts that to 0 to 1200 and 100 to 800.
  const auto a = AjusteDeImagen::inicial(1200, 800).conRecorte({1500, 900, -40, 100});
  esperarBordes(a.recorte(), {0, 100, 1200, 800});
}

TEST(AjusteDeImagen, SameEditWithinTolerances) {
  const auto base = AjusteDeImagen::inicial(1200, 800).conRecorte({10, 10, 500, 500});
  struct Caso {
    const char* nombre;
    AjusteDeImagen otro;
    bool igual;
  } casos[] = {
      {"edge within half a pixel", base.conRecorte({10.4, 10, 500, 500}), true},
      {"edge a pixel off", base.conRecorte({11, 10, 500, 500}), false},
      {"fine within 0.01", base.conFino(0.005), true},
      {"fine 0.02", base.conFino(0.02), false},
  };
  for (const auto& c : casos) EXPECT_EQ(base.mismoQue(c.otro), c.igual) << c.nombre;
}

TEST(AplicarAjuste, UnchangedValueGivesTheVeryBytes) {
  const auto jpeg = testing::lisa(64, 48, 0x336699ff, "jpeg");
  // A decode and a new JPEG encode could not be relied on to give equal bytes, so equality means
  // the input is passed through.
  EXPECT_EQ(aplicarAjuste(jpeg, AjusteDeImagen::inicial(64, 48)), jpeg);
}

TEST(AplicarAjuste, CropSizeIsRounded) {
  const auto png = testing::lisa(400, 300, 0x336699ff);
  // The width is 310.4 - 10 = 300.4 and goes down to 300; the height is 219.6 - 20 = 199.6 and
  // goes up to 200. Truncating would give 199, rounding up 301.
  const auto hecho = aplicarAjuste(png, AjusteDeImagen::inicial(400, 300).conRecorte({10, 20, 310.4, 219.6}));
  Decodificada d(hecho);
  ASSERT_TRUE(d.valida());
  EXPECT_EQ(d.ancho(), 300);
  EXPECT_EQ(d.alto(), 200);
  EXPECT_EQ(d.en(150, 100), 0x336699ffu);
}

TEST(AplicarAjuste, QuarterTurnCopiesPixelsCounterClockwise) {
  const auto png = testing::cuadrantes(40, 20);
  Decodificada d(aplicarAjuste(png, AjusteDeImagen::inicial(40, 20).girarCuarto()));
  ASSERT_EQ(d.ancho(), 20);
  ASSERT_EQ(d.alto(), 40);
  // Counter-clockwise: the top-right quadrant (green) comes to the top-left.
  EXPECT_EQ(d.en(2, 2), 0x00ff00ffu);
  // The others follow round: yellow from bottom right to top right, red from top left to bottom
  // left, blue from bottom left to bottom right. A clockwise turn would fail all four probes.
  EXPECT_EQ(d.en(17, 2), 0xffff00ffu);
  EXPECT_EQ(d.en(2, 37), 0xff0000ffu);
  EXPECT_EQ(d.en(17, 37), 0x0000ffffu);
}

// A phone photo taken sideways is cropped and turned as it shows: upright.
// Its quarters as stored are red, blue over green, yellow; orientation 6
// shows green, red over yellow, blue.
TEST(AplicarAjuste, ASidewaysPhotoIsCutAndTurnedAsItShows) {
  const auto foto = testing::fotoConOrientacion(6);
  // The edit is built on the size as shown, 64 x 128, which orientation 6 makes the stored size
  // with its sides swapped.
  const auto derecha = AjusteDeImagen::inicial(64, 128);
  using Cuartos = std::array<std::string, 4>;
  const struct {
    const char* nombre;
    AjusteDeImagen ajuste;
    int ancho, alto;
    // In reading order: top left, top right, bottom left, bottom right. The top half holds just
    // green beside red, so its lower quarters repeat the upper ones.
    Cuartos cuartos;
  } casos[] = {
      {"its top half", derecha.conRecorte({0, 0, 64, 64}), 64, 64, {"verde", "rojo", "verde", "rojo"}},
      {"one quarter turn to the left", derecha.girarCuarto(), 128, 64, {"rojo", "azul", "verde", "amarillo"}},
      {"two quarter turns", derecha.girarCuarto().girarCuarto(), 64, 128, {"azul", "amarillo", "rojo", "verde"}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    const auto hecho = aplicarAjuste(foto, caso.ajuste);
    Decodificada d(hecho);
    ASSERT_TRUE(d.valida());
    EXPECT_EQ(d.ancho(), caso.ancho);
    EXPECT_EQ(d.alto(), caso.alto);
    EXPECT_EQ(testing::coloresDeLosCuartos(hecho), caso.cuartos);
  }
}

// Rendered no wider than photos are sent: a 2400-pixel crop comes out 1280
// wide in its proportions, the photo still filling it.
TEST(AplicarAjuste, AWideCropIsRenderedAtTheSentWidth) {
  const auto png = testing::cuadrantes(3200, 1600);
  Decodificada d(aplicarAjuste(png, AjusteDeImagen::inicial(3200, 1600).conRecorte({800, 0, 3200, 1200})));
  // The crop is 3200 - 800 = 2400 wide and 1200 high, so the scale is 1280 / 2400 and the height
  // 1200 * 1280 / 2400 = 640.
  ASSERT_EQ(d.ancho(), 1280);
  ASSERT_EQ(d.alto(), 640);
  // The crop's left third is the top-left quadrant, the rest the top-right.
  EXPECT_EQ(d.en(200, 320), 0xff0000ffu);
  // The quadrants meet at x = 1600 in the photo, 800 into the crop and about 427 in the result,
  // between the two probes. Row 320 is row 600 of the photo, above the middle at 800.
  EXPECT_EQ(d.en(1000, 320), 0x00ff00ffu);
}

TEST(AplicarAjuste, UndecodableBytesFail) {
  const std::vector<std::uint8_t> basura{1, 2, 3, 4};
  // The quarter turn matters here: an unchanged value gives the bytes back as they are, and
  // nothing would fail.
  EXPECT_THROW(aplicarAjuste(basura, AjusteDeImagen::inicial(10, 10).girarCuarto()), std::runtime_error);
}

}  // namespace
}  // namespace zavilo
