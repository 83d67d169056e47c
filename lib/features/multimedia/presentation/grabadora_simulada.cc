/*
 * Derives bar heights by plain arithmetic: bar 3 after 2 seconds gives 63 % 20 + 6 = 9.
 */
#include "features/multimedia/presentation/grabadora_simulada.h"

namespace zavilo {

int GrabadoraSimulada::alturaDeBarra(int i, std::int64_t segundos) {
  const std::int64_t a = (segundos + 1) * i * 7;
  return static_cast<int>(a % 20) + 6;
}

}  // namespace zavilo
