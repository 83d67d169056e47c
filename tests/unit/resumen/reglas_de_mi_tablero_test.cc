// The desktop personal board's column widths and drop rules, the colours own
// columns take as they are made, an own column's menu, and the swipe
// board's page share and page kept as columns come and go.

#include <gtest/gtest.h>

#include "features/resumen/domain/reglas_de_mi_tablero.h"

namespace zavilo::testing {
namespace {

struct CasoDeAncho {
  const char* nombre;
  double ancho;
  double margen;
  int columnas;
  bool panoramico;
  double esperado;
};

class Anchos : public ::testing::TestWithParam<CasoDeAncho> {};

// Compared with a tolerance because thirds such as 920 / 3 have no exact double.
TEST_P(Anchos, ShareTheRoomAboveTheMinimum) {
  const auto& c = GetParam();
  EXPECT_NEAR(anchoDeColumnaDeMiTablero(c.ancho, c.margen, c.columnas, c.panoramico), c.esperado, 0.01);
}

// The expected widths take off both margins and 16 between neighbouring columns, then divide. For
// three columns at 1000 that is 1000 - 48 - 32 = 920, or 306.67 each. Eight columns at 1200 would
// get (1200 - 48 - 112) / 8 = 130, so the minimum of 240 applies; the panoramic ones would get 133
// and stop at their lower minimum of 160.
INSTANTIATE_TEST_SUITE_P(Casos, Anchos,
                         ::testing::Values(CasoDeAncho{"tres_estados_a_1000", 1000, 24, 3, false, 920.0 / 3},
                                           CasoDeAncho{"ocho_columnas_no_caben", 1200, 24, 8, false, 240},
                                           CasoDeAncho{"ocho_panoramicas_no_caben", 1200, 12, 8, true, 160},
                                           CasoDeAncho{"panoramico_ancho", 1900, 12, 4, true, (1900 - 24 - 48) / 4.0},
                                           CasoDeAncho{"estrecho", 700, 24, 3, false, 240}),
                         [](const auto& info) { return std::string(info.param.nombre); });

struct CasoDeDestino {
  const char* nombre;
  std::optional<TaskWorkflow> columnaDeEstado;  // none: the own column "A"
  TaskWorkflow estado;
  std::optional<std::string> suColumna;
  bool acepta;
};

class Destinos : public ::testing::TestWithParam<CasoDeDestino> {};

// The optional picks the rule under test. For an own column only the task's current own column is
// passed, so `estado` plays no part in those cases.
TEST_P(Destinos, RefuseWhatWouldChangeNothing) {
  const auto& c = GetParam();
  const bool acepta = c.columnaDeEstado ? columnaDeEstadoAcepta(*c.columnaDeEstado, c.estado, c.suColumna)
                                        : columnaPropiaAcepta("A", c.suColumna);
  EXPECT_EQ(acepta, c.acepta);
}

constexpr auto kPendiente = TaskWorkflow::pending;
constexpr auto kActiva = TaskWorkflow::active;

// The first two cases differ only in the own column. Dropping a pending task on the pending column
// is refused when it has none, but accepted when it sits in "A", since the drop still changes
// where it is.
INSTANTIATE_TEST_SUITE_P(
    Casos, Destinos,
    ::testing::Values(CasoDeDestino{"su_estado_sin_columna_propia", kPendiente, kPendiente, std::nullopt, false},
                      CasoDeDestino{"su_estado_desde_una_columna_propia", kPendiente, kPendiente, "A", true},
                      CasoDeDestino{"otro_estado", kActiva, kPendiente, std::nullopt, true},
                      CasoDeDestino{"su_columna_propia", std::nullopt, kPendiente, "A", false},
                      CasoDeDestino{"otra_columna_propia", std::nullopt, kActiva, "B", true},
                      CasoDeDestino{"columna_propia_desde_su_estado", std::nullopt, kActiva, std::nullopt, true}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(ColoresDeColumnasNuevas, StartAtTheSecondColourAndCycleThroughTheSix) {
  // Eight entries for six colours, so the list runs past the wrap: 6 existing columns give the
  // same colour as 0, and 7 the same as 1. The palette's first colour therefore turns up sixth, at
  // 5.
  const std::vector<std::string> esperados{"#45ACF7", "#F79045", "#EA45F7", "#FDF52A",
                                           "#F74553", "#53F745", "#45ACF7", "#F79045"};
  for (std::size_t cuantas = 0; cuantas < esperados.size(); ++cuantas)
    EXPECT_EQ(colorDeColumnaNueva(cuantas), esperados[cuantas]) << cuantas << " columnas antes";
}

struct CasoDeMenu {
  const char* nombre;
  std::size_t posicion;
  std::size_t total;
  // Picks the wording of the steps: Subir and Bajar when the columns are stacked, left and right
  // when they lie side by side.
  bool vertical;
  std::vector<std::string> textos;
};

class Menus : public ::testing::TestWithParam<CasoDeMenu> {};

// Whole lists of texts are compared, so an extra entry or a changed order fails as well as a
// missing one.
TEST_P(Menus, OfferOnlyTheStepsThatStayOnTheBoard) {
  std::vector<std::string> textos;
  for (const auto& entrada : entradasDelMenuPropio(GetParam().posicion, GetParam().total, GetParam().vertical))
    textos.push_back(entrada.texto);
  EXPECT_EQ(textos, GetParam().textos);
}

// Positions count from zero: 0 of 5 has no step back and 4 of 5 no step forward, while 2 and 3
// offer both. The other entries appear in every case.
INSTANTIATE_TEST_SUITE_P(
    Casos, Menus,
    ::testing::Values(
        CasoDeMenu{"primera_apilada", 0, 5, true,
                   {"Renombrar", "Cambiar color", "Bajar", "Ordenar columnas…", "Eliminar"}},
        CasoDeMenu{"ultima_lado_a_lado", 4, 5, false,
                   {"Renombrar", "Cambiar color", "Mover a la izquierda", "Ordenar columnas…", "Eliminar"}},
        CasoDeMenu{"en_medio_lado_a_lado", 2, 5, false,
                   {"Renombrar", "Cambiar color", "Mover a la izquierda", "Mover a la derecha", "Ordenar columnas…",
                    "Eliminar"}},
        CasoDeMenu{"en_medio_apilada", 3, 5, true,
                   {"Renombrar", "Cambiar color", "Subir", "Bajar", "Ordenar columnas…", "Eliminar"}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(MenuPropio, DeletesInTheErrorColourOnly) {
  // Comparing the two booleans checks both directions: "borrar" must be marked, and no other entry
  // may be.
  for (const auto& entrada : entradasDelMenuPropio(1, 4, true)) EXPECT_EQ(entrada.destructiva, entrada.valor == "borrar");
}

struct CasoDeFraccion {
  const char* nombre;
  double ancho;
  double esperada;
};

class Fracciones : public ::testing::TestWithParam<CasoDeFraccion> {};

TEST_P(Fracciones, TakeAtMost340PixelsOfTheWidth) {
  EXPECT_NEAR(fraccionDePagina(GetParam().ancho), GetParam().esperada, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Casos, Fracciones,
                         ::testing::Values(CasoDeFraccion{"telefono", 390, 0.86}, CasoDeFraccion{"tableta", 800, 0.425},
                                           CasoDeFraccion{"muy_ancho", 2000, 0.3},
                                           CasoDeFraccion{"sin_ancho", 0, 1.0}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// The arguments are the current page and the number of pages. Page 4 of 4 is already one past the
// end and becomes 3. With no pages the answer is 0, where count - 1 would wrap around in an
// unsigned type.
TEST(PaginaVigente, StaysUnlessPastTheNewEnd) {
  EXPECT_EQ(paginaVigente(2, 5), 2u);
  EXPECT_EQ(paginaVigente(4, 4), 3u);
  EXPECT_EQ(paginaVigente(7, 3), 2u);
  EXPECT_EQ(paginaVigente(0, 0), 0u);
}

}  // namespace
}  // namespace zavilo::testing
