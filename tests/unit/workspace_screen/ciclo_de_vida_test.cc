/*
 * Checks how four facts about the window are reduced to one application state. The mapping takes
 * plain bools and needs no real window, so the table can also combine facts that a desktop would
 * seldom report together.
 */
#include "features/workspace/presentation/pantalla/ciclo_de_vida.h"

#include <gtest/gtest.h>

namespace zavilo::pantalla {
namespace {

struct CasoDeVentana {
  const char* nombre;
  bool destruida, visible, minimizada, activa;
  EstadoDeLaApp esperado;
};

class EstadoDeVentana : public ::testing::TestWithParam<CasoDeVentana> {};

TEST_P(EstadoDeVentana, DaElEstadoDeLaApp) {
  const CasoDeVentana& c = GetParam();
  EXPECT_EQ(estadoDeVentana(c.destruida, c.visible, c.minimizada, c.activa), c.esperado);
}

// Several flags can hold at once, so the rows fix which one wins. Destroyed beats visible and
// active; minimized beats active. Focus separates resumed from inactive when the window is visible
// and not minimized.
INSTANTIATE_TEST_SUITE_P(
    Casos, EstadoDeVentana,
    ::testing::Values(CasoDeVentana{"activa", false, true, false, true, EstadoDeLaApp::resumed},
                      CasoDeVentana{"sin_foco", false, true, false, false, EstadoDeLaApp::inactive},
                      CasoDeVentana{"minimizada", false, true, true, true, EstadoDeLaApp::hidden},
                      CasoDeVentana{"en_la_bandeja", false, false, false, false, EstadoDeLaApp::hidden},
                      CasoDeVentana{"destruida", true, true, false, true, EstadoDeLaApp::detached}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo::pantalla
