#include "features/multimedia/presentation/grabadora_simulada.h"

#include <cstdio>

namespace zavilo {

int GrabadoraSimulada::alturaDeBarra(int i, std::int64_t segundos) {
  const std::int64_t a = (segundos + 1) * i * 7;
  return static_cast<int>(a % 20) + 6;
}

std::string GrabadoraSimulada::tiempo(std::int64_t segundos) {
  char texto[32];
  std::snprintf(texto, sizeof texto, "%02lld:%02lld", static_cast<long long>(segundos / 60),
                static_cast<long long>(segundos % 60));
  return texto;
}

}  // namespace zavilo
