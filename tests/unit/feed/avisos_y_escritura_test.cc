/*
 * Checks the title given to a set of notices and the opacity of dots that pulse in turn. The title
 * speaks of tasks when the word, in either case, is in each text; one notice without it gives the
 * plain count.
 */
#include "features/workspace/presentation/feed/avisos_y_escritura.h"

#include <gtest/gtest.h>

namespace zavilo::feed {
namespace {

TEST(TituloDeAvisos, DeTareasSoloSiTodosHablanDeTareas) {
  const Json creada{{"text", "Tarea creada"}}, movida{{"text", "Se movió la TAREA"}},
      nombre{{"text", "Cambió el nombre del grupo"}};
  EXPECT_EQ(tituloDeAvisos({&creada, &movida}), "2 avisos de tareas");
  EXPECT_EQ(tituloDeAvisos({&creada, &movida, &nombre}), "3 avisos");
  const Json sinTexto{{"id", "x"}};
  EXPECT_EQ(tituloDeAvisos({&creada, &sinTexto}), "2 avisos");
}

struct CasoDePunto {
  int punto;
  double t;
  double opacidad;
};

class Puntos : public ::testing::TestWithParam<CasoDePunto> {};

TEST_P(Puntos, LatenUnoTrasOtro) {
  EXPECT_NEAR(opacidadDePunto(GetParam().punto, GetParam().t), GetParam().opacidad, 0.005);
}

// The values fit a triangle wave from 0.3 to 1.0, each dot a third later: dot 1 peaks at 5/6 and
// starts at phase 2/3, so 0.3 + 0.7 x 2/3 = 0.767.
INSTANTIATE_TEST_SUITE_P(Fases, Puntos,
                         ::testing::Values(CasoDePunto{0, 0, 0.3}, CasoDePunto{1, 0, 0.767}, CasoDePunto{2, 0, 0.767},
                                           CasoDePunto{0, 0.5, 1.0}, CasoDePunto{1, 5.0 / 6, 1.0},
                                           CasoDePunto{2, 0.999, 0.767}));

}  // namespace
}  // namespace zavilo::feed
