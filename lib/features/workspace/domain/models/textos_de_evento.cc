// The date texts of an event and its fallback text, which share the Spanish
// names of months and weekdays.

#include <array>
#include <regex>

#include "core/utils/utf16.h"
#include "features/workspace/domain/models/evento.h"

namespace zavilo {
namespace {

// Looked up with month - 1. The pattern in leerFecha repeats these spellings, so both must change
// together: a spelling changed only here would be written by fechaCorta but refused when read
// back.
constexpr std::array<std::string_view, 12> kMesesCortos{"Ene", "Feb", "Mar", "Abr", "May", "Jun",
                                                        "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};
constexpr std::array<std::string_view, 12> kMeses{"enero", "febrero", "marzo",     "abril",   "mayo",      "junio",
                                                  "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
// Monday comes first and the lookup uses weekday - 1, so a weekday runs from 1 (lunes) to 7
// (domingo).
constexpr std::array<std::string_view, 7> kDias{"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};
constexpr std::array<std::string_view, 7> kDiasCortos{"Lun", "Mar", "Mié", "Jue", "Vie", "Sáb", "Dom"};

// textoDeEvento joins its parts with this and desdeTextoDeRespaldo splits on it, so a change here
// stops older texts from being read.
constexpr std::string_view kSeparador = " · ";
constexpr std::string_view kCancelado = "Evento cancelado: ";
constexpr std::string_view kEvento = "Evento: ";
constexpr std::int64_t kUnaHoraMs = 3600 * 1000;

// The date-time people see: the UTC day of an all-day event, else local time.
CivilTime visible(const Evento& evento) {
  // Reading an all-day event in UTC gives the same day in every time zone; local time could move
  // it to the day before or after.
  return evento.allDay ? utcCivil(evento.startsAt) : localCivil(evento.startsAt);
}

std::string_view mesCortoDe(int month) { return kMesesCortos[static_cast<std::size_t>(month - 1)]; }

// Only the minute is padded: 9 hours 5 minutes gives "9:05".
std::string horaDe(const CivilTime& t) {
  std::string minute = std::to_string(t.minute);
  return std::to_string(t.hour) + ":" + (t.minute < 10 ? "0" : "") + minute;
}

// The pieces are views into the caller's text, which must outlive them. There is always at least
// one piece, possibly empty, and desdeTextoDeRespaldo relies on that when it starts at begin() +
// 1.
std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator)) {
    pieces.push_back(text.substr(0, at));
    text.remove_prefix(at + separator.size());
  }
  pieces.push_back(text);
  return pieces;
}

// Puts back the separators that split removed, so a title or place that itself contains " · "
// comes out whole. An empty range gives an empty text.
std::string join(std::vector<std::string_view>::const_iterator from,
                 std::vector<std::string_view>::const_iterator to) {
  std::string out;
  for (auto it = from; it != to; ++it) {
    if (it != from) out += kSeparador;
    out += *it;
  }
  return out;
}

struct FechaDeRespaldo {
  int day;
  int month;
  int year;
  std::optional<int> hour;
  int minute = 0;
};

// A date piece of the fallback text: "14 Mar 2026" or "14 Mar 2026, 21:30".
std::optional<FechaDeRespaldo> leerFecha(std::string_view piece) {
  // The pattern checks the shape, not the calendar: "45 Mar 2026" passes here and is left to the
  // conversion into an instant. Its digit limits also keep std::stoi from overflowing.
  static const std::regex kFecha(
      R"(^(\d{1,2}) (Ene|Feb|Mar|Abr|May|Jun|Jul|Ago|Sep|Oct|Nov|Dic) (\d{4})(?:, (\d{1,2}):(\d{2}))?$)");
  std::match_results<std::string_view::const_iterator> match;
  if (!std::regex_match(piece.begin(), piece.end(), match, kFecha)) return std::nullopt;
  FechaDeRespaldo fecha{std::stoi(match.str(1)), 0, std::stoi(match.str(3)), std::nullopt};
  // The month starts at 0 and is sure to be replaced, as the pattern accepts just the names in
  // this table.
  for (std::size_t i = 0; i < kMesesCortos.size(); ++i)
    if (match.str(2) == kMesesCortos[i]) fecha.month = static_cast<int>(i) + 1;
  if (match[4].matched) {
    fecha.hour = std::stoi(match.str(4));
    fecha.minute = std::stoi(match.str(5));
  }
  return fecha;
}

}  // namespace

std::string Evento::horaTexto() const { return allDay ? "Todo el día" : horaDe(visible(*this)); }

std::string Evento::mesCorto() const { return std::string(mesCortoDe(visible(*this).month)); }

std::string Evento::fechaCorta() const {
  const CivilTime t = visible(*this);
  std::string out = std::to_string(t.day) + " " + std::string(mesCortoDe(t.month)) + " " + std::to_string(t.year);
  if (!allDay) out += ", " + horaDe(t);
  return out;
}

std::string Evento::fechaLarga() const {
  const CivilTime t = visible(*this);
  return std::string(kDias[static_cast<std::size_t>(t.weekday - 1)]) + " " + std::to_string(t.day) + " de " +
         std::string(kMeses[static_cast<std::size_t>(t.month - 1)]) + " de " + std::to_string(t.year);
}

std::string Evento::fechaRelativa(const Clock& reloj) const {
  const CivilTime t = visible(*this);
  const CivilTime hoy = localCivil(reloj.nowMs());
  // Whole day numbers are subtracted, so month and year ends need no special care: 1 March 2026
  // seen from 28 February 2026 gives 1, "Mañana". Today is always the local day, even when the
  // event's own day is read in UTC.
  const std::int64_t diferencia = dayNumber(t.year, t.month, t.day) - dayNumber(hoy.year, hoy.month, hoy.day);
  std::string out;
  if (diferencia == 0) {
    out = "Hoy";
  } else if (diferencia == 1) {
    out = "Mañana";
  } else if (diferencia == -1) {
    out = "Ayer";
  } else {
    out = std::string(kDiasCortos[static_cast<std::size_t>(t.weekday - 1)]) + " " + std::to_string(t.day) + " " +
          enMinusculas(mesCortoDe(t.month));
    if (t.year != hoy.year) out += " " + std::to_string(t.year);
  }
  return allDay ? out + " · Todo el día" : out + ", " + horaTexto();
}

bool Evento::terminado(const Clock& reloj) const {
  // A timed event counts as finished once more than one hour has passed since its start: one at
  // 10:00 is still current at exactly 11:00. Subtracting the hour from the clock avoids an
  // overflow that adding it to a huge startsAt could cause.
  if (!allDay) return reloj.nowMs() - kUnaHoraMs > startsAt;
  const CivilTime t = visible(*this);
  const CivilTime hoy = localCivil(reloj.nowMs());
  // An all-day event lasts through its whole day and is finished from the next local day on.
  return dayNumber(t.year, t.month, t.day) < dayNumber(hoy.year, hoy.month, hoy.day);
}

// Example: "Evento: Cena · 14 Mar 2026, 21:30 · Casa". The openings and the part order must match
// what desdeTextoDeRespaldo expects.
std::string textoDeEvento(const Evento& evento) {
  std::string out = evento.cancelled ? "Evento cancelado" : "Evento";
  out += ": " + evento.title + std::string(kSeparador) + evento.fechaCorta();
  if (evento.place) out += std::string(kSeparador) + *evento.place;
  return out;
}

std::optional<Evento> Evento::desdeTextoDeRespaldo(std::string_view text) {
  text = trim(text);
  Evento evento;
  if (text.starts_with(kCancelado)) {
    evento.cancelled = true;
    text.remove_prefix(kCancelado.size());
  } else if (text.starts_with(kEvento)) {
    text.remove_prefix(kEvento.size());
  } else {
    return std::nullopt;
  }
  const std::vector<std::string_view> pieces = split(text, kSeparador);
  // The search starts at the second piece because a title must come before the date. The first
  // piece that reads as a date ends the title: "Evento: A · B · 14 Mar 2026 · Sala 2" gives the
  // title "A · B" and the place "Sala 2".
  for (auto it = pieces.begin() + 1; it < pieces.end(); ++it) {
    auto fecha = leerFecha(*it);
    if (!fecha) continue;
    // Kept in a named variable because title is a view into it.
    const std::string before = join(pieces.begin(), it);
    std::string_view title = trim(before);
    if (title.empty()) return std::nullopt;
    // A date that the calendar does not have (31 April) is refused like
    // day 32: the text was not written by an event.
    auto start = fecha->hour ? localInstant(fecha->year, fecha->month, fecha->day, *fecha->hour, fecha->minute)
                             : utcInstant(fecha->year, fecha->month, fecha->day, 12, 0);
    if (!start) return std::nullopt;
    evento.title = utf16::sanearUtf16(title);
    evento.startsAt = *start;
    // fechaCorta leaves the time out just for all-day events, so a missing hour means all day. The
    // noon UTC start chosen above is read back by visible as the same day.
    evento.allDay = !fecha->hour;
    std::string place(trim(join(it + 1, pieces.end())));
    if (!place.empty()) evento.place = utf16::sanearUtf16(place);
    evento.deRespaldo = true;
    return evento;
  }
  return std::nullopt;
}

}  // namespace zavilo
