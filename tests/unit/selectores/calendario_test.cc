/*
 * Checks the arithmetic of a month calendar whose weeks start on Monday, together with its Spanish
 * titles and the parsing of a typed year. One table fixes the first weekday, the length and the
 * row count of chosen months, and its test then probes the grid cells at both edges. A second
 * table moves months and years across year boundaries, and a third lists year texts that are
 * accepted or refused.
 */
#include "features/workspace/presentation/selectores/calendario.h"

#include <gtest/gtest.h>

namespace zavilo {
namespace {

struct CasoDeMes {
  const char* nombre;
  MesDeCalendario mes;
  int primero;  // weekday of the 1st, Monday = 1
  int dias;
  int filas;
};

class MesesDeCalendario : public ::testing::TestWithParam<CasoDeMes> {};

TEST_P(MesesDeCalendario, LaysTheDaysOutFromMonday) {
  const CasoDeMes& caso = GetParam();
  // Weekdays run from 1 to 7 while columns run from 0 to 6, which is why the checks below subtract
  // one.
  EXPECT_EQ(caso.mes.diaDeLaSemanaDelPrimero(), caso.primero);
  EXPECT_EQ(caso.mes.cantidadDeDias(), caso.dias);
  EXPECT_EQ(caso.mes.filas(), caso.filas);
  // The first day sits under its weekday, the last one in the last row, and
  // every cell outside the month is empty.
  EXPECT_EQ(caso.mes.diaEn(0, caso.primero - 1), 1);
  for (int columna = 0; columna < caso.primero - 1; ++columna) EXPECT_EQ(caso.mes.diaEn(0, columna), std::nullopt);
  // The last day lies dias - 1 cells after the first. For August 2026 that is (5 + 30) % 7 = 0, so
  // the 31st stands alone under Monday in the sixth row.
  const int ultimaColumna = (caso.primero - 1 + caso.dias - 1) % 7;
  EXPECT_EQ(caso.mes.diaEn(caso.filas - 1, ultimaColumna), caso.dias);
  // When the month ends on Sunday the last column is 6 and this loop has nothing to check, as in
  // February 2027.
  for (int columna = ultimaColumna + 1; columna < 7; ++columna)
    EXPECT_EQ(caso.mes.diaEn(caso.filas - 1, columna), std::nullopt);
}

// The rows are the leading blanks plus the days, divided by 7 and rounded up: 0 + 28 gives 4, 3 +
// 28 gives 5 and 5 + 31 gives 6. The year 1900 divides by 100 but not by 400, so its February has
// 28 days.
INSTANTIATE_TEST_SUITE_P(Meses, MesesDeCalendario,
                         ::testing::Values(CasoDeMes{"StartsOnMonday", {2026, 6}, 1, 30, 5},
                                           CasoDeMes{"FebruaryOf28FromMondayFillsFourRows", {2027, 2}, 1, 28, 4},
                                           CasoDeMes{"LeapFebruary", {2028, 2}, 2, 29, 5},
                                           CasoDeMes{"LongMonthFromSaturdayNeedsSix", {2026, 8}, 6, 31, 6},
                                           CasoDeMes{"LongMonthFromSundayNeedsSix", {2026, 3}, 7, 31, 6},
                                           CasoDeMes{"CenturyNotLeap", {1900, 2}, 4, 28, 5}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// The two offsets are signed and given apart, years first and then months.
struct CasoDeMovida {
  const char* nombre;
  MesDeCalendario desde;
  int anios;
  int meses;
  MesDeCalendario hasta;
};

class MovidasDeMes : public ::testing::TestWithParam<CasoDeMovida> {};

TEST_P(MovidasDeMes, CarriesIntoTheNeighbouringYear) {
  const CasoDeMovida& caso = GetParam();
  EXPECT_EQ(caso.desde.mover(caso.anios, caso.meses), caso.hasta);
}

INSTANTIATE_TEST_SUITE_P(Movidas, MovidasDeMes,
                         ::testing::Values(CasoDeMovida{"NextMonthFromDecember", {2026, 12}, 0, 1, {2027, 1}},
                                           CasoDeMovida{"PreviousMonthFromJanuary", {2026, 1}, 0, -1, {2025, 12}},
                                           CasoDeMovida{"NextYearKeepsTheMonth", {2026, 3}, 1, 0, {2027, 3}},
                                           CasoDeMovida{"PreviousYear", {2026, 3}, -1, 0, {2025, 3}},
                                           CasoDeMovida{"Inside", {2026, 5}, 0, 1, {2026, 6}}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(TituloDeCalendario, NamesTheMonthInSpanish) {
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ((MesDeCalendario{2026, 3}).titulo(), "Marzo 2026");
  EXPECT_EQ((MesDeCalendario{2025, 12}).titulo(), "Diciembre 2025");
  EXPECT_EQ(inicialesDeDias()[0], "L");
  EXPECT_EQ(inicialesDeDias()[6], "D");
}

struct CasoDeAnio {
  const char* texto;
  std::optional<int> anio;
};

class AniosEscritos : public ::testing::TestWithParam<CasoDeAnio> {};

TEST_P(AniosEscritos, AcceptsOnlyWholeYearsFrom1900To2100) {
  EXPECT_EQ(anioEscrito(GetParam().texto), GetParam().anio) << GetParam().texto;
}

// Both limits are included, and surrounding spaces are ignored. A sign is refused even where the
// digits would be in range, and a number too large for a 32-bit int gives no year.
INSTANTIATE_TEST_SUITE_P(Anios, AniosEscritos,
                         ::testing::Values(CasoDeAnio{"1900", 1900}, CasoDeAnio{"2100", 2100},
                                           CasoDeAnio{"1899", std::nullopt}, CasoDeAnio{"2101", std::nullopt},
                                           CasoDeAnio{" 2030 ", 2030}, CasoDeAnio{"", std::nullopt},
                                           CasoDeAnio{"20a0", std::nullopt}, CasoDeAnio{"-2000", std::nullopt},
                                           CasoDeAnio{"+2000", std::nullopt},
                                           CasoDeAnio{"99999999999999", std::nullopt}));

}  // namespace
}  // namespace zavilo
