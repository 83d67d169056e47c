/*
 * Pins down the map geometry of a message bubble: which zoom 16 tiles cover a box around a point,
 * their URLs, and the pixel radius of the accuracy circle. A tile carries a grid position (x, y)
 * and a pixel position in the box (izquierda, arriba), and the tests tie the two together through
 * teselaDe.
 */
#include "features/workspace/presentation/contenidos/mapa.h"

#include <gtest/gtest.h>

#include <set>

#include "features/workspace/domain/models/ubicacion.h"

namespace zavilo::contenidos {
namespace {

TEST(TeselasParaCubrir, UnMapaDeBurbujaPideComoMuchoSeisYLasOrdenaPorFilas) {
  const auto teselas = teselasParaCubrir(280, 140, 40.4168, -3.7038);
  ASSERT_FALSE(teselas.empty());
  EXPECT_LE(teselas.size(), 6u);
  for (std::size_t i = 1; i < teselas.size(); ++i) {
    const auto& a = teselas[i - 1];
    const auto& b = teselas[i];
    // Strict order also rules out repeated tiles. Within a row it compares left edges and not x,
    // because x falls from 65535 to 0 across the antimeridian.
    EXPECT_TRUE(a.y < b.y || (a.y == b.y && a.izquierda < b.izquierda));
  }
  // The point itself lies in the box's centre.
  const auto [tx, ty] = teselaDe(40.4168, -3.7038);
  const auto& primera = teselas.front();
  EXPECT_NEAR(primera.izquierda + (tx - primera.x) * kLadoDeTesela, 140, 1e-6);
  EXPECT_NEAR(primera.arriba + (ty - primera.y) * kLadoDeTesela, 70, 1e-6);
}

TEST(TeselasParaCubrir, BordesDelMundo) {
  struct Caso {
    const char* nombre;
    double lat, lng;
    bool columnaUltima, columnaCero;  // 65535 and 0 both drawn
    bool filasRecortadas;             // fewer than the box's rows
  };
  // Latitude 0 lies on the line between rows 32767 and 32768, so those boxes show two rows. At the
  // poles the part beyond row 0 or 65535 is dropped and a single row remains.
  const Caso casos[] = {
      {"antimeridiano por el este", 0, 179.9999, true, true, false},
      {"antimeridiano por el oeste", 0, -179.9999, true, true, false},
      {"polo norte", 89.9, 10, false, false, true},
      {"polo sur", -89.9, 10, false, false, true},
      {"justo en 85 grados", 85.05112878, 0, false, false, true},
  };
  for (const auto& caso : casos) {
    const auto teselas = teselasParaCubrir(280, 140, caso.lat, caso.lng);
    std::set<int> columnas, filas;
    for (const auto& t : teselas) {
      columnas.insert(t.x);
      filas.insert(t.y);
      EXPECT_GE(t.y, 0) << caso.nombre;
      EXPECT_LT(t.y, 65536) << caso.nombre;
      EXPECT_GE(t.x, 0) << caso.nombre;
      EXPECT_LT(t.x, 65536) << caso.nombre;
    }
    EXPECT_FALSE(teselas.empty()) << caso.nombre;
    EXPECT_EQ(columnas.count(65535) && columnas.count(0), caso.columnaUltima && caso.columnaCero) << caso.nombre;
    EXPECT_EQ(filas.size() == 1, caso.filasRecortadas) << caso.nombre;
  }
}

TEST(UrlDeTesela, ZoomColumnaYFila) {
  usarServidorDeTeselas("http://teselas.local");
  EXPECT_EQ(urlDeTesela(32412, 25000), "http://teselas.local/16/32412/25000.png");
  // The base URL outlives the test, so the build's own value goes back for the tests that follow.
  usarServidorDeTeselas(ZAVILO_TILE_BASE_URL);
}

TEST(RadioDePrecision, SoloCuandoEntraEnLaCaja) {
  const double metros6 = 6 * metrosPorPixel(40);
  EXPECT_EQ(radioDePrecision(std::nullopt, 40, 280, 140), 0);
  EXPECT_EQ(radioDePrecision(0.0, 40, 280, 140), 0);
  EXPECT_NEAR(radioDePrecision(metros6, 40, 280, 140), 6, 1e-9);
  EXPECT_NEAR(radioDePrecision(66 * metrosPorPixel(40), 40, 280, 140), 66, 1e-9);
  // Half the box height is 70 pixels: a radius of 66 still fits, while 66.5 gives 0, the same
  // answer as a missing or zero accuracy.
  EXPECT_EQ(radioDePrecision(66.5 * metrosPorPixel(40), 40, 280, 140), 0);
}

}  // namespace
}  // namespace zavilo::contenidos
