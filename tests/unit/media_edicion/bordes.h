#pragma once
// Comparing rectangles edge by edge within a tolerance.

#include <gtest/gtest.h>

#include "core/media/recorte_imagen.h"

namespace zavilo::testing {

inline void esperarBordes(const Bordes& real, const Bordes& esperado, double tolerancia = 1e-6) {
  EXPECT_NEAR(real.izquierda, esperado.izquierda, tolerancia);
  EXPECT_NEAR(real.arriba, esperado.arriba, tolerancia);
  EXPECT_NEAR(real.derecha, esperado.derecha, tolerancia);
  EXPECT_NEAR(real.abajo, esperado.abajo, tolerancia);
}

}  // namespace zavilo::testing
