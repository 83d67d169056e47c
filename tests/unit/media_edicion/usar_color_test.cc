/*
 * Checks, with one table row per test, that usarColor sets a cairo context's source from a colour
 * packed as 0xAARRGGBB, its alpha byte multiplied by a separate factor.
 */
#include <gtest/gtest.h>

#include "core/media/superficie_de_imagen.h"

namespace zavilo {
namespace {

struct CasoDeColor {
  const char* nombre;
  std::uint32_t color;
  double alfa;
  double r, g, b, a;
};

class UsarColor : public ::testing::TestWithParam<CasoDeColor> {};

// The colour cairo ends up with, read back from the source pattern.
TEST_P(UsarColor, PoneLosCanalesYElAlfaMultiplicado) {
  const CasoDeColor& caso = GetParam();
  Superficie superficie = superficieNueva(1, 1);
  ASSERT_TRUE(superficie);
  Contexto cr(cairo_create(superficie.get()));
  usarColor(cr.get(), caso.color, caso.alfa);
  // Cairo's channels run from 0 to 1, so a -1 left unwritten cannot match any row.
  double r = -1, g = -1, b = -1, a = -1;
  ASSERT_EQ(cairo_pattern_get_rgba(cairo_get_source(cr.get()), &r, &g, &b, &a), CAIRO_STATUS_SUCCESS);
  EXPECT_DOUBLE_EQ(r, caso.r);
  EXPECT_DOUBLE_EQ(g, caso.g);
  EXPECT_DOUBLE_EQ(b, caso.b);
  EXPECT_DOUBLE_EQ(a, caso.a);
}

// In "ambosAlfas" 0x80 is 128, and 128 / 255 * 0.5 = 64 / 255. "transparente" has alpha 0 and
// still expects its red, green and blue, since cairo reports them not multiplied by alpha.
INSTANTIATE_TEST_SUITE_P(Tabla, UsarColor,
                         ::testing::Values(CasoDeColor{"opaco", 0xFFFF8000, 1, 1, 128 / 255.0, 0, 1},
                                           CasoDeColor{"alfaPropio", 0x800000FF, 1, 0, 0, 1, 128 / 255.0},
                                           CasoDeColor{"alfaPorFactor", 0xFF00FF00, 0.35, 0, 1, 0, 0.35},
                                           CasoDeColor{"ambosAlfas", 0x80FFFFFF, 0.5, 1, 1, 1, 64 / 255.0},
                                           CasoDeColor{"transparente", 0x00123456, 1, 0x12 / 255.0, 0x34 / 255.0,
                                                       0x56 / 255.0, 0}),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo
