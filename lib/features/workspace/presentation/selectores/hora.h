#pragma once
// The arrows of the time picker's columns: a step up or down that wraps round
// (a step down past zero lands on the largest multiple of the step), and the
// two-digit form of a value.

#include <string>

namespace zavilo {

// One column: values from 0 to `maximo`, moved by `paso`.
struct ColumnaDeHora {
  int maximo = 23;
  int paso = 1;

  int arriba(int valor) const { return valor + paso > maximo ? 0 : valor + paso; }
  int abajo(int valor) const { return valor - paso < 0 ? maximo - maximo % paso : valor - paso; }
};

inline constexpr ColumnaDeHora kColumnaDeHoras{23, 1};
inline constexpr ColumnaDeHora kColumnaDeMinutos{59, 5};

// "07".
std::string dosDigitos(int valor);

}  // namespace zavilo
