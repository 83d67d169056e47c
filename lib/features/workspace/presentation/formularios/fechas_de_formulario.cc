/*
 * Works out the dates that forms propose, allow and show, and capitalises a text's first letter.
 * Instants are milliseconds and pass through localCivil or localInstant whenever a local day or
 * hour is needed. The current time is a parameter throughout, so results do not depend on a clock
 * read here.
 */
#include "features/workspace/presentation/formularios/fechas_de_formulario.h"

#include <glib.h>

#include <cstdio>

namespace zavilo::formularios {
namespace {

constexpr std::int64_t kHoraMs = 60LL * 60 * 1000;
constexpr std::int64_t kDiaMs = 24 * kHoraMs;

CivilDate diaDe(const CivilTime& t) { return {t.year, t.month, t.day}; }

std::string dos(int valor) {
  char texto[8];
  std::snprintf(texto, sizeof texto, "%02d", valor);
  return texto;
}

}  // namespace

std::int64_t propuestaDeCierre(std::optional<std::int64_t> actual, std::int64_t ahoraMs) {
  return actual.value_or(ahoraMs + kDiaMs);
}

RangoDeDias diasDeCierre(std::int64_t ahoraMs) {
  // The last day is 365 spans of 24 hours ahead, not the same date next year.
  return {diaDe(localCivil(ahoraMs)), diaDe(localCivil(ahoraMs + 365 * kDiaMs))};
}

std::int64_t cierreElegido(CivilDate dia, std::optional<HoraYMinuto> hora, std::int64_t propuestaMs,
                           std::int64_t ahoraMs) {
  const CivilTime propuesta = localCivil(propuestaMs);
  // Without a chosen hour, the proposal's hour and minute are kept and only the day changes.
  const HoraYMinuto usada = hora.value_or(HoraYMinuto{propuesta.hour, propuesta.minute});
  const auto elegido = localInstant(dia.year, dia.month, dia.day, usada.hora, usada.minuto);
  // A local time that yields no instant, or one not after now, is replaced by one hour from now,
  // so the result is always in the future.
  if (!elegido || *elegido <= ahoraMs) return ahoraMs + kHoraMs;
  return *elegido;
}

std::string textoDeFecha(std::int64_t instanteMs) {
  const CivilTime t = localCivil(instanteMs);
  return dos(t.day) + "/" + dos(t.month) + " a las " + dos(t.hour) + ":" + dos(t.minute);
}

DiaYHora propuestaDeEvento(std::int64_t ahoraMs) {
  const CivilTime ahora = localCivil(ahoraMs);
  // Tomorrow at the next full hour: 14:20 proposes 15:00. At 23:40 the remainder turns 24 into 0,
  // and the day is still tomorrow.
  return {diaDe(localCivil(ahoraMs + kDiaMs)), {(ahora.hour + 1) % 24, 0}};
}

RangoDeDias diasDeEvento(std::int64_t ahoraMs) {
  const int anio = localCivil(ahoraMs).year;
  return {{anio - 1, 1, 1}, {anio + 5, 1, 1}};
}

std::string primeraMayuscula(std::string_view texto) {
  if (texto.empty()) return {};
  const gchar* resto = g_utf8_find_next_char(texto.data(), texto.data() + texto.size());
  // GLib returns null when no further character starts before the end, so a one-character text is
  // taken whole.
  const std::size_t largo = resto ? static_cast<std::size_t>(resto - texto.data()) : texto.size();
  const gunichar primera = g_utf8_get_char_validated(texto.data(), static_cast<gssize>(largo));
  // These two values mark invalid and incomplete UTF-8; the text then comes back unchanged.
  if (primera == static_cast<gunichar>(-1) || primera == static_cast<gunichar>(-2)) return std::string(texto);
  // g_unichar_to_utf8 may write up to 6 bytes and adds no terminator, hence the explicit length
  // below.
  char mayuscula[6];
  const int bytes = g_unichar_to_utf8(g_unichar_toupper(primera), mayuscula);
  return std::string(mayuscula, static_cast<std::size_t>(bytes)) + std::string(texto.substr(largo));
}

}  // namespace zavilo::formularios
