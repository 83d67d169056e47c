/*
 * Checks the arithmetic behind the workspace layout: which arrangement a window width gets, how
 * the width is shared among rail, chat list and right panel, and how dragging changes those
 * shares. The functions take numbers and return numbers with no state between calls, so tables and
 * direct calls are enough. Many values sit on a limit or one unit beside it, where a changed
 * comparison would show.
 */
#include "features/workspace/presentation/pantalla/disposicion.h"

#include <gtest/gtest.h>

namespace zavilo::pantalla {
namespace {

// Empty braces leave the conditions at their defaults, which let a width in the tablet range stay
// a tablet.
struct CasoDeAncho {
  const char* nombre;
  double ancho;
  CondicionesDeTablet condiciones;
  Disposicion esperada;
};

class DisposicionPorAncho : public ::testing::TestWithParam<CasoDeAncho> {};

TEST_P(DisposicionPorAncho, EligeLaDisposicion) {
  EXPECT_EQ(disposicionPara(GetParam().ancho, GetParam().condiciones), GetParam().esperada);
}

// Widths above 900 give the desktop and widths below 600 the phone, with both 600 and 900
// belonging to the tablet. The conditions matter in between: at 800 a first value of 1, a false or
// a last value of 2 is each enough to fall back to the phone. At 1000 all three together change
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Casos, DisposicionPorAncho,
    ::testing::Values(CasoDeAncho{"ancho_1280", 1280, {}, Disposicion::escritorio},
                      CasoDeAncho{"ancho_901", 901, {}, Disposicion::escritorio},
                      CasoDeAncho{"ancho_900_es_tablet", 900, {}, Disposicion::tablet},
                      CasoDeAncho{"ancho_600_es_tablet", 600, {}, Disposicion::tablet},
                      CasoDeAncho{"ancho_599_es_telefono", 599, {}, Disposicion::telefono},
                      CasoDeAncho{"tablet_en_mi_tablero", 800, {1, true, 0}, Disposicion::telefono},
                      CasoDeAncho{"tablet_con_otro_panel", 800, {0, false, 0}, Disposicion::telefono},
                      CasoDeAncho{"tablet_en_el_panel_derecho", 800, {0, true, 2}, Disposicion::telefono},
                      CasoDeAncho{"escritorio_en_mi_tablero", 1000, {1, false, 2}, Disposicion::escritorio}),
    [](const auto& info) { return std::string(info.param.nombre); });

// An empty elegida means the user has not chosen a list width. The expected lista is what remains
// of the choice after the limits.
struct CasoDeAnchos {
  const char* nombre;
  double espacio;
  std::optional<double> elegida;
  double listaMaxima;
  double lista;
  bool panelCabe;
};

class AnchosDelEscritorio : public ::testing::TestWithParam<CasoDeAnchos> {};

TEST_P(AnchosDelEscritorio, ReparteElEspacio) {
  const AnchosDeChats anchos = anchosDeChats(GetParam().espacio, GetParam().elegida, kPanelDerechoInicial);
  EXPECT_DOUBLE_EQ(anchos.listaMaxima, GetParam().listaMaxima);
  EXPECT_DOUBLE_EQ(anchos.lista, GetParam().lista);
  EXPECT_EQ(anchos.panelDerechoCabe, GetParam().panelCabe);
}

// The maximum agrees with the space less 366, held between 280 and 560: 700 gives 334, 600 would
// give 234 and is raised to 280, and 1200 would give 834 and is lowered to 560. A chosen width
// obeys the same limits, so 560 in a space of 800 becomes 434 and 100 becomes 280.
INSTANTIATE_TEST_SUITE_P(
    Casos, AnchosDelEscritorio,
    ::testing::Values(CasoDeAnchos{"espacio_700", 700, std::nullopt, 334, 280, false},
                      CasoDeAnchos{"espacio_1200", 1200, std::nullopt, 560, 340, true},
                      CasoDeAnchos{"espacio_1085_no_cabe", 1085, std::nullopt, 560, 340, false},
                      CasoDeAnchos{"lista_560_en_800", 800, 560, 434, 434, false},
                      CasoDeAnchos{"lista_560_en_600", 600, 560, 280, 280, false},
                      CasoDeAnchos{"lista_elegida_angosta", 1400, 100, 560, 280, true}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Eight units are taken off in both modes: 1280 - 64 - 8 is 1208, and without the rail 1280 - 8 is
// 1272.
TEST(Disposicion, ElEspacioDeChatsDescuentaElRielSalvoEnPanoramico) {
  EXPECT_DOUBLE_EQ(espacioDeChats(1280, 64, false), 1208);
  EXPECT_DOUBLE_EQ(espacioDeChats(1280, 64, true), 1272);
}

TEST(Disposicion, LaListaDeTabletEsCuatroDecimosEntre280Y360) {
  // Four tenths of 600 is 240, below the minimum, so 280 results.
  EXPECT_DOUBLE_EQ(anchoListaTablet(600), 280);
  EXPECT_DOUBLE_EQ(anchoListaTablet(800), 320);
  EXPECT_DOUBLE_EQ(anchoListaTablet(900), 360);
}

// A negative drag widens the panel, since its movable edge is the left one. The result stays
// between 280 and 600: 580 + 100 stops at 600, and 284 - 16 stops at 280.
TEST(Disposicion, ElPanelDerechoSeEnsanchaArrastrandoALaIzquierda) {
  EXPECT_DOUBLE_EQ(panelDerechoArrastrado(380, -40), 420);
  EXPECT_DOUBLE_EQ(panelDerechoArrastrado(580, -100), 600);
  EXPECT_DOUBLE_EQ(panelDerechoArrastrado(300, 16), 284);
  EXPECT_DOUBLE_EQ(panelDerechoArrastrado(284, 16), 280);
}

struct CasoDeRiel {
  const char* nombre;
  double ancho;
  double velocidad;
  double alSoltar;
};

class RielAlSoltar : public ::testing::TestWithParam<CasoDeRiel> {};

TEST_P(RielAlSoltar, SaltaSoloConVelocidad) {
  EXPECT_DOUBLE_EQ(rielAlSoltar(GetParam().ancho, GetParam().velocidad), GetParam().alSoltar);
}

// A speed of 400 in either direction is enough to jump to the extreme on that side, 64 or 216. At
// -399 the rail stays at the width where it was released.
INSTANTIATE_TEST_SUITE_P(Casos, RielAlSoltar,
                         ::testing::Values(CasoDeRiel{"rapido_a_la_izquierda", 150, -400, 64},
                                           CasoDeRiel{"rapido_a_la_derecha", 100, 400, 216},
                                           CasoDeRiel{"lento", 150, -399, 150},
                                           CasoDeRiel{"quieto", 90, 0, 90}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(Disposicion, ElRielSeExpandeDesde136YAlternaEntreSusExtremos) {
  EXPECT_TRUE(rielExpandido(140));
  EXPECT_TRUE(rielExpandido(136));
  EXPECT_FALSE(rielExpandido(135));
  // Toggling looks at whether the rail counts as expanded, so 150 closes to 64 and 100 opens to
  // 216.
  EXPECT_DOUBLE_EQ(rielAlternado(150), 64);
  EXPECT_DOUBLE_EQ(rielAlternado(100), 216);
  EXPECT_DOUBLE_EQ(limitarRiel(500), 216);
  EXPECT_DOUBLE_EQ(limitarListaGuardada(100), 280);
}

// The second flag counts when the first is set too; alone it leaves level 0.
TEST(Disposicion, ElNivelSaleDeLasDosBanderas) {
  EXPECT_EQ(nivelDeBanderas(false, true), 0);
  EXPECT_EQ(nivelDeBanderas(true, false), 1);
  EXPECT_EQ(nivelDeBanderas(true, true), 2);
}

}  // namespace
}  // namespace zavilo::pantalla
