/*
 * Checks the iCalendar text an Evento writes, first against exact bytes and then through a
 * separate parser. Each test builds an event from a local date and time, calls aIcs with a uid and
 * the fixture's clock, and inspects the returned string. The fixture fixes both the time zone and
 * the present moment, so the UTC stamps come out the same on any machine. The last test saves the
 * text to a temporary file and has a Python process report what it read as JSON.
 */
#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "scoped_time_zone.h"
#include "features/workspace/domain/models/evento.h"
#include "support/manual_clock.h"
#include "support/temp_dir.h"

namespace zavilo {
namespace {

// 2026-03-14 18:00:00 UTC.
constexpr std::int64_t kAhora = 1773511200000;

class IcsTest : public ::testing::Test {
 protected:
  testing::ScopedTimeZone zone_{"America/Argentina/Buenos_Aires"};
  testing::ManualClock reloj_{kAhora};
};

TEST_F(IcsTest, TimedEventInUtcStampsWithCrLfLines) {
  // 21:30 in Buenos Aires is UTC-3, so the start is 00:30Z on the 15th, one day after the local
  // date. No end is given and DTEND falls one hour later. The empty last argument leaves no
  // DESCRIPTION line.
  Evento cena = *Evento::desdeLocal("Cena", {2026, 3, 14}, 21, 30, "Club", "");
  EXPECT_EQ(cena.aIcs("m-1", reloj_),
            "BEGIN:VCALENDAR\r\n"
            "VERSION:2.0\r\n"
            "PRODID:-//Zavilo//Evento//ES\r\n"
            "CALSCALE:GREGORIAN\r\n"
            "METHOD:PUBLISH\r\n"
            "BEGIN:VEVENT\r\n"
            "UID:m-1@zavilo\r\n"
            "DTSTAMP:20260314T180000Z\r\n"
            "DTSTART:20260315T003000Z\r\n"
            "DTEND:20260315T013000Z\r\n"
            "SUMMARY:Cena\r\n"
            "LOCATION:Club\r\n"
            "END:VEVENT\r\n"
            "END:VCALENDAR\r\n");
}

TEST_F(IcsTest, AllDayEventOnNewYearsEveEndsOnTheFirstOfJanuary) {
  const Evento fin = *Evento::desdeLocal("Fin", {2026, 12, 31}, std::nullopt, std::nullopt, "", "");
  const std::string ics = fin.aIcs("1798718400000", reloj_);
  // DTEND is exclusive for whole days in iCalendar, so an event on 31 December ends on 1 January
  // of the next year. The leading line break in the pattern ties DTSTART to the start of a line.
  EXPECT_NE(ics.find("\r\nDTSTART;VALUE=DATE:20261231\r\nDTEND;VALUE=DATE:20270101\r\n"), std::string::npos);
  EXPECT_EQ(ics.find("LOCATION"), std::string::npos);
  EXPECT_EQ(ics.find("DESCRIPTION"), std::string::npos);
}

struct Escape {
  const char* name;
  std::string text;
  std::string written;
};

class IcsEscaping : public IcsTest, public ::testing::WithParamInterface<Escape> {};

TEST_P(IcsEscaping, KeepsEveryValueOnItsOwnLine) {
  Evento evento = *Evento::desdeLocal("t", {2026, 3, 14}, 10, 0, "", "");
  // The text is put straight into the field, so aIcs alone is responsible for escaping it.
  evento.description = GetParam().text;
  const std::string ics = evento.aIcs("u", reloj_);
  // Matching from the line break before DESCRIPTION up to END:VEVENT proves that the value fills
  // one line and that no other property follows it.
  EXPECT_NE(ics.find("\r\nDESCRIPTION:" + GetParam().written + "\r\nEND:VEVENT"), std::string::npos) << ics;
}

// Backslashes have to be doubled before the other signs are escaped: done the other way round, the
// backslash added for ";" would itself be doubled. A CR LF pair becomes one \n, while a lone CR
// becomes its own, so CR CR LF gives two.
INSTANTIATE_TEST_SUITE_P(
    Cases, IcsEscaping,
    ::testing::Values(Escape{"SemicolonAndComma", "Asado; con amigos, sí", R"(Asado\; con amigos\, sí)"},
                      Escape{"BackslashFirst", R"(a\;b)", R"(a\\\;b)"},
                      Escape{"TwoLines", "uno\ndos", R"(uno\ndos)"},
                      Escape{"CrLf", "uno\r\ndos", R"(uno\ndos)"},
                      Escape{"LoneCr", "uno\rSUMMARY:otro", R"(uno\nSUMMARY:otro)"},
                      Escape{"CrCrLf", "a\r\r\nb", R"(a\n\nb)"}),
    [](const auto& info) { return std::string(info.param.name); });

// An independent reader (python3-icalendar from Debian) must see exactly one
// event with the texts as they were, including a lone CR that could have
// smuggled in a property of its own.
TEST_F(IcsTest, RealCalendarReaderSeesTheEventAsWritten) {
  // The system interpreter goes first because a Debian package installs its module for that one;
  // another python3 on the PATH may lack it.
  std::string python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "";
  if (python.empty()) {
    gchar* found = g_find_program_in_path("python3");
    if (found) python = found;
    g_free(found);
  }
  if (python.empty()) GTEST_SKIP() << "python3 is not installed";

  Evento evento = *Evento::desdeLocal("Asado; con amigos, y \\ barra", {2026, 3, 14}, 21, 30, "Club, Norte", "");
  evento.description = "línea 1\nlínea 2\r\nlínea 3\rX-INYECTADO:1";
  testing::TempDir dir;
  const auto path = dir / "evento.ics";
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before Python opens it.
  std::ofstream(path, std::ios::binary) << evento.aIcs("m;1", reloj_);

  const char* script =
      "import sys, json, icalendar\n"
      "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
      "events = list(cal.walk('VEVENT'))\n"
      "e = events[0]\n"
      "print(json.dumps({'count': len(events), 'keys': sorted(e.keys()),\n"
      "  'summary': str(e['SUMMARY']), 'location': str(e['LOCATION']),\n"
      "  'description': str(e['DESCRIPTION']), 'uid': str(e['UID']),\n"
      "  'start': e.decoded('DTSTART').isoformat(), 'end': e.decoded('DTEND').isoformat()}))\n";
  std::string file = path.string();
  // With G_SPAWN_DEFAULT the PATH is not searched, so argv[0] has to be a full path. The strings
  // behind these pointers must outlive the call.
  char* argv[] = {python.data(), const_cast<char*>("-c"), const_cast<char*>(script), file.data(), nullptr};
  gchar* out = nullptr;
  gchar* err = nullptr;
  gint status = 0;
  GError* error = nullptr;
  ASSERT_TRUE(g_spawn_sync(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, &out, &err, &status, &error))
      << (error ? error->message : "");
  // Both buffers are copied and freed before the next ASSERT, which leaves the test at once when
  // it fails.
  const std::string stdoutText = out ? out : "";
  const std::string stderrText = err ? err : "";
  g_free(out);
  g_free(err);
  // g_spawn_sync returning true only means that the process ran; a Python error, such as a missing
  // icalendar module, shows up here.
  ASSERT_TRUE(g_spawn_check_wait_status(status, nullptr)) << stderrText;

  auto seen = json::parse(stdoutText);
  ASSERT_TRUE(seen) << stdoutText;
  EXPECT_EQ((*seen)["count"], 1);
  // A property smuggled in through the lone CR would add X-INYECTADO to this list.
  EXPECT_EQ((*seen)["keys"], Json::parse(R"(["DESCRIPTION","DTEND","DTSTAMP","DTSTART","LOCATION","SUMMARY","UID"])"));
  EXPECT_EQ((*seen)["summary"], "Asado; con amigos, y \\ barra");
  EXPECT_EQ((*seen)["location"], "Club, Norte");
  EXPECT_EQ((*seen)["description"], "línea 1\nlínea 2\nlínea 3\nX-INYECTADO:1");
  EXPECT_EQ((*seen)["uid"], "m;1@zavilo");
  EXPECT_EQ((*seen)["start"], "2026-03-15T00:30:00+00:00");
  EXPECT_EQ((*seen)["end"], "2026-03-15T01:30:00+00:00");
}

}  // namespace
}  // namespace zavilo
