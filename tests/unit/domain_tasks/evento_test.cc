/*
 * Checks calendar events: reading and writing their maps, building them from form values, their
 * date texts, when they are over, and the plain text that can stand in for an event map in a
 * message. Timed events are placed in local time, while all-day events are stored at noon UTC, so
 * the tests fix the time zone as well as the clock. The last groups check that all-day dates hold
 * in extreme zones and that the preview handles a blank title.
 */
#include "features/workspace/domain/models/evento.h"

#include <gtest/gtest.h>

#include "scoped_time_zone.h"
#include "support/manual_clock.h"

namespace zavilo {
namespace {

Json parse(std::string_view text) { return *json::parse(text); }

// Saturday 14 March 2026, 15:00 in Buenos Aires (UTC-3, no daylight saving).
constexpr std::int64_t kAhora = 1773511200000;
// Noon UTC on the same day, six hours before kAhora: the start that an all-day event on this date
// gets.
constexpr std::int64_t kMediodiaUtc14Mar = 1773489600000;

class EventoTest : public ::testing::Test {
 protected:
  // The expected local dates and times hold only in this zone, so it is fixed for each test rather
  // than taken from the machine.
  testing::ScopedTimeZone zone_{"America/Argentina/Buenos_Aires"};
  testing::ManualClock reloj_{kAhora};
};

TEST_F(EventoTest, ReadsAMapAndRefusesOneWithoutTitleOrNumericStart) {
  auto evento = Evento::fromMap(parse(R"({"title": "  Asado ", "startsAt": 1773534600000.7, "allDay": "true",
      "place": " Club ", "description": "  ", "cancelled": true, "attendance": []})"));
  ASSERT_TRUE(evento);
  EXPECT_EQ(evento->title, "Asado");
  EXPECT_EQ(evento->startsAt, 1773534600000);
  EXPECT_FALSE(evento->allDay) << "only the boolean true makes an all-day event";
  EXPECT_EQ(evento->place, "Club");
  EXPECT_FALSE(evento->description);
  EXPECT_TRUE(evento->cancelled);
  EXPECT_FALSE(evento->attendance);
  EXPECT_FALSE(evento->deRespaldo);
  // A start given as text or too large for 64 bits refuses the event, as does a blank or non-text
  // title. The list given as attendance above merely reads as none.
  EXPECT_FALSE(Evento::fromMap(parse(R"({"title": "A", "startsAt": "1773534600000"})")));
  EXPECT_FALSE(Evento::fromMap(parse(R"({"title": "   ", "startsAt": 1})")));
  EXPECT_FALSE(Evento::fromMap(parse(R"({"title": 5, "startsAt": 1})")));
  EXPECT_FALSE(Evento::fromMap(parse(R"({"title": "A", "startsAt": 1e300})")));
}

TEST_F(EventoTest, WritesPayloadAndMapWithOptionalKeysOnlyWhenSet) {
  Evento evento = *Evento::desdeLocal(" Asado ", {2026, 3, 14}, std::nullopt, std::nullopt, " ", " Traer hielo ");
  EXPECT_EQ(evento.startsAt, kMediodiaUtc14Mar);
  EXPECT_EQ(json::dump(evento.toMap()),
            R"({"title":"Asado","startsAt":1773489600000,"allDay":true,"description":"Traer hielo"})");
  evento.allDay = false;
  evento.cancelled = true;
  evento.attendance = AsistenciaDeEvento{};
  const Json map = evento.toMap();
  EXPECT_FALSE(map.contains("allDay"));
  EXPECT_EQ(map["cancelled"], true);
  EXPECT_EQ(json::dump(map["attendance"]),
            R"({"counts":{"going":0,"notGoing":0,"maybe":0,"pending":0},"going":[],"notGoing":[],"maybe":[],)"
            R"("pending":[],"mine":null})");
  // The payload leaves out cancelled even when it is set, although toMap writes it.
  EXPECT_FALSE(evento.aPayload().contains("cancelled"));
}

TEST_F(EventoTest, FormBuildsTimedEventsInLocalTime) {
  auto evento = Evento::desdeLocal("Cena", {2026, 3, 14}, 21, 30, "", "");
  ASSERT_TRUE(evento);
  // 21:30 at UTC-3 is 00:30 UTC on the 15th, 12.5 hours after kMediodiaUtc14Mar. A missing minute
  // counts as zero, while 30 February and hour 24 are refused rather than carried over to the next
  // day.
  EXPECT_EQ(evento->startsAt, 1773534600000);
  EXPECT_EQ(Evento::desdeLocal("Cena", {2026, 3, 14}, 9, std::nullopt, "", "")->horaTexto(), "9:00");
  EXPECT_FALSE(Evento::desdeLocal("Cena", {2026, 2, 30}, 9, 0, "", ""));
  EXPECT_FALSE(Evento::desdeLocal("Cena", {2026, 3, 14}, 24, 0, "", ""));
}

struct Limits {
  const char* name;
  std::string title;
  std::optional<std::string> place;
  bool valid;
};

class EventoValido : public ::testing::TestWithParam<Limits> {};

TEST_P(EventoValido, CountsUtf16Units) {
  Evento evento;
  evento.title = GetParam().title;
  evento.place = GetParam().place;
  EXPECT_EQ(evento.valido(), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(Cases, EventoValido,
                         ::testing::Values(Limits{"Title200", std::string(200, 't'), std::nullopt, true},
                                           Limits{"Title201", std::string(201, 't'), std::nullopt, false},
                                           Limits{"BlankTitle", "  ", std::nullopt, false},
                                           Limits{"Place200", "t", std::string(200, 'p'), true},
                                           Limits{"Place201", "t", std::string(201, 'p'), false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventoTest, DateTexts) {
  const Evento cena = *Evento::desdeLocal("Cena", {2026, 3, 14}, 21, 30, "", "");
  EXPECT_EQ(cena.fechaCorta(), "14 Mar 2026, 21:30");
  EXPECT_EQ(cena.horaTexto(), "21:30");
  EXPECT_EQ(cena.mesCorto(), "Mar");
  EXPECT_EQ(cena.fechaLarga(), "sábado 14 de marzo de 2026");
  const Evento reyes = *Evento::desdeLocal("Reyes", {2027, 1, 3}, std::nullopt, std::nullopt, "", "");
  EXPECT_EQ(reyes.fechaCorta(), "3 Ene 2027");
  EXPECT_EQ(reyes.horaTexto(), "Todo el día");
}

struct Relative {
  const char* name;
  CivilDate day;
  std::optional<int> hour;
  std::optional<int> minute;
  const char* text;
};

// WithParamInterface is needed instead of TestWithParam because EventoTest already derives from
// Test, and a second Test base would be ambiguous.
class FechaRelativa : public EventoTest, public ::testing::WithParamInterface<Relative> {};

TEST_P(FechaRelativa, NamesNearDaysAndWritesOthersShort) {
  const Relative& r = GetParam();
  EXPECT_EQ(Evento::desdeLocal("E", r.day, r.hour, r.minute, "", "")->fechaRelativa(reloj_), r.text);
}

// Days are counted from 14 March 2026. The year appears only when it differs from the clock's. A
// time follows a comma, the all-day text a middle dot.
INSTANTIATE_TEST_SUITE_P(Cases, FechaRelativa,
                         ::testing::Values(Relative{"TomorrowTimed", {2026, 3, 15}, 9, 0, "Mañana, 9:00"},
                                           Relative{"TodayAllDay", {2026, 3, 14}, {}, {}, "Hoy · Todo el día"},
                                           Relative{"Yesterday", {2026, 3, 13}, 23, 5, "Ayer, 23:05"},
                                           Relative{"SameYear", {2026, 3, 21}, 21, 30, "Sáb 21 mar, 21:30"},
                                           Relative{"OtherYear", {2027, 1, 4}, {}, {}, "Lun 4 ene 2027 · Todo el día"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A timed event is still running 59 minutes after its start and over after 61. An all-day one
// lasts its whole date: today's is not over at 15:00 although its stored start lies six hours
// back.
TEST_F(EventoTest, EndsAnHourAfterItsStartOrAfterItsDay) {
  Evento timed;
  timed.startsAt = kAhora - 59 * 60'000;
  EXPECT_FALSE(timed.terminado(reloj_));
  timed.startsAt = kAhora - 61 * 60'000;
  EXPECT_TRUE(timed.terminado(reloj_));
  Evento today = *Evento::desdeLocal("E", {2026, 3, 14}, std::nullopt, std::nullopt, "", "");
  EXPECT_FALSE(today.terminado(reloj_));
  Evento yesterday = *Evento::desdeLocal("E", {2026, 3, 13}, std::nullopt, std::nullopt, "", "");
  EXPECT_TRUE(yesterday.terminado(reloj_));
}

TEST_F(EventoTest, FallbackTextRoundTripsATitleHoldingTheSeparator) {
  Evento asado = *Evento::desdeLocal("Asado · Parrilla", {2026, 3, 14}, std::nullopt, std::nullopt, "Club · Norte", "");
  asado.cancelled = true;
  const std::string texto = textoDeEvento(asado);
  EXPECT_EQ(texto, "Evento cancelado: Asado · Parrilla · 14 Mar 2026 · Club · Norte");
  // The separator also occurs inside the title and the place, so cutting at the first one would
  // split the title. The date part marks where the title ends and the place begins. Outer spaces
  // are ignored, and the prefix carries the cancelled state.
  auto leido = Evento::desdeTextoDeRespaldo("  " + texto + " ");
  ASSERT_TRUE(leido);
  EXPECT_EQ(leido->title, "Asado · Parrilla");
  EXPECT_EQ(leido->place, "Club · Norte");
  EXPECT_TRUE(leido->allDay);
  EXPECT_EQ(leido->startsAt, kMediodiaUtc14Mar);
  EXPECT_TRUE(leido->cancelled);
  EXPECT_TRUE(leido->deRespaldo);
  EXPECT_EQ(textoDeEvento(*leido), texto);

  const Evento cena = *Evento::desdeLocal("Cena", {2026, 3, 14}, 21, 30, "", "");
  EXPECT_EQ(textoDeEvento(cena), "Evento: Cena · 14 Mar 2026, 21:30");
  auto cenaLeida = Evento::desdeTextoDeRespaldo(textoDeEvento(cena));
  ASSERT_TRUE(cenaLeida);
  // The text holds local time without a zone, so the same start comes back only when it is read in
  // the zone it was written in.
  EXPECT_EQ(cenaLeida->startsAt, cena.startsAt);
  EXPECT_FALSE(cenaLeida->place);
}

class FallbackRefused : public ::testing::TestWithParam<const char*> {};

TEST_P(FallbackRefused, WhenTheTextDoesNotFollowTheForm) {
  testing::ScopedTimeZone zone("America/Argentina/Buenos_Aires");
  EXPECT_FALSE(Evento::desdeTextoDeRespaldo(GetParam()));
}

// Impossible dates and times such as 31 April, 24:00 or minute 60 are refused, not adjusted. The
// month must match its letter case, and a title is required before the date.
INSTANTIATE_TEST_SUITE_P(Cases, FallbackRefused,
                         ::testing::Values("Evento: Asado · mañana", "Evento:  · 14 Mar 2026",
                                           "Evento: Asado · 32 Mar 2026", "Evento: Asado · 14 Mar 2026, 24:00",
                                           "Evento: Asado · 14 Mar 2026, 21:60", "Evento: Asado · 31 Abr 2026",
                                           "Evento: Asado · 14 mar 2026", "Fiesta: Asado · 14 Mar 2026",
                                           "Evento: 14 Mar 2026", ""));

TEST(EventoMessage, TakesTheEventMapOrElseTheFallbackText) {
  testing::ScopedTimeZone zone("UTC");
  Json message{{"type", "event"}, {"text", "Evento: Asado · 14 Mar 2026"}};
  ASSERT_TRUE(Evento::deMensaje(message));
  EXPECT_TRUE(Evento::deMensaje(message)->deRespaldo);
  message["event"] = Json{{"title", ""}, {"startsAt", 1}};
  EXPECT_FALSE(Evento::deMensaje(message)) << "an unusable map does not fall back to the text";
  // With the map gone the text could be read again, so the refusal below comes from the type
  // alone.
  message.erase("event");
  message["type"] = "user";
  EXPECT_FALSE(Evento::deMensaje(message));
}

// All-day events start at 12:00 UTC, so their day never moves, whether the
// machine sits at UTC+14 or UTC-12.
class ExtremeZones : public ::testing::TestWithParam<const char*> {};

TEST_P(ExtremeZones, KeepAllDayDatesStable) {
  testing::ScopedTimeZone zone(GetParam());
  const Evento fin = *Evento::desdeLocal("Fin", {2026, 12, 31}, std::nullopt, std::nullopt, "", "");
  // Noon UTC on 31 December is already 02:00 on 1 January in Kiritimati, and midnight on 31
  // December in Etc/GMT+12, whose reversed sign means UTC-12. A text taken from the local date
  // would show the wrong year in the first, so all-day dates have to be read in UTC.
  EXPECT_EQ(fin.startsAt, 1798718400000);
  EXPECT_EQ(fin.fechaCorta(), "31 Dic 2026");
  EXPECT_EQ(fin.fechaLarga(), "jueves 31 de diciembre de 2026");
  EXPECT_EQ(Evento::desdeTextoDeRespaldo(textoDeEvento(fin))->startsAt, fin.startsAt);
  const testing::ManualClock reloj(fin.startsAt);
  const std::string ics = fin.aIcs("m1", reloj);
  // The search includes the line break, so the date must end its line with no time after it.
  EXPECT_NE(ics.find("DTSTART;VALUE=DATE:20261231\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Zones, ExtremeZones, ::testing::Values("Pacific/Kiritimati", "Etc/GMT+12", "UTC"));

TEST(Evento, PreviewText) {
  EXPECT_EQ(vistaPreviaDeEvento("  Asado "), "📅 Evento: Asado");
  // A title that is blank after trimming leaves the bare label, without the colon.
  EXPECT_EQ(vistaPreviaDeEvento("  "), "📅 Evento");
}

}  // namespace
}  // namespace zavilo
