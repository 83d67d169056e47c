#include "core/utils/autodesplazamiento.h"

#include <gtest/gtest.h>

namespace zavilo::autodesplazamiento {
namespace {

TEST(Autodesplazamiento, IntensidadPorDistanciaAlBorde) {
  struct Caso {
    double x, ancho, intensidad;
  };
  // A board 1200 wide has zones of 90 px.
  for (const Caso& caso : std::vector<Caso>{{600, 1200, 0},
                                            {90, 1200, 0},
                                            {45, 1200, -0.5},
                                            {0, 1200, -1},
                                            {-30, 1200, -1},
                                            {1155, 1200, 0.5},
                                            {1230, 1200, 1},
                                            {10, 239, 0},
                                            {10, 2000, -(1 - 10.0 / 104)}})
    EXPECT_NEAR(intensidadEnBorde(caso.x, caso.ancho), caso.intensidad, 1e-9) << caso.x << " en " << caso.ancho;
  EXPECT_EQ(zonaPara(500), 80);
  EXPECT_EQ(zonaPara(5000), 104);

  for (const Caso& caso : std::vector<Caso>{{-48, 400, -1},
                                            {-49, 400, 0},
                                            {32, 400, -0.5},
                                            {200, 400, 0},
                                            {400, 400, 1},
                                            {448, 400, 1},
                                            {449, 400, 0},
                                            {0, 39, 0}})
    EXPECT_NEAR(intensidadVertical(caso.x, caso.ancho), caso.intensidad, 1e-9) << caso.x << " en " << caso.ancho;
}

// Frames 16 ms apart; answers the factor of the last one.
double sostener(Zona& zona, std::int64_t& ms, int cuadros, double intensidad, double posicion, bool impulso = true) {
  double factor = 0;
  for (int i = 0; i < cuadros; ++i) {
    ms += 16;
    factor = zona.actualizar(ms, impulso, intensidad, posicion, 0.016);
  }
  return factor;
}

TEST(Autodesplazamiento, LaZonaSeArmaYAcelera) {
  std::int64_t ms = 0;
  Zona desdeDentro;
  // Starting inside: 250 ms are not enough without going 12 px deeper.
  EXPECT_EQ(sostener(desdeDentro, ms, 20, 0.5, 1150), 0);
  EXPECT_EQ(sostener(desdeDentro, ms, 1, 0.6, 1161), 0);
  EXPECT_NEAR(sostener(desdeDentro, ms, 1, 0.6, 1162), 0.36, 1e-9);

  Zona desdeFuera;
  sostener(desdeFuera, ms, 2, 0, 600);
  EXPECT_EQ(sostener(desdeFuera, ms, 16, 1, 1199), 0);  // 240 ms after it entered
  EXPECT_NEAR(sostener(desdeFuera, ms, 1, 1, 1199), 1, 1e-9);
  // Held at the edge: ×2.5 after 1.8 s of holding, none without the boost.
  EXPECT_NEAR(sostener(desdeFuera, ms, 120, 1, 1199), 2.5, 1e-9);
  Zona sinImpulso;
  sostener(sinImpulso, ms, 1, 0, 600, false);
  EXPECT_NEAR(sostener(sinImpulso, ms, 200, -1, 0, false), -1, 1e-9);
  // Out and back in: the wait starts again, but only the 250 ms.
  sostener(desdeFuera, ms, 1, 0, 600);
  EXPECT_EQ(sostener(desdeFuera, ms, 16, 0.8, 1180), 0);
  EXPECT_NEAR(sostener(desdeFuera, ms, 1, 0.8, 1180), 0.64, 1e-9);
}

}  // namespace
}  // namespace zavilo::autodesplazamiento
