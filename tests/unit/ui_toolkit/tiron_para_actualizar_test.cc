// Pulling a list past its top: which presses become pulls, how far the
// indicator follows a drag or a run of scroll steps, and which releases
// refresh.

#include <gtest/gtest.h>

#include <vector>

#include "core/utils/tiron_para_actualizar.h"

namespace zavilo {
namespace {

using Tiron = TironParaActualizar;
using A = Tiron::Arranque;

// One pointer movement since the press, and whether it should wait, start a pull or be given up
// for good.
struct CasoDeArranque {
  const char* nombre;
  double dx, dy;
  bool enLaCima;
  A arranque;
};

class ArranqueDelTiron : public ::testing::TestWithParam<CasoDeArranque> {};

TEST_P(ArranqueDelTiron, OnlyADownwardMoveAtTheTopPulls) {
  EXPECT_EQ(Tiron::arranque(GetParam().dx, GetParam().dy, GetParam().enLaCima), GetParam().arranque);
}

// Small moves wait, even on a scrolled list, because the slop is tested before the position. Past
// it, dy must be downward and strictly greater than the sideways part: 2, 9 starts, but 9, 9 is
// discarded.
INSTANTIATE_TEST_SUITE_P(Tabla, ArranqueDelTiron,
                         ::testing::Values(CasoDeArranque{"quieto", 0, 0, true, A::esperar},
                                           CasoDeArranque{"dentro_de_la_holgura", 3, 7, true, A::esperar},
                                           CasoDeArranque{"hacia_abajo", 2, 9, true, A::empezar},
                                           CasoDeArranque{"hacia_arriba", 0, -12, true, A::descartar},
                                           CasoDeArranque{"de_costado", 12, 3, true, A::descartar},
                                           CasoDeArranque{"diagonal_justa", 9, 9, true, A::descartar},
                                           CasoDeArranque{"lista_desplazada", 0, 30, false, A::descartar},
                                           CasoDeArranque{"lista_desplazada_quieta", 0, 2, false, A::esperar}),
                         [](const auto& info) { return std::string(info.param.nombre); });

struct CasoDeTiron {
  const char* nombre;
  // Drags (pointer below the start, in px) or, with `rueda`, scroll steps.
  std::vector<double> pasos;
  // Drags are absolute distances from the start, each replacing the last, whereas scroll steps add
  // up.
  bool rueda;
  double desplazamiento;
  double progreso;
  bool actualiza;
};

class Tirones : public ::testing::TestWithParam<CasoDeTiron> {};

TEST_P(Tirones, TheIndicatorFollowsWithResistanceAndTheThresholdDecides) {
  const CasoDeTiron& caso = GetParam();
  Tiron tiron;
  for (double paso : caso.pasos) {
    if (caso.rueda) tiron.rueda(paso);
    else tiron.arrastrar(paso);
  }
  // Offset, progress and armado have to be read before soltar, which resets the pull as it returns
  // whether to refresh.
  EXPECT_DOUBLE_EQ(tiron.desplazamiento(), caso.desplazamiento);
  EXPECT_DOUBLE_EQ(tiron.progreso(), caso.progreso);
  EXPECT_EQ(tiron.armado(), caso.actualiza);
  EXPECT_EQ(tiron.soltar(), caso.actualiza);
  EXPECT_FALSE(tiron.tirando()) << "a release ends the pull";
  EXPECT_DOUBLE_EQ(tiron.desplazamiento(), 0);
}

// A drag moves the indicator half as far, up to 120, and 64 arms it: 128 / 2 = 64 refreshes, 127 /
// 2 = 63.5 does not. Each upward scroll step adds 12, so five reach 60 and six reach 72; -3, -3, 2
// gives 72 - 24 = 48. Progress is offset / 64, capped at 1, and written as 20.0 / 64 because 20 /
// 64 would be integer zero.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Tirones,
    ::testing::Values(CasoDeTiron{"poco", {40}, false, 20, 20.0 / 64, false},
                      CasoDeTiron{"justo_antes_del_umbral", {127}, false, 63.5, 63.5 / 64, false},
                      CasoDeTiron{"en_el_umbral", {128}, false, 64, 1, true},
                      CasoDeTiron{"hasta_el_tope", {400}, false, 120, 1, true},
                      CasoDeTiron{"baja_y_vuelve", {200, 60}, false, 30, 30.0 / 64, false},
                      CasoDeTiron{"por_encima_del_inicio", {200, -20}, false, 0, 0, false},
                      CasoDeTiron{"cinco_pasos_no_alcanzan", {-1, -1, -1, -1, -1}, true, 60, 60.0 / 64, false},
                      CasoDeTiron{"seis_pasos_alcanzan", {-1, -1, -1, -1, -1, -1}, true, 72, 1, true},
                      CasoDeTiron{"la_rueda_devuelve", {-3, -3, 2}, true, 48, 48.0 / 64, false},
                      CasoDeTiron{"la_rueda_no_baja_de_cero", {-1, 5}, true, 0, 0, false},
                      CasoDeTiron{"medio_paso_de_touchpad", {-0.5, -10}, true, 120, 1, true}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo
