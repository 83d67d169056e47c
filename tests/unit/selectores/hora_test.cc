/*
 * Checks how the hour and minute columns of a time picker step up and down with wrap-round, and
 * how numbers are padded for display. Each table row gives a start value and the results expected
 * one step above and one below it.
 */
#include "features/workspace/presentation/selectores/hora.h"

#include <gtest/gtest.h>

namespace zavilo {
namespace {

struct CasoDePaso {
  const char* nombre;
  ColumnaDeHora columna;
  int desde;
  int arriba;
  int abajo;
};

class PasosDeHora : public ::testing::TestWithParam<CasoDePaso> {};

TEST_P(PasosDeHora, WrapRound) {
  const CasoDePaso& caso = GetParam();
  EXPECT_EQ(caso.columna.arriba(caso.desde), caso.arriba);
  EXPECT_EQ(caso.columna.abajo(caso.desde), caso.abajo);
}

// Hours step by 1 and minutes by 5. A minute off the grid keeps its offset while it stays in
// range, so 7 goes to 12 or 2. Crossing an end returns to the grid: 57 + 5 passes 59 and gives 0,
// and 2 - 5 falls below 0 and gives 55.
INSTANTIATE_TEST_SUITE_P(Pasos, PasosDeHora,
                         ::testing::Values(CasoDePaso{"HourAtTheTop", kColumnaDeHoras, 23, 0, 22},
                                           CasoDePaso{"HourAtTheBottom", kColumnaDeHoras, 0, 1, 23},
                                           CasoDePaso{"MinuteAtTheTop", kColumnaDeMinutos, 55, 0, 50},
                                           CasoDePaso{"MinuteAtTheBottom", kColumnaDeMinutos, 0, 5, 55},
                                           CasoDePaso{"MinuteOffTheGridKeepsItsOffset", kColumnaDeMinutos, 7, 12, 2},
                                           CasoDePaso{"MinuteOffTheGridWrapsDownToTheGrid", kColumnaDeMinutos, 2, 7,
                                                      55},
                                           CasoDePaso{"MinuteOffTheGridWrapsUpToZero", kColumnaDeMinutos, 57, 0, 52},
                                           CasoDePaso{"MinuteFourWrapsDown", kColumnaDeMinutos, 4, 9, 55}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(DosDigitos, PadsWithALeadingZero) {
  EXPECT_EQ(dosDigitos(7), "07");
  EXPECT_EQ(dosDigitos(0), "00");
  EXPECT_EQ(dosDigitos(23), "23");
}

}  // namespace
}  // namespace zavilo
