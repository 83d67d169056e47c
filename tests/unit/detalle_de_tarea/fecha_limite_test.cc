// Due texts read and written, with and without a year and a time, on both
// sides of a daylight-saving change.

#include <gtest/gtest.h>

#include "features/tareas/domain/fecha_limite_de_tarea.h"

namespace zavilo::testing {
namespace {

// Saturday 28 March 2026, 23:30 in Madrid: the clocks go forward that night,
// so the next day has 23 hours and "now + 24 h" already falls on the 30th.
constexpr std::int64_t kAntesDelCambio = 1'774'737'000'000;
// Saturday 24 October 2026, 23:30 in Madrid: the next day has 25 hours.
constexpr std::int64_t kAntesDelRegreso = 1'792'877'400'000;

ZonaHoraria madrid() { return ZonaHoraria::de("Europe/Madrid"); }

TEST(FechaLimite, LaHoraDeReferenciaEsLaEsperada) {
  EXPECT_EQ(diaDe(kAntesDelCambio, madrid()), (DiaDelCalendario{2026, 3, 28}));
  EXPECT_EQ(diaDe(kAntesDelCambio + 24LL * 3600 * 1000, madrid()), (DiaDelCalendario{2026, 3, 30}));
  EXPECT_EQ(diaDe(kAntesDelRegreso, madrid()), (DiaDelCalendario{2026, 10, 24}));
}

TEST(FechaLimite, LecturasYEscriturasIdaYVuelta) {
  struct Caso {
    const char* texto;
    std::int64_t ahora;
    DiaDelCalendario dia;
    int hora, minuto;
    bool conHora;
  } casos[] = {
      {"Hoy", kAntesDelCambio, {2026, 3, 28}, 12, 0, false},
      {"Mañana", kAntesDelCambio, {2026, 3, 29}, 12, 0, false},
      {"Mañana, 09:05", kAntesDelCambio, {2026, 3, 29}, 9, 5, true},
      {"Mañana, 23:30", kAntesDelRegreso, {2026, 10, 25}, 23, 30, true},
      {"30 Mar", kAntesDelCambio, {2026, 3, 30}, 12, 0, false},
      {"3 Mar 2027", kAntesDelCambio, {2027, 3, 3}, 12, 0, false},
      {"3 Mar 2027, 14:07", kAntesDelRegreso, {2027, 3, 3}, 14, 7, true},
      {"31 Dic 2025, 08:00", kAntesDelCambio, {2025, 12, 31}, 8, 0, true},
  };
  for (const Caso& c : casos) {
    const FechaLimiteDelBorrador leida = leerFechaLimite(c.texto, std::nullopt, c.ahora, madrid());
    EXPECT_EQ(leida.dia, c.dia) << c.texto;
    EXPECT_EQ(leida.hora, c.hora) << c.texto;
    EXPECT_EQ(leida.minuto, c.minuto) << c.texto;
    EXPECT_EQ(leida.conHora, c.conHora) << c.texto;
    EXPECT_FALSE(leida.sinFecha) << c.texto;
    EXPECT_EQ(textoDeFechaLimite(leida, c.ahora, madrid()), c.texto) << c.texto;
  }
}

TEST(FechaLimite, TextosRarosYDueAt) {
  const auto sinFecha = leerFechaLimite("  ", kAntesDelCambio, kAntesDelCambio, madrid());
  EXPECT_TRUE(sinFecha.sinFecha);
  EXPECT_EQ(sinFecha.dia, (DiaDelCalendario{2026, 3, 28}));  // "dueAt" ignored
  // A number and a word that is no month: that day of the current month.
  EXPECT_EQ(leerFechaLimite("7 Algo", std::nullopt, kAntesDelCambio, madrid()).dia, (DiaDelCalendario{2026, 3, 7}));
  // Days past the month's end roll over.
  EXPECT_EQ(leerFechaLimite("31 Feb", std::nullopt, kAntesDelCambio, madrid()).dia, (DiaDelCalendario{2026, 3, 3}));
  // "dueAt" wins: the day, and the time only when the text has one.
  const std::int64_t domingo10 = 1'774'771'200'000;  // 29 Mar 2026 10:00 Madrid (summer time)
  const auto conHora = leerFechaLimite("Hoy, 18:00", domingo10, kAntesDelCambio, madrid());
  EXPECT_EQ(conHora.dia, (DiaDelCalendario{2026, 3, 29}));
  EXPECT_EQ(conHora.hora, 10);
  const auto sinHora = leerFechaLimite("Hoy", domingo10, kAntesDelCambio, madrid());
  EXPECT_EQ(sinHora.dia, (DiaDelCalendario{2026, 3, 29}));
  EXPECT_EQ(sinHora.hora, 12);
}

}  // namespace
}  // namespace zavilo::testing
