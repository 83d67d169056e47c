// The iCalendar text of an event (RFC 5545): one VEVENT in a VCALENDAR.

#include "features/workspace/domain/models/evento.h"

#include <algorithm>

namespace zavilo {
namespace {

constexpr std::int64_t kUnaHoraMs = 3600 * 1000;
constexpr std::int64_t kUnDiaMs = 24 * kUnaHoraMs;
// Far past year 9999 either way; keeps the arithmetic below from overflowing
// for a record built by hand with a nonsense start.
constexpr std::int64_t kLimiteMs = 400'000'000'000'000;

std::string dosCifras(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// The date as the year in plain digits, then month and day with two each.
std::string fecha(const CivilTime& t) {
  return std::to_string(t.year) + dosCifras(t.month) + dosCifras(t.day);
}

std::string sello(std::int64_t epochMs) {
  const CivilTime t = utcCivil(epochMs);
  return fecha(t) + "T" + dosCifras(t.hour) + dosCifras(t.minute) + dosCifras(t.second) + "Z";
}

// Backslash, semicolon and comma get a backslash; every line break becomes
// the two characters "\n". A lone CR counts as a line break too: left as it
// is, a calendar reader could take it for the end of the line and read what
// follows as a property of its own.
std::string escapado(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' || c == ';' || c == ',') {
      out += '\\';
      out += c;
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string Evento::aIcs(std::string_view uid, const Clock& reloj) const {
  std::vector<std::string> lines{
      "BEGIN:VCALENDAR",    "VERSION:2.0",      "PRODID:-//Zavilo//Evento//ES",
      "CALSCALE:GREGORIAN", "METHOD:PUBLISH",   "BEGIN:VEVENT",
      "UID:" + escapado(uid) + "@zavilo",       "DTSTAMP:" + sello(reloj.nowMs()),
  };
  const std::int64_t inicio = std::clamp(startsAt, -kLimiteMs, kLimiteMs);
  if (allDay) {
    lines.push_back("DTSTART;VALUE=DATE:" + fecha(utcCivil(inicio)));
    lines.push_back("DTEND;VALUE=DATE:" + fecha(utcCivil(inicio + kUnDiaMs)));
  } else {
    lines.push_back("DTSTART:" + sello(inicio));
    lines.push_back("DTEND:" + sello(inicio + kUnaHoraMs));
  }
  lines.push_back("SUMMARY:" + escapado(title));
  if (place) lines.push_back("LOCATION:" + escapado(*place));
  if (description) lines.push_back("DESCRIPTION:" + escapado(*description));
  lines.push_back("END:VEVENT");
  lines.push_back("END:VCALENDAR");
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

}  // namespace zavilo
