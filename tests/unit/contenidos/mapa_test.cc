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
    EXPECT_TRUE(a.y < b.y || (a.y == b.y && a.izquierda < b.izquierda));
  }
  // The point itself lies in the box's centre.
  const auto [tx, ty] = teselaDe(40.4168, -3.7038);
  const auto& primera = teselas.front();
  EXPECT_NEAR(primera.izquierda + (tx - primera.x) * kLadoDeTesela, 140, 1e-6);
  EXPECT_NEAR(primera.arriba + (ty - primera.y) * kLadoDeTesela, 70, 1e-6);
}

TEST(TeselasParaCubrir, ElAntimeridianoJuntaLaUltimaColumnaConLaPrimera) {
  std::set<int> columnas;
  for (const auto& t : teselasParaCubrir(280, 140, 0, 179.9999)) columnas.insert(t.x);
  EXPECT_TRUE(columnas.count(65535));
  EXPECT_TRUE(columnas.count(0));
}

TEST(TeselasParaCubrir, CercaDelPoloNoHayFilasFueraDelMundo) {
  for (const auto& t : teselasParaCubrir(280, 140, 89.9, 10)) {
    EXPECT_GE(t.y, 0);
    EXPECT_LT(t.y, 65536);
  }
  EXPECT_FALSE(teselasParaCubrir(280, 140, 89.9, 10).empty());
}

TEST(UrlDeTesela, ZoomColumnaYFila) {
  usarServidorDeTeselas("http://teselas.local");
  EXPECT_EQ(urlDeTesela(32412, 25000), "http://teselas.local/16/32412/25000.png");
  usarServidorDeTeselas("https://tile.openstreetmap.org");
}

TEST(RadioDePrecision, SoloCuandoEntraEnLaCaja) {
  const double metros6 = 6 * metrosPorPixel(40);
  EXPECT_EQ(radioDePrecision(std::nullopt, 40, 280, 140), 0);
  EXPECT_EQ(radioDePrecision(0.0, 40, 280, 140), 0);
  EXPECT_NEAR(radioDePrecision(metros6, 40, 280, 140), 6, 1e-9);
  EXPECT_NEAR(radioDePrecision(66 * metrosPorPixel(40), 40, 280, 140), 66, 1e-9);
  EXPECT_EQ(radioDePrecision(66.5 * metrosPorPixel(40), 40, 280, 140), 0);
}

}  // namespace
}  // namespace zavilo::contenidos
