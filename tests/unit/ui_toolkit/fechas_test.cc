/*
 * Checks the texts shown for instants: clock times, messages, the chat list, day separators and
 * due dates, and also the limits of a local day. The tables build their instants with en, as wall
 * times in Madrid, and pass the same zone to the function under test, along with a fixed present
 * where it needs one. Neither the clock nor the zone of the machine can then change a result. The
 * days on which the clocks change get their own rows, because they do not last 24 hours.
 */
#include "features/workspace/presentation/util/fechas.h"

#include <gtest/gtest.h>

#include <string>

namespace zavilo {
namespace {

// Instants written as wall times of one fixed zone, so the tables read as a
// calendar and do not depend on the machine's zone.
const ZonaHoraria& madrid() {
  // Built on first use, so that kAhora below, which is computed before main runs, finds the zone
  // ready.
  static const ZonaHoraria zona = ZonaHoraria::de("Europe/Madrid");
  return zona;
}

// The hour defaults to noon, for rows where only the day matters.
std::int64_t en(int anio, int mes, int dia, int hora = 12, int minuto = 0) {
  // GLib returns null for a date that does not exist, and the result is used unchecked, so the
  // arguments must form a real calendar date.
  GDateTime* f = g_date_time_new(madrid().get(), anio, mes, dia, hora, minuto, 0);
  // GLib counts in seconds and the functions under test in milliseconds.
  const std::int64_t ms = g_date_time_to_unix(f) * 1000;
  // g_date_time_new hands over a reference that has to be given back here.
  g_date_time_unref(f);
  return ms;
}

// The present of most rows is a Monday at noon. Wednesday 5 March is therefore five days back and
// Saturday 8 March two.
const std::int64_t kAhora = en(2025, 3, 10, 12, 0);

// The function is a plain pointer so that one table can drive four functions. An instant may be
// absent, written as {} in the rows, which is kept apart from 0.
struct CasoDeTexto {
  const char* nombre;
  std::string (*funcion)(Instante instante, Instante ahora);
  Instante instante;
  Instante ahora;
  const char* esperado;
};

// These four wrappers bring functions with different parameter orders to the signature that the
// table needs, and fix the fallback text and the zone.
std::string reloj(Instante i, Instante) { return clockLabel(i, "sin hora", madrid()); }
std::string momento(Instante i, Instante a) { return momentoLabel(i, a, "sin hora", madrid()); }
std::string lista(Instante i, Instante a) { return chatListLabel(i, "sin hora", a, madrid()); }
// dayLabel takes a plain instant, so the optional is opened unchecked: a row for this wrapper must
// carry one.
std::string dia(Instante i, Instante a) { return dayLabel(*i, a, madrid()); }

class TextosDeFecha : public ::testing::TestWithParam<CasoDeTexto> {};

// An instant of 0 is treated like an absent one and gives the fallback. In the chat list, names of
// weekdays reach six days back: from Monday 10 March, 4 March is still Martes, but 3 March, which
// would also be a Monday, becomes 03/03/25. A future instant shows its clock time there, while a
// message dated tomorrow shows the date.
TEST_P(TextosDeFecha, EscribenLaFormaFija) {
  const CasoDeTexto& caso = GetParam();
  EXPECT_EQ(caso.funcion(caso.instante, caso.ahora), caso.esperado);
}

// Spring forward in Madrid: 30 March 2025 has 23 hours; autumn: 26 October
// 2025 has 25.
INSTANTIATE_TEST_SUITE_P(
    Tabla, TextosDeFecha,
    ::testing::Values(
        CasoDeTexto{"reloj_sin_cero", reloj, en(2025, 3, 10, 9, 5), {}, "9:05"},
        CasoDeTexto{"reloj_medianoche", reloj, en(2025, 3, 10, 0, 7), {}, "0:07"},
        CasoDeTexto{"reloj_tarde", reloj, en(2025, 3, 10, 18, 30), {}, "18:30"},
        CasoDeTexto{"reloj_cero_es_respaldo", reloj, 0, {}, "sin hora"},
        CasoDeTexto{"reloj_ausente_es_respaldo", reloj, {}, {}, "sin hora"},
        CasoDeTexto{"momento_hoy", momento, en(2025, 3, 10, 9, 5), kAhora, "9:05"},
        CasoDeTexto{"momento_ayer", momento, en(2025, 3, 9, 9, 5), kAhora, "Ayer 9:05"},
        CasoDeTexto{"momento_este_anio", momento, en(2025, 3, 5, 9, 5), kAhora, "5 Mar, 9:05"},
        CasoDeTexto{"momento_otro_anio", momento, en(2024, 12, 28, 17, 40), kAhora, "28 Dic 2024, 17:40"},
        CasoDeTexto{"momento_maniana_es_fecha", momento, en(2025, 3, 11, 8, 0), kAhora, "11 Mar, 8:00"},
        CasoDeTexto{"momento_cero_es_respaldo", momento, 0, kAhora, "sin hora"},
        CasoDeTexto{"momento_trunca_tras_cambio", momento, en(2025, 3, 29, 23, 30), en(2025, 3, 31, 0, 30),
                    "Ayer 23:30"},
        CasoDeTexto{"lista_hoy", lista, en(2025, 3, 10, 9, 5), kAhora, "9:05"},
        CasoDeTexto{"lista_futuro", lista, en(2025, 3, 12, 9, 5), kAhora, "9:05"},
        CasoDeTexto{"lista_ayer", lista, en(2025, 3, 9, 23, 59), kAhora, "Ayer"},
        CasoDeTexto{"lista_dia_de_semana", lista, en(2025, 3, 5, 8, 0), kAhora, "Miércoles"},
        CasoDeTexto{"lista_seis_dias", lista, en(2025, 3, 4, 8, 0), kAhora, "Martes"},
        CasoDeTexto{"lista_siete_dias", lista, en(2025, 3, 3, 8, 0), kAhora, "03/03/25"},
        CasoDeTexto{"lista_cero_es_respaldo", lista, 0, kAhora, "sin hora"},
        CasoDeTexto{"lista_un_dia_en_primavera", lista, en(2025, 3, 30, 1, 0), en(2025, 3, 31, 9, 0), "Ayer"},
        CasoDeTexto{"lista_un_dia_en_otonio", lista, en(2025, 10, 26, 1, 0), en(2025, 10, 27, 9, 0), "Ayer"},
        CasoDeTexto{"dia_hoy", dia, en(2025, 3, 10, 0, 1), kAhora, "Hoy"},
        CasoDeTexto{"dia_ayer", dia, en(2025, 3, 9, 12, 0), kAhora, "Ayer"},
        CasoDeTexto{"dia_sabado", dia, en(2025, 3, 8, 12, 0), kAhora, "Sábado"},
        CasoDeTexto{"dia_anio_completo", dia, en(2025, 2, 3, 12, 0), kAhora, "03/02/2025"},
        CasoDeTexto{"dia_un_dia_en_primavera", dia, en(2025, 3, 30, 12, 0), en(2025, 3, 31, 0, 30), "Ayer"},
        CasoDeTexto{"dia_un_dia_en_otonio", dia, en(2025, 10, 26, 12, 0), en(2025, 10, 27, 0, 30), "Ayer"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// conHora has three states, and an absent flag is treated as true. In esperada the flag next to
// the text says whether the date is overdue.
struct CasoDeLimite {
  const char* nombre;
  std::optional<bool> conHora;
  Instante dueAt;
  const char* dueDate;
  FechaLimiteVista esperada;
};

class FechaLimite : public ::testing::TestWithParam<CasoDeLimite> {};

TEST_P(FechaLimite, SeMuestraConSuEstado) {
  const CasoDeLimite& caso = GetParam();
  EXPECT_EQ(fechaLimiteParaMostrar(caso.conHora, caso.dueAt, caso.dueDate, kAhora, madrid()), caso.esperada);
}

// Hours are padded here, 09:05, unlike in the clock labels. The year appears only when it is not
// the present one, as in 1 Ene 2026. An overdue date keeps its hour only if it fell today. Without
// an instant the written dueDate is shown as it is and is not marked as overdue.
INSTANTIATE_TEST_SUITE_P(
    Tabla, FechaLimite,
    ::testing::Values(
        CasoDeLimite{"vencio_hoy_con_hora", true, en(2025, 3, 10, 9, 5), "", {"Venció hoy, 09:05", true}},
        CasoDeLimite{"hoy_mas_tarde", true, en(2025, 3, 10, 18, 30), "", {"Hoy, 18:30", false}},
        CasoDeLimite{"vencio_ayer", true, en(2025, 3, 9, 20, 0), "", {"Venció ayer", true}},
        CasoDeLimite{"vencio_antes", true, en(2025, 3, 1, 20, 0), "", {"Venció el 1 Mar", true}},
        CasoDeLimite{"maniana", true, en(2025, 3, 11, 9, 0), "", {"Mañana, 09:00", false}},
        CasoDeLimite{"otro_anio", true, en(2026, 1, 1, 10, 0), "", {"1 Ene 2026, 10:00", false}},
        CasoDeLimite{"sin_hora", false, en(2025, 3, 12, 0, 0), "", {"12 Mar", false}},
        CasoDeLimite{"sin_hora_vencio_hoy", false, en(2025, 3, 10, 0, 0), "", {"Venció hoy", true}},
        CasoDeLimite{"bandera_ausente_es_con_hora", std::nullopt, en(2025, 3, 11, 9, 0), "",
                     {"Mañana, 09:00", false}},
        CasoDeLimite{"sin_instante_usa_el_texto", true, 0, "el viernes", {"el viernes", false}},
        CasoDeLimite{"instante_ausente_usa_el_texto", true, std::nullopt, "", {"", false}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The map may come from JSON with loose types, so a wrong type must lead to a fallback and not to
// an exception.
TEST(FechaLimiteDeTarea, LeeElMapaConTolerancia) {
  // The instant is a floating number with a fraction, which must be accepted. The flag for the
  // hour is missing, so the hour is shown.
  const Json tarea = {{"dueAt", static_cast<double>(en(2025, 3, 11, 9, 0)) + 0.7}, {"dueDate", "11/3"}};
  EXPECT_EQ(fechaLimiteDeTarea(tarea, kAhora, madrid()), (FechaLimiteVista{"Mañana, 09:00", false}));
  // A dueAt that is text counts as absent, so dueDate is used, and its number 15 is written out as
  // "15".
  const Json guardada = {{"dueAt", "no es número"}, {"dueDate", 15}, {"dueHasTime", false}};
  EXPECT_EQ(fechaLimiteDeTarea(guardada, kAhora, madrid()), (FechaLimiteVista{"15", false}));
}

// When both are present the instant wins over the written time. A time that is not text gives an
// empty string here, not its digits.
TEST(HoraDeActividad, UsaLaHoraEscritaSoloCuandoNoHayInstante) {
  EXPECT_EQ(horaDeActividad({{"createdAtMs", en(2025, 3, 10, 9, 5)}, {"time", "x"}}, kAhora, madrid()), "9:05");
  EXPECT_EQ(horaDeActividad({{"time", "ayer a la tarde"}}, kAhora, madrid()), "ayer a la tarde");
  EXPECT_EQ(horaDeActividad({{"time", 12}}, kAhora, madrid()), "");
}

// The calendar day counts, not the distance: 23 hours and 59 minutes apart can be the same day,
// and one minute apart can be two.
TEST(SameLocalDay, ComparaElDiaLocal) {
  EXPECT_TRUE(sameLocalDay(en(2025, 3, 10, 0, 0), en(2025, 3, 10, 23, 59), madrid()));
  EXPECT_FALSE(sameLocalDay(en(2025, 3, 10, 23, 59), en(2025, 3, 11, 0, 0), madrid()));
}

// A day from its midnight to the next, also the short and the long day of
// the clock changes, and the same answer as comparing calendar days.
struct CasoDeDia {
  const char* nombre;
  std::int64_t instante;
  std::int64_t desde;
  std::int64_t hasta;
};

class DiaLocalDe : public ::testing::TestWithParam<CasoDeDia> {};

// The day includes its first millisecond and leaves out the midnight that ends it, so that
// neighbouring days neither overlap nor leave a gap.
TEST_P(DiaLocalDe, VaDeMedianocheAMedianoche) {
  const auto& caso = GetParam();
  const auto dia = diaLocalDe(caso.instante, madrid());
  ASSERT_TRUE(dia);
  EXPECT_EQ(dia->desde, caso.desde);
  EXPECT_EQ(dia->hasta, caso.hasta);
  // One probe on each side of both limits: the two inner ones must be in the day and the two outer
  // ones not, just as sameLocalDay says.
  for (std::int64_t otro : {caso.desde - 1, caso.desde, caso.hasta - 1, caso.hasta}) {
    EXPECT_EQ(dia->contiene(otro), sameLocalDay(caso.instante, otro, madrid())) << otro;
  }
}

// The short day lasts 82,800,000 ms and the long one 90,000,000. Adding a fixed 86,400,000 to the
// first midnight would land at 1:00 on 31 March, or at 23:00 on 26 October.
INSTANTIATE_TEST_SUITE_P(
    Dias, DiaLocalDe,
    ::testing::Values(CasoDeDia{"comun", en(2025, 3, 10, 9, 5), en(2025, 3, 10, 0, 0), en(2025, 3, 11, 0, 0)},
                      CasoDeDia{"de23horas", en(2025, 3, 30, 12, 0), en(2025, 3, 30, 0, 0), en(2025, 3, 31, 0, 0)},
                      CasoDeDia{"de25horas", en(2025, 10, 26, 23, 59), en(2025, 10, 26, 0, 0), en(2025, 10, 27, 0, 0)},
                      CasoDeDia{"finDeAnio", en(2024, 12, 31, 23, 0), en(2024, 12, 31, 0, 0), en(2025, 1, 1, 0, 0)}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The result is strictly later than the instant given: a midnight leads to the next one, not to
// itself. Otherwise a timer set for it would fire again at once.
TEST(SiguienteMedianoche, EsElComienzoDelDiaLocalQueSigue) {
  struct Caso {
    const char* nombre;
    std::int64_t ahora;
    std::int64_t esperada;
  } casos[] = {
      {"mediodía", en(2025, 3, 10, 12, 0), en(2025, 3, 11, 0, 0)},
      {"la medianoche misma empieza ese día", en(2025, 3, 10, 0, 0), en(2025, 3, 11, 0, 0)},
      {"un minuto antes", en(2025, 3, 10, 23, 59), en(2025, 3, 11, 0, 0)},
      {"fin de año", en(2025, 12, 31, 18, 0), en(2026, 1, 1, 0, 0)},
      {"día de 23 horas", en(2025, 3, 30, 1, 0), en(2025, 3, 31, 0, 0)},
      {"día de 25 horas", en(2025, 10, 26, 1, 0), en(2025, 10, 27, 0, 0)},
  };
  for (const Caso& caso : casos) EXPECT_EQ(siguienteMedianoche(caso.ahora, madrid()), caso.esperada) << caso.nombre;
}

}  // namespace
}  // namespace zavilo
