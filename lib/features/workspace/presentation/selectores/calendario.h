#pragma once
// The month grid of the date picker without widgets: which day sits in which
// cell (weeks start on Monday), moving by months and years with the carry
// into the next or previous year, and the year typed by hand.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zavilo {

// A local date and time of day, as the pickers hand it back.
struct FechaLocal {
  int anio = 1970;
  int mes = 1;  // 1 to 12
  int dia = 1;
  int hora = 0;
  int minuto = 0;
  int segundo = 0;

  bool mismoDia(const FechaLocal& otra) const { return anio == otra.anio && mes == otra.mes && dia == otra.dia; }
  bool operator==(const FechaLocal&) const = default;
};

// The month a calendar shows.
struct MesDeCalendario {
  int anio = 1970;
  int mes = 1;  // 1 to 12

  static MesDeCalendario de(const FechaLocal& fecha) { return {fecha.anio, fecha.mes}; }

  // 1 for Monday to 7 for Sunday, of the first day.
  int diaDeLaSemanaDelPrimero() const;
  int cantidadDeDias() const;
  // 4 to 6 week rows.
  int filas() const;
  // The day in row `fila` and column `columna` (Monday first), or none for an
  // empty cell before the first or after the last day.
  std::optional<int> diaEn(int fila, int columna) const;
  // The month `anios` years and `meses` months away; month 0 or 13 carries.
  MesDeCalendario mover(int anios, int meses) const;
  // "Marzo 2026".
  std::string titulo() const;

  bool operator==(const MesDeCalendario&) const = default;
};

inline constexpr int kPrimerAnioEscrito = 1900;
inline constexpr int kUltimoAnioEscrito = 2100;

// The year typed in the title's field, when it is a whole number from 1900 to
// 2100; spaces around it are allowed, signs and anything else are not.
std::optional<int> anioEscrito(std::string_view texto);

// "Enero" to "Diciembre" by month number.
const std::array<std::string, 12>& nombresDeMeses();
// "L", "M", "M", "J", "V", "S", "D".
const std::array<std::string, 7>& inicialesDeDias();

}  // namespace zavilo
