// The simulated recorder's arithmetic: its bars, its time text, its blink.

#include <gtest/gtest.h>

#include <vector>

#include "core/utils/textos_de_medida.h"
#include "features/multimedia/presentation/grabadora_simulada.h"

namespace zavilo {
namespace {

// At zero seconds the heights match 6 + (7 * i) % 20. Bar 3 gives 21 % 20 = 1, so 7; bar 17 gives
// 119 % 20 = 19, so 25, the tallest possible.
TEST(GrabadoraSimuladaTest, AtZeroSecondsTheBarsFollowSevenTimesTheirIndex) {
  std::vector<int> alturas;
  for (int i = 0; i < GrabadoraSimulada::kBarras; ++i) alturas.push_back(GrabadoraSimulada::alturaDeBarra(i, 0));
  EXPECT_EQ(alturas, (std::vector<int>{6, 13, 20, 7, 14, 21, 8, 15, 22, 9, 16, 23, 10, 17, 24, 11, 18, 25}));
}

// The seconds reach a billion because multiplying that by an index of 3 or more already passes the
// signed 32-bit range; a negative remainder would show here as a height below 6.
TEST(GrabadoraSimuladaTest, EveryBarStaysBetween6And25AndBarZeroNeverMoves) {
  for (std::int64_t s : {0, 1, 59, 6000, 1'000'000'000}) {
    EXPECT_EQ(GrabadoraSimulada::alturaDeBarra(0, s), 6);
    for (int i = 0; i < GrabadoraSimulada::kBarras; ++i) {
      EXPECT_GE(GrabadoraSimulada::alturaDeBarra(i, s), 6);
      EXPECT_LE(GrabadoraSimulada::alturaDeBarra(i, s), 25);
    }
  }
}

struct CasoDeTiempo {
  std::int64_t segundos;
  const char* texto;
};

class TiempoDeGrabadoraTest : public ::testing::TestWithParam<CasoDeTiempo> {};

TEST_P(TiempoDeGrabadoraTest, ReadsAsMinutesAndSeconds) {
  EXPECT_EQ(minutosYSegundos(GetParam().segundos), GetParam().texto);
}

// Minutes do not fold into hours: 5999 is 99:59 and 6000 is 100:00, so two digits are the least
// width, not the most. 75 is one minute and 15 seconds, 01:15.
INSTANTIATE_TEST_SUITE_P(Casos, TiempoDeGrabadoraTest,
                         ::testing::Values(CasoDeTiempo{0, "00:00"}, CasoDeTiempo{9, "00:09"}, CasoDeTiempo{75, "01:15"},
                                           CasoDeTiempo{5999, "99:59"}, CasoDeTiempo{6000, "100:00"}));

TEST(GrabadoraSimuladaTest, TheMicrophoneIsLitOnEvenSeconds) {
  EXPECT_TRUE(GrabadoraSimulada::microfonoEncendido(0));
  EXPECT_FALSE(GrabadoraSimulada::microfonoEncendido(1));
  EXPECT_TRUE(GrabadoraSimulada::microfonoEncendido(2));
}

}  // namespace
}  // namespace zavilo
