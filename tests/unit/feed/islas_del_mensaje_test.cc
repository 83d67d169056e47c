/*
 * Checks the functions that decide where the islands beside a message row go and how they look:
 * position, width, quick reactions, the task label, the way they appear and what the selection
 * says about a row. They are called with plain values and compared by result, so the cases need no
 * order. The placement cases share one visible feed, kVista, which spans 100 to 700 from top to
 * bottom.
 */
#include "features/workspace/presentation/feed/islas_del_mensaje.h"

#include <gtest/gtest.h>

#include <string>

namespace zavilo::feed {
namespace {

// The visible feed: 400 wide, 600 high, 100 from the screen's top.
const Rect kVista{0, 100, 400, 600};

struct CasoDeUbicacion {
  const char* nombre;
  bool propio;
  Rect fila;
  double ancho;
  // Empty when the row cannot be seen and no islands are shown.
  std::optional<UbicacionDeIslas> esperada;
};

class Ubicacion : public ::testing::TestWithParam<CasoDeUbicacion> {};

TEST_P(Ubicacion, JuntoALaFilaYDentroDelFeed) {
  const auto& caso = GetParam();
  EXPECT_EQ(ubicarIslas(caso.propio, caso.fila, caso.ancho, kAltoDeIslas, kVista), caso.esperada);
}

// An own row aligns right: 400 - 12 - 200 = 188, and 400 - 4 - 52 = 344 is the top. At 150 the
// islands would start at 94, above the feed, so they go below at 150 + 60 + 4 = 214. Width 396
// moves the left side from 12 to 4, and 500 holds it at 0. A row that only touches an edge,
// starting at 700 or ending at 100, is out of sight.
INSTANTIATE_TEST_SUITE_P(
    Islas, Ubicacion,
    ::testing::Values(
        // Room above: 4 above the row, 12 in from the row's side.
        CasoDeUbicacion{"propioArriba", true, {0, 400, 400, 60}, 200, UbicacionDeIslas{188, 344, true}},
        CasoDeUbicacion{"ajenoArriba", false, {0, 400, 400, 60}, 200, UbicacionDeIslas{12, 344, true}},
        // Less than 4 + 52 above the row inside the feed: below it.
        CasoDeUbicacion{"cercaDelTope", false, {0, 150, 400, 60}, 200, UbicacionDeIslas{12, 214, false}},
        // A tall row filling the feed: over its visible top, 4 below it.
        CasoDeUbicacion{"filaAlta", true, {0, 50, 400, 900}, 200, UbicacionDeIslas{188, 104, false}},
        // Never outside the feed sideways.
        CasoDeUbicacion{"masAnchasQueElLado", false, {0, 400, 400, 60}, 396, UbicacionDeIslas{4, 344, true}},
        CasoDeUbicacion{"masAnchasQueElFeed", true, {0, 400, 400, 60}, 500, UbicacionDeIslas{0, 344, true}},
        // Out of sight: no islands.
        CasoDeUbicacion{"debajoDelFeed", true, {0, 700, 400, 60}, 200, std::nullopt},
        CasoDeUbicacion{"encimaDelFeed", true, {0, 10, 400, 90}, 200, std::nullopt}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Islas, AnchoSegunLaPantalla) {
  // The width is the screen's minus 12 on each side, 300 - 24 = 276, and never more than 400.
  EXPECT_EQ(anchoDeIslas(300), 276);
  EXPECT_EQ(anchoDeIslas(320), 296);
  EXPECT_EQ(anchoDeIslas(1200), 400);
}

struct CasoDeReacciones {
  const char* nombre;
  std::optional<std::string> mia;
  std::vector<std::string> esperadas;
};

class Reacciones : public ::testing::TestWithParam<CasoDeReacciones> {};

TEST_P(Reacciones, LaPropiaSiempreEstaALaVista) {
  EXPECT_EQ(reaccionesRapidas(GetParam().mia), GetParam().esperadas);
}

const std::string kPulgar = "\U0001F44D", kCorazon = "\u2764\uFE0F", kRisa = "\U0001F602", kRuego = "\U0001F64F";

// An empty reaction counts as none. One outside the usual three takes the last place, so the list
// stays at three.
INSTANTIATE_TEST_SUITE_P(
    Islas, Reacciones,
    ::testing::Values(CasoDeReacciones{"ninguna", std::nullopt, {kPulgar, kCorazon, kRisa}},
                      CasoDeReacciones{"vacia", "", {kPulgar, kCorazon, kRisa}},
                      CasoDeReacciones{"unaDeLasTres", kRisa, {kPulgar, kCorazon, kRisa}},
                      CasoDeReacciones{"otra", kRuego, {kPulgar, kCorazon, kRuego}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Islas, ElRotuloDeLaTareaNecesitaSuAncho) {
  // A 320 screen: 296 offered, 104 left beside the reactions.
  EXPECT_FALSE(islaConRotulo(296, true, 105));
  EXPECT_TRUE(islaConRotulo(296, true, 104));
  // With false there are no reactions to share the width with, so 200 fits.
  EXPECT_TRUE(islaConRotulo(296, false, 200));
}

// The task island runs from 0 to 0.75 and the reactions from 0.25 to 1. The last argument sets the
// sign of the starting offset, 6 or -6.
TEST(Islas, CadaIslaApareceEnSuTramo) {
  EXPECT_EQ(aparicionDe(Isla::tarea, 0, true), (Aparicion{0, 0.92, 6}));
  EXPECT_EQ(aparicionDe(Isla::tarea, 0.75, true), (Aparicion{1, 1, 0}));
  EXPECT_EQ(aparicionDe(Isla::reacciones, 0.25, false), (Aparicion{0, 0.92, -6}));
  EXPECT_EQ(aparicionDe(Isla::reacciones, 1, false), (Aparicion{1, 1, 0}));
  // Half way through its span an eased island is 7/8 there.
  EXPECT_DOUBLE_EQ(aparicionDe(Isla::tarea, 0.375, true).opacidad, 0.875);
}

struct CasoDeLectura {
  const char* nombre;
  bool modo, marcable, contenida;
  std::size_t cantidad;
  LecturaDeSeleccion esperada;
};

class Lectura : public ::testing::TestWithParam<CasoDeLectura> {};

TEST_P(Lectura, DeLaSeleccion) {
  const auto& c = GetParam();
  EXPECT_EQ(leerSeleccion(c.modo, c.marcable, c.contenida, c.cantidad), c.esperada);
}

// Outside the mode everything is false, even for a row in the selection. The third value needs the
// row to be the only one selected, and a row that cannot be marked never reads as selected.
INSTANTIATE_TEST_SUITE_P(
    Islas, Lectura,
    ::testing::Values(CasoDeLectura{"sinModo", false, true, true, 1, {false, false, false}},
                      CasoDeLectura{"solaEsta", true, true, true, 1, {true, true, true}},
                      CasoDeLectura{"unaDeDos", true, true, true, 2, {true, true, false}},
                      CasoDeLectura{"otraFila", true, true, false, 1, {true, false, false}},
                      CasoDeLectura{"noMarcable", true, false, true, 1, {true, false, false}}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo::feed
