/*
 * Pads a value from 0 to 9 with a leading zero and leaves 12 as "12".
 */
#include "features/workspace/presentation/selectores/hora.h"

namespace zavilo {

std::string dosDigitos(int valor) { return (valor < 10 ? "0" : "") + std::to_string(valor); }

}  // namespace zavilo
