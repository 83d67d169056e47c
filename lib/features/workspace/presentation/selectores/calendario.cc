/*
 * Does the arithmetic of the month grid on top of the std::chrono calendar types. The weekday of
 * the first and the length of the month are worked out from year and month on each call, and both
 * the row count and the cell lookup derive from those two, so they agree with each other. Nothing
 * is cached, so a month can be changed freely between calls.
 */
#include "features/workspace/presentation/selectores/calendario.h"

#include <charconv>
#include <chrono>

#include "core/utils/utf16.h"

namespace zavilo {
namespace {

// The month must be 1 to 12 here, because std::chrono gives no usable date for an invalid month;
// mover returns one within that range.
std::chrono::year_month mesCivil(const MesDeCalendario& mes) {
  return std::chrono::year{mes.anio} / std::chrono::month{static_cast<unsigned>(mes.mes)};
}

}  // namespace

int MesDeCalendario::diaDeLaSemanaDelPrimero() const {
  const std::chrono::sys_days primero{mesCivil(*this) / std::chrono::day{1}};
  return static_cast<int>(std::chrono::weekday{primero}.iso_encoding());
}

int MesDeCalendario::cantidadDeDias() const {
  return static_cast<int>(static_cast<unsigned>((mesCivil(*this) / std::chrono::last).day()));
}

// Adding 6 before dividing rounds up to whole weeks. A 31-day month starting on Saturday gives (5
// + 31 + 6) / 7 = 6 rows, and a 28-day February starting on Monday gives 34 / 7 = 4.
int MesDeCalendario::filas() const { return (diaDeLaSemanaDelPrimero() - 1 + cantidadDeDias() + 6) / 7; }

std::optional<int> MesDeCalendario::diaEn(int fila, int columna) const {
  // Rows and columns count from 0. In a month starting on Wednesday, row 0 and column 2 give 0 + 2
  // - 2 + 1 = 1, while column 0 gives -1, an empty cell.
  const int dia = 7 * fila + columna - (diaDeLaSemanaDelPrimero() - 1) + 1;
  if (dia < 1 || dia > cantidadDeDias()) return std::nullopt;
  return dia;
}

MesDeCalendario MesDeCalendario::mover(int anios, int meses) const {
  // Months counted from year 0 so that any carry, forwards or back, is one
  // floor division.
  const int total = (anio + anios) * 12 + (mes - 1) + meses;
  // Integer division truncates towards zero, so negative totals are rounded down by hand: a total
  // of -1 becomes year -1, month 12. For January 2026 less one month the total is 24311, which
  // gives 2025 and month 12.
  const int anioNuevo = total >= 0 ? total / 12 : -((-total + 11) / 12);
  return {anioNuevo, total - anioNuevo * 12 + 1};
}

std::string MesDeCalendario::titulo() const {
  return nombresDeMeses()[static_cast<std::size_t>(mes - 1)] + " " + std::to_string(anio);
}

std::optional<int> anioEscrito(std::string_view texto) {
  const std::string_view limpio = trim(texto);
  int anio = 0;
  const auto [fin, error] = std::from_chars(limpio.data(), limpio.data() + limpio.size(), anio);
  // std::from_chars accepts a leading minus, so that is refused separately, and it stops quietly
  // at the first non-digit, so "2026a" is caught by comparing fin with the end. The emptiness test
  // must come before front().
  if (limpio.empty() || limpio.front() == '-' || error != std::errc() || fin != limpio.data() + limpio.size()) {
    return std::nullopt;
  }
  if (anio < kPrimerAnioEscrito || anio > kUltimoAnioEscrito) return std::nullopt;
  return anio;
}

const std::array<std::string, 12>& nombresDeMeses() {
  static const std::array<std::string, 12> nombres = {"Enero",      "Febrero", "Marzo",     "Abril",
                                                      "Mayo",       "Junio",   "Julio",     "Agosto",
                                                      "Septiembre", "Octubre", "Noviembre", "Diciembre"};
  return nombres;
}

const std::array<std::string, 7>& inicialesDeDias() {
  static const std::array<std::string, 7> iniciales = {"L", "M", "M", "J", "V", "S", "D"};
  return iniciales;
}

}  // namespace zavilo
