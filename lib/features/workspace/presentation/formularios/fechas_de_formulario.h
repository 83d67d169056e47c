#pragma once
// The dates the poll and event forms propose, allow and show, without
// widgets, read in the local time zone as the event record reads them: the
// poll's closing time (proposal, picker range, the time chosen, its
// subtitle) and the event's first day and hour and its picker range.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "features/workspace/domain/models/calendar_time.h"

namespace zavilo::formularios {

// A time of day.
struct HoraYMinuto {
  int hora = 0;
  int minuto = 0;
  bool operator==(const HoraYMinuto&) const = default;
};

// The days a date picker lets the user choose, both included.
struct RangoDeDias {
  CivilDate primero;
  CivilDate ultimo;
};

// The closing time proposed to the pickers: the one already set, else now
// plus 24 hours.
std::int64_t propuestaDeCierre(std::optional<std::int64_t> actual, std::int64_t ahoraMs);
// From today (local) to now plus 365 days.
RangoDeDias diasDeCierre(std::int64_t ahoraMs);
// The chosen day at the chosen time, or at the proposal's time when the time
// picker was cancelled; a time not after `ahoraMs` becomes one hour from it.
std::int64_t cierreElegido(CivilDate dia, std::optional<HoraYMinuto> hora, std::int64_t propuestaMs,
                           std::int64_t ahoraMs);
// "05/03 a las 09:00".
std::string textoDeFecha(std::int64_t instanteMs);

// The event form's first day and time: tomorrow, at the hour after this one.
struct DiaYHora {
  CivilDate dia;
  HoraYMinuto hora;
};
DiaYHora propuestaDeEvento(std::int64_t ahoraMs);
// From 1 January of last year to 1 January of the fifth year from now.
RangoDeDias diasDeEvento(std::int64_t ahoraMs);

// The text with its first character in upper case; empty stays empty.
std::string primeraMayuscula(std::string_view texto);

}  // namespace zavilo::formularios
