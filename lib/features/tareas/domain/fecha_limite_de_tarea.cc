/*
 * Converts a deadline between its Spanish text and a calendar day with an optional time.
 * leerFechaLimite takes what it can from the text, filling gaps from today, and then lets dueAt
 * override it; textoDeFechaLimite goes the other way. Both find today from ahoraMs in the given
 * zone and reach tomorrow through sumarDias, so a text written and read on the same day agrees on
 * "Mañana".
 */
#include "features/tareas/domain/fecha_limite_de_tarea.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace zavilo {
namespace {

std::optional<int> entero(std::string_view texto) {
  // Nine digits at most keep the value within 999999999, which fits an int; a sign or a space is
  // refused as a non-digit.
  if (texto.empty() || texto.size() > 9) return std::nullopt;
  int valor = 0;
  for (char c : texto) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    valor = valor * 10 + (c - '0');
  }
  return valor;
}

std::string_view recortar(std::string_view texto) {
  while (!texto.empty() && std::isspace(static_cast<unsigned char>(texto.front()))) texto.remove_prefix(1);
  while (!texto.empty() && std::isspace(static_cast<unsigned char>(texto.back()))) texto.remove_suffix(1);
  return texto;
}

std::vector<std::string_view> partirEnEspacios(std::string_view texto) {
  std::vector<std::string_view> piezas;
  std::size_t inicio = 0;
  for (std::size_t i = 0; i <= texto.size(); ++i) {
    // Reaching the end closes the last piece as a space would, so there is at least one piece. Two
    // spaces in a row give an empty piece between them.
    if (i == texto.size() || texto[i] == ' ') {
      piezas.push_back(texto.substr(inicio, i - inicio));
      inicio = i + 1;
    }
  }
  return piezas;
}

// The first "H:MM" or "HH:MM" of the text.
std::optional<std::pair<int, int>> primeraHora(std::string_view texto) {
  auto digito = [&](std::size_t i) { return i < texto.size() && std::isdigit(static_cast<unsigned char>(texto[i])); };
  for (std::size_t i = 0; i < texto.size(); ++i) {
    if (!digito(i)) continue;
    // Takes two digits when it can. In "3 Mar, 9:05" the 3 has no colon after it and the scan goes
    // on to 9:05.
    const std::size_t cifras = digito(i + 1) ? 2 : 1;
    const std::size_t dosPuntos = i + cifras;
    if (dosPuntos < texto.size() && texto[dosPuntos] == ':' && digito(dosPuntos + 1) && digito(dosPuntos + 2)) {
      // Both pieces were just checked to be digits, so entero has a value to give.
      const int hora = *entero(texto.substr(i, cifras));
      const int minuto = *entero(texto.substr(dosPuntos + 1, 2));
      return std::pair(hora, minuto);
    }
  }
  return std::nullopt;
}

}  // namespace

DiaDelCalendario diaDe(std::int64_t ms, const ZonaHoraria& zona) {
  const std::optional<PartesLocales> partes = partesLocales(ms, zona);
  // An instant without local parts gives the default day, 1 January 1970.
  if (!partes) return {};
  return {partes->anio, partes->mes, partes->dia};
}

DiaDelCalendario sumarDias(DiaDelCalendario dia, int dias) {
  // Calendar arithmetic on a plain date: no time zone, so no short or long days.
  GDate* fecha = g_date_new_dmy(1, static_cast<GDateMonth>(dia.mes), static_cast<GDateYear>(dia.anio));
  // A month or year GLib does not accept returns the day unchanged.
  if (fecha == nullptr || !g_date_valid(fecha)) {
    if (fecha) g_date_free(fecha);
    return dia;
  }
  // Counting starts at the first of the month, so dia itself may exceed the month's length. 31
  // January plus 1 gives a total of 31 days after 1 January, which is 1 February.
  const int total = dia.dia - 1 + dias;
  if (total >= 0) g_date_add_days(fecha, static_cast<guint>(total));
  else g_date_subtract_days(fecha, static_cast<guint>(-total));
  DiaDelCalendario resultado{g_date_get_year(fecha), g_date_get_month(fecha), g_date_get_day(fecha)};
  g_date_free(fecha);
  return resultado;
}

FechaLimiteDelBorrador leerFechaLimite(std::string_view texto, std::optional<std::int64_t> dueAt,
                                       std::int64_t ahoraMs, const ZonaHoraria& zona) {
  FechaLimiteDelBorrador fecha;
  fecha.texto = std::string(texto);
  fecha.conHora = texto.find(':') != std::string_view::npos;
  fecha.sinFecha = recortar(texto).empty();
  const DiaDelCalendario hoy = diaDe(ahoraMs, zona);
  fecha.dia = hoy;
  if (texto.starts_with("Hoy")) {
    fecha.dia = hoy;
  } else if (texto.starts_with("Mañana")) {
    fecha.dia = sumarDias(hoy, 1);
  } else {
    // Cuts the time off: "3 Mar 2027, 09:05" leaves "3 Mar 2027". Without a comma, find gives npos
    // and the whole text is kept.
    const std::string_view diaYMes = recortar(texto.substr(0, texto.find(',')));
    const std::vector<std::string_view> piezas = partirEnEspacios(diaYMes);
    if (piezas.size() >= 2) {
      // An unreadable day or month falls back to today's, each on its own.
      const int dia = entero(piezas[0]).value_or(hoy.dia);
      const int mes = mesDeAbreviatura(piezas[1]);
      // A deadline in another year carries that year after the month.
      const std::optional<int> anio = piezas.size() >= 3 && piezas[2].size() == 4 ? entero(piezas[2]) : std::nullopt;
      // Going through the first of the month rolls impossible days over: "31 Feb 2027" is 1
      // February plus 30 days, 3 March.
      fecha.dia = sumarDias({anio.value_or(hoy.anio), mes != 0 ? mes : hoy.mes, 1}, dia - 1);
    }
  }
  if (auto hora = primeraHora(texto)) {
    fecha.hora = hora->first;
    fecha.minuto = hora->second;
  }
  // The text is relative to the day it was written, while dueAt is a fixed instant, so it replaces
  // the day. The clock time is replaced just when the text shows one; otherwise the defaults stay.
  if (dueAt && !fecha.sinFecha) {
    fecha.dia = diaDe(*dueAt, zona);
    if (fecha.conHora) {
      if (const std::optional<PartesLocales> momento = partesLocales(*dueAt, zona)) {
        fecha.hora = momento->hora;
        fecha.minuto = momento->minuto;
      }
    }
  }
  return fecha;
}

std::string horaConCeros(int hora, int minuto) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "%02d:%02d", hora, minuto);
  return texto;
}

std::string diaYMesCorto(const DiaDelCalendario& dia) {
  return std::to_string(dia.dia) + " " + std::string(abreviaturaDeMes(dia.mes));
}

// Works from dia and the time fields and does not look at texto or sinFecha, so the caller decides
// beforehand whether there is a deadline to write.
std::string textoDeFechaLimite(const FechaLimiteDelBorrador& fecha, std::int64_t ahoraMs, const ZonaHoraria& zona) {
  const DiaDelCalendario hoy = diaDe(ahoraMs, zona);
  std::string texto;
  if (fecha.dia == hoy) texto = "Hoy";
  else if (fecha.dia == sumarDias(hoy, 1)) texto = "Mañana";
  else {
    texto = diaYMesCorto(fecha.dia);
    if (fecha.dia.anio != hoy.anio) texto += " " + std::to_string(fecha.dia.anio);
  }
  if (fecha.conHora) texto += ", " + horaConCeros(fecha.hora, fecha.minuto);
  return texto;
}

}  // namespace zavilo
