// The photo editors' drawings: brackets, dial dots and labels, checkerboard
// squares, a crop overlay painted for real and read back, and the PNG the
// edits are written as.

#include "core/media/pintores_de_edicion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "core/media/png_en_pedazos.h"
#include "core/media/superficie_de_imagen.h"
#include "unit/media_edicion/pixeles.h"

namespace zavilo {
namespace {

TEST(PintoresDeEdicion, CornerArmsAreHalfTheShorterSideUpTo22) {
  struct Caso {
    Bordes recorte;
    double largo;
  } casos[] = {{{0, 0, 40, 100}, 20}, {{0, 0, 44, 44}, 22}, {{0, 0, 300, 200}, 22}, {{50, 50, 10, 30}, 10}};
  for (const Caso& c : casos) EXPECT_DOUBLE_EQ(largoDeEsquina(c.recorte), c.largo);
}

TEST(PintoresDeEdicion, TheDialShowsThirtyDegreesEachSideWithTensLabelled) {
  struct Caso {
    double grados;
    int desde, hasta;
    std::vector<int> etiquetas;
  } casos[] = {{0, -30, 30, {-30, -20, -10, 0, 10, 20, 30}}, {45, 15, 45, {20, 30, 40}}, {-45, -45, -15, {-40, -30, -20}}};
  for (const Caso& c : casos) {
    const auto marcas = marcasDeRuleta(c.grados, 380);
    ASSERT_FALSE(marcas.empty());
    EXPECT_EQ(marcas.front().grado, c.desde) << c.grados;
    EXPECT_EQ(marcas.back().grado, c.hasta) << c.grados;
    std::vector<int> etiquetas;
    for (const auto& m : marcas)
      if (m.conEtiqueta) etiquetas.push_back(m.grado);
    EXPECT_EQ(etiquetas, c.etiquetas) << c.grados;
  }
  // The value's own dot stands right above the pointer, whole and largest.
  for (const auto& m : marcasDeRuleta(0, 380)) {
    if (m.grado != 0) continue;
    EXPECT_NEAR(m.centro.x, 190, 1e-9);
    EXPECT_NEAR(m.centro.y, 80, 1e-9);
    EXPECT_EQ(m.opacidad, 1);
    EXPECT_EQ(m.radio, 2.6);
  }
  const auto marcas = marcasDeRuleta(0, 380);
  auto de = [&](int g) { return *std::find_if(marcas.begin(), marcas.end(), [g](const auto& m) { return m.grado == g; }); };
  EXPECT_EQ(de(5).radio, 1.6);
  EXPECT_EQ(de(7).radio, 1.0);
  EXPECT_NEAR(de(17).opacidad, 0.5, 1e-9);
  EXPECT_EQ(de(30).opacidad, 0.15);  // 1 - 30/34 is below the floor
}

TEST(PintoresDeEdicion, CheckerboardFillsEvenSquaresDrawnWhole) {
  EXPECT_EQ(cuadrosDelDamero(30, 30), (std::vector<Punto>{{0, 0}, {24, 0}, {12, 12}, {0, 24}, {24, 24}}));
  EXPECT_TRUE(cuadrosDelDamero(0, 0).empty());
}

TEST(PintoresDeEdicion, TheCropOverlayDimsOutsideAndFramesTheCrop) {
  auto superficie = superficieNueva(200, 200);
  Contexto cr(cairo_create(superficie.get()));
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  pintarRecorte(cr.get(), 200, 200, {50, 50, 150, 150}, false);
  cairo_surface_flush(superficie.get());
  const auto* datos = cairo_image_surface_get_data(superficie.get());
  const int paso = cairo_image_surface_get_stride(superficie.get());
  auto verde = [&](int x, int y) { return datos[y * paso + x * 4 + 1]; };
  EXPECT_EQ(verde(10, 10), 102);   // white under 60 % black
  EXPECT_EQ(verde(100, 100), 255);  // the crop stays clear
  EXPECT_EQ(verde(47, 60), 255);    // a bracket's arm, 2 px outside the frame
  EXPECT_EQ(verde(47, 80), 102);    // past its 22 px
}

// The sticker frame: a checkerboard under the picture, the thirds over it
// and a 2 px outline whose whole width stays on the surface.
TEST(PintoresDeEdicion, TheStickerGuidesOutlineInsideTheEdgesOverTheThirds) {
  auto superficie = superficieNueva(30, 30);
  Contexto cr(cairo_create(superficie.get()));
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  pintarDamero(cr.get(), 30, 30, 0xFF000000);
  pintarGuias(cr.get(), 30, 30, 0xFFFF0000, 0xFF000000);
  cairo_surface_flush(superficie.get());
  const auto* datos = cairo_image_surface_get_data(superficie.get());
  const int paso = cairo_image_surface_get_stride(superficie.get());
  auto rojo = [&](int x, int y) { return datos[y * paso + x * 4 + 2]; };
  auto verde = [&](int x, int y) { return datos[y * paso + x * 4 + 1]; };
  for (int borde : {0, 1, 28, 29}) {
    EXPECT_EQ(rojo(borde, 15), 255) << borde;
    EXPECT_EQ(verde(borde, 15), 0) << borde;
  }
  EXPECT_EQ(verde(5, 5), 0);    // a dark square of the checkerboard
  EXPECT_EQ(verde(5, 17), 255);  // a clear one
}

TEST(SuperficieDeImagen, PngKeepsTranslucentColoursStraight) {
  auto superficie = superficieNueva(2, 1);
  Contexto cr(cairo_create(superficie.get()));
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr.get(), 1, 0, 0, 128 / 255.0);
  cairo_rectangle(cr.get(), 0, 0, 1, 1);
  cairo_fill(cr.get());
  const auto png = pngDeSuperficie(superficie.get());
  testing::Decodificada leida(png);
  ASSERT_TRUE(leida.valida());
  EXPECT_EQ(leida.en(0, 0), 0xff000080u);  // red at half, not darkened by its own alpha
  EXPECT_EQ(leida.en(1, 0), 0x00000000u);  // untouched: fully clear
}

// Rows written in several pieces, each deflated alone, read back as they
// were: opaque photos as RGB, translucent ones as RGBA.
TEST(PngEnPedazos, RowsComeBackAsTheyWereWhateverThePieces) {
  std::mt19937 azar(11);
  for (const bool conAlfa : {false, true}) {
    for (const int alto : {1, 7, 2500}) {
      SCOPED_TRACE(std::to_string(alto) + (conAlfa ? " rgba" : " rgb"));
      const int ancho = 301, canales = conAlfa ? 4 : 3;
      std::vector<std::uint8_t> filas(static_cast<std::size_t>(ancho) * canales * alto);
      for (auto& b : filas) b = static_cast<std::uint8_t>(azar() % 7 * 40);  // compressible, not trivial
      testing::Decodificada leida(pngDeFilas(filas.data(), ancho, alto, ancho * canales, conAlfa));
      ASSERT_TRUE(leida.valida());
      ASSERT_EQ(leida.ancho(), ancho);
      ASSERT_EQ(leida.alto(), alto);
      for (int y : {0, alto / 2, alto - 1}) {
        for (int x : {0, 150, 300}) {
          const std::uint8_t* p = filas.data() + (static_cast<std::size_t>(y) * ancho + x) * canales;
          const std::uint32_t esperado = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                                         (std::uint32_t{p[2]} << 8) | (conAlfa ? p[3] : 255u);
          EXPECT_EQ(leida.en(x, y), esperado) << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace zavilo
