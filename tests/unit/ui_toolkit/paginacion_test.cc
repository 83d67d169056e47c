/*
 * Pins the arithmetic of a horizontal pager: positions are fractional page indices, so 1.5 lies
 * half way between pages 1 and 2. The tables follow a gesture in order: page width from the view,
 * position while dragging, page chosen on release, then the animation that settles there. Other
 * cases fix which pages are built and which are visible. The functions are called with plain
 * numbers, so no widget or real clock is involved.
 */
#include "core/utils/paginacion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utils/curvas.h"

namespace zavilo::paginacion {
namespace {

struct CasoDeFraccion {
  // Becomes the suffix of the generated test name, so it must be unique in its table and hold only
  // ASCII letters, digits and underscores.
  const char* nombre;
  double pedido, ancho, esperada;
};

class FraccionDeVista : public ::testing::TestWithParam<CasoDeFraccion> {};

TEST_P(FraccionDeVista, QuedaEntreElMinimoYUno) {
  const CasoDeFraccion& c = GetParam();
  EXPECT_DOUBLE_EQ(fraccionDeVista(c.pedido, c.ancho), c.esperada);
}

// 340 / 400 gives 0.85, while 340 / 2000 would be 0.17 and is raised to the minimum of 0.3. A zero
// or negative width yields 1 instead of a division.
INSTANTIATE_TEST_SUITE_P(
    Tabla, FraccionDeVista,
    ::testing::Values(CasoDeFraccion{"telefono", 340, 400, 0.85}, CasoDeFraccion{"mas_ancha_que_la_vista", 500, 400, 1},
                      CasoDeFraccion{"vista_enorme", 340, 2000, 0.3}, CasoDeFraccion{"sin_ancho", 340, 0, 1},
                      CasoDeFraccion{"ancho_negativo", 340, -5, 1}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(AnchoDePagina, FraccionFueraDeRangoCuentaComoUna) {
  EXPECT_DOUBLE_EQ(anchoDePagina(400, 0.5), 200);
  EXPECT_DOUBLE_EQ(anchoDePagina(400, 0), 400);
  EXPECT_DOUBLE_EQ(anchoDePagina(400, 3), 400);
  EXPECT_DOUBLE_EQ(anchoDePagina(0, 0.5), 0);
}

// The left edge is (page - position) * width: (1 - 1.5) * 200 = -100, half a page off to the left.
TEST(BordeDePagina, LasPaginasEmpiezanEnElBordeIzquierdo) {
  EXPECT_DOUBLE_EQ(bordeDePagina(2, 2, 340), 0);
  EXPECT_DOUBLE_EQ(bordeDePagina(3, 2, 340), 340) << "the next page peeks in at the right";
  EXPECT_DOUBLE_EQ(bordeDePagina(1, 1.5, 200), -100);
}

struct CasoDeArrastre {
  const char* nombre;
  // The start is in pages, but dx and the width are in the same length unit, so their quotient is
  // a page count.
  double inicio, dx, ancho;
  int cantidad;
  double esperada;
};

class PosicionAlArrastrar : public ::testing::TestWithParam<CasoDeArrastre> {};

TEST_P(PosicionAlArrastrar, SigueAlPuntero) {
  const CasoDeArrastre& c = GetParam();
  EXPECT_DOUBLE_EQ(posicionAlArrastrar(c.inicio, c.dx, c.ancho, c.cantidad), c.esperada);
}

// Dragging left advances: 1 - (-100 / 400) = 1.25. Results are held between 0 and the last index,
// so 4 + 900 / 400 stays at 4, and a zero width leaves the start unchanged.
INSTANTIATE_TEST_SUITE_P(
    Tabla, PosicionAlArrastrar,
    ::testing::Values(CasoDeArrastre{"hacia_la_izquierda_avanza", 1, -100, 400, 5, 1.25},
                      CasoDeArrastre{"hacia_la_derecha_vuelve", 1, 200, 400, 5, 0.5},
                      CasoDeArrastre{"no_pasa_de_la_primera", 0, 300, 400, 5, 0},
                      CasoDeArrastre{"no_pasa_de_la_ultima", 4, -900, 400, 5, 4},
                      CasoDeArrastre{"sin_ancho_queda_quieta", 2, -100, 0, 5, 2},
                      CasoDeArrastre{"sin_paginas", 0, -100, 400, 0, 0}),
    [](const auto& info) { return std::string(info.param.nombre); });

struct CasoDeSoltar {
  const char* nombre;
  // A negative velocity moves towards later pages, the same sign convention as dx.
  double inicio, posicion, velocidad;
  int cantidad, esperada;
};

class PaginaAlSoltar : public ::testing::TestWithParam<CasoDeSoltar> {};

TEST_P(PaginaAlSoltar, AsientaSegunPosicionYVelocidad) {
  const CasoDeSoltar& c = GetParam();
  EXPECT_EQ(paginaAlSoltar(c.inicio, c.posicion, c.velocidad, c.cantidad), c.esperada);
}

// A slow release rounds the position, however far it was dragged: 2.4 from page 0 gives 2. A fling
// instead goes one page on from where the drag began, so 0 released at 1.4 gives 1, not 2.
// Rounding first and then adding a page would skip one.
INSTANTIATE_TEST_SUITE_P(
    Tabla, PaginaAlSoltar,
    ::testing::Values(CasoDeSoltar{"lenta_a_la_mas_cercana", 1, 1.4, 0, 5, 1},
                      CasoDeSoltar{"lenta_pasada_la_mitad", 1, 1.6, -100, 5, 2},
                      CasoDeSoltar{"lenta_lejos_llega_donde_la_dejan", 0, 2.4, 0, 5, 2},
                      CasoDeSoltar{"lanzada_adelante_apenas_movida", 1, 1.1, -800, 5, 2},
                      CasoDeSoltar{"lanzada_atras_apenas_movida", 2, 1.9, 800, 5, 1},
                      CasoDeSoltar{"lanzada_desde_una_pagina_entera", 2, 2, -800, 5, 3},
                      CasoDeSoltar{"lanzada_atras_desde_entera", 2, 2, 800, 5, 1},
                      CasoDeSoltar{"lanzada_rapida_de_siete_decimos", 1, 1.7, -3000, 5, 2},
                      // Pages narrower than the view: a fling of 0.7 of the
                      // view carries the pages 1.4 of theirs.
                      CasoDeSoltar{"lanzada_mas_alla_de_la_siguiente", 0, 1.4, -3000, 5, 1},
                      CasoDeSoltar{"lanzada_atras_mas_alla_de_la_anterior", 3, 1.6, 3000, 5, 2},
                      // Grabbed while settling, nearly half way to page 1.
                      CasoDeSoltar{"lanzada_desde_media_pagina", 0.45, 1.15, -800, 5, 1},
                      CasoDeSoltar{"lanzada_atras_desde_media_pagina", 2.55, 1.85, 800, 5, 2},
                      CasoDeSoltar{"lanzada_pasada_la_ultima", 4, 4, -800, 5, 4},
                      CasoDeSoltar{"lanzada_antes_de_la_primera", 0, 0, 800, 5, 0},
                      CasoDeSoltar{"justo_bajo_el_umbral", 1, 1.2, -364, 5, 1},
                      CasoDeSoltar{"sin_paginas", 0, 0, -800, 0, 0}),
    [](const auto& info) { return std::string(info.param.nombre); });

struct CasoDeVivas {
  const char* nombre;
  double posicion, fraccion;
  int cantidad, desde, hasta;
};

class PaginasVivas : public ::testing::TestWithParam<CasoDeVivas> {};

TEST_P(PaginasVivas, LaActualSusVecinasYLasQueSeVen) {
  const CasoDeVivas& c = GetParam();
  const Rango r = paginasVivas(c.posicion, c.fraccion, c.cantidad);
  EXPECT_EQ(r.desde, c.desde);
  EXPECT_EQ(r.hasta, c.hasta);
}

// Both ends are inclusive, and no pages is written as 0 to -1. The range joins the nearest page's
// neighbours with whatever is visible: at 3 with fraction 0.3 the view spans 1 / 0.3 = 3.33 pages,
// reaching page 6.
INSTANTIATE_TEST_SUITE_P(
    Tabla, PaginasVivas,
    ::testing::Values(CasoDeVivas{"al_principio", 0, 1, 8, 0, 1}, CasoDeVivas{"en_medio", 3, 1, 8, 2, 4},
                      CasoDeVivas{"entre_dos", 3.4, 1, 8, 2, 4}, CasoDeVivas{"pasada_la_mitad", 3.6, 1, 8, 3, 5},
                      CasoDeVivas{"al_final", 7, 1, 8, 6, 7}, CasoDeVivas{"asomando_con_fraccion", 3, 0.86, 8, 2, 4},
                      CasoDeVivas{"fraccion_angosta_muestra_mas", 3, 0.3, 8, 2, 6},
                      CasoDeVivas{"una_sola", 0, 1, 1, 0, 0}, CasoDeVivas{"ninguna", 0, 1, 0, 0, -1}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Unlike paginasVivas, neighbours out of sight are left out. At rest with fraction 1 the view ends
// exactly where page 4 starts, and that touch does not count.
TEST(PaginasEnVista, SoloLasQueSeVen) {
  EXPECT_EQ(paginasEnVista(3, 1, 8).tamano(), 1) << "at rest, one page";
  EXPECT_EQ(paginasEnVista(3.4, 1, 8).desde, 3);
  EXPECT_EQ(paginasEnVista(3.4, 1, 8).hasta, 4) << "between two, both";
  EXPECT_EQ(paginasEnVista(3, 0.86, 8).hasta, 4) << "the next one peeks in";
  EXPECT_EQ(paginasEnVista(7, 0.5, 8).hasta, 7);
  EXPECT_EQ(paginasEnVista(0, 1, 0).tamano(), 0);
}

// The limit itself still animates: a distance of 3 does not jump, 4 does, in either direction.
TEST(Saltar, MasDeLaDistanciaMaximaSalta) {
  EXPECT_FALSE(saltar(0, 3, 3));
  EXPECT_TRUE(saltar(0, 4, 3));
  EXPECT_TRUE(saltar(5, 1, 3));
  EXPECT_FALSE(saltar(2.5, 5, 3));
}

// 80 plus 220 per page of distance, taken without sign and capped at one page: 80 + 0.5 * 220 =
// 190.
TEST(DuracionDeAsentamiento, CortaParaPocoYAcotadaParaMucho) {
  EXPECT_EQ(duracionDeAsentamiento(0), 80);
  EXPECT_EQ(duracionDeAsentamiento(0.5), 190);
  EXPECT_EQ(duracionDeAsentamiento(1), 300);
  EXPECT_EQ(duracionDeAsentamiento(-3), 300);
}

// The clock starts at the first paso, not at construction, so 1130 is 130 of 260 ms.
TEST(Animacion, EmpiezaEnSuPrimerCuadroYTerminaEnElDestino) {
  Animacion a(1, 3, 260, curvaEstandar);
  EXPECT_DOUBLE_EQ(a.paso(1000), 1) << "its first frame is its start";
  const double medio = a.paso(1130);
  EXPECT_GT(medio, 2) << "the standard curve is past half way at half the time";
  EXPECT_LT(medio, 3);
  EXPECT_FALSE(a.terminada());
  EXPECT_DOUBLE_EQ(a.paso(1260), 3);
  EXPECT_TRUE(a.terminada());
}

// Here the first frame must be the destination, without dividing by the zero duration.
TEST(Animacion, SinDuracionLlegaEnSuPrimerCuadro) {
  Animacion a(0, 5, 0, curvaEstandar);
  EXPECT_DOUBLE_EQ(a.paso(40), 5);
  EXPECT_TRUE(a.terminada());
}

TEST(Animacion, AvanzaSinVolverAtras) {
  Animacion a(4, 0, 300, salidaCubica);
  double anterior = 4;
  // The last sample, 320, lies past the 300 ms duration, so the loop also covers a frame arriving
  // after the end.
  for (int ms = 0; ms <= 320; ms += 16) {
    const double p = a.paso(ms);
    EXPECT_LE(p, anterior) << ms;
    anterior = p;
  }
  EXPECT_DOUBLE_EQ(anterior, 0);
}

}  // namespace
}  // namespace zavilo::paginacion
