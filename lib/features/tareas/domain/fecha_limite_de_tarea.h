#pragma once
// The deadline a task detail edits: a Spanish due text ("Hoy", "Mañana",
// "3 Mar", "3 Mar 2027", each optionally followed by ", HH:MM") read into a
// calendar day and a time of day, and written back from them. Days are local
// calendar days, so "Mañana" is the next date on the calendar whatever the
// length of the day in between (a daylight-saving change).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "features/workspace/presentation/util/fechas.h"

namespace zavilo {

// A local calendar date.
struct DiaDelCalendario {
  int anio = 1970;
  int mes = 1;  // 1-12
  int dia = 1;  // 1-31
  bool operator==(const DiaDelCalendario&) const = default;
};

// The draft's deadline.
struct FechaLimiteDelBorrador {
  std::string texto;  // the due text; empty: no deadline
  DiaDelCalendario dia;
  int hora = 12;
  int minuto = 0;
  bool conHora = false;
  bool sinFecha = false;
};

// The day that holds `ms` in `zona`.
DiaDelCalendario diaDe(std::int64_t ms, const ZonaHoraria& zona);
// `dia` moved by whole calendar days; days past a month's end roll over.
DiaDelCalendario sumarDias(DiaDelCalendario dia, int dias);

// Reads a due text. The year written after the month is read; without it the
// current year holds. "dueAt" (epoch ms), when given and the text is not
// blank, wins for the day, and for the time when the text has one.
FechaLimiteDelBorrador leerFechaLimite(std::string_view texto, std::optional<std::int64_t> dueAt,
                                       std::int64_t ahoraMs, const ZonaHoraria& zona = ZonaHoraria::local());

// The due text of a day and time: "Hoy", "Mañana" or "3 Mar" (with the year
// when it is not the current one), then ", 09:05" when it has a time.
std::string textoDeFechaLimite(const FechaLimiteDelBorrador& fecha, std::int64_t ahoraMs,
                               const ZonaHoraria& zona = ZonaHoraria::local());

// "09:05".
std::string horaConCeros(int hora, int minuto);
// "3 Mar": the log's form of a chosen day, never with a year.
std::string diaYMesCorto(const DiaDelCalendario& dia);

}  // namespace zavilo
