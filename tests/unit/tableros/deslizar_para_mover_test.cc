/*
 * Checks the rule that turns a horizontal swipe into a move to the next or the previous place.
 * Each row builds the rule from the available directions and an enabled flag, then asks it for the
 * move on release and for the offset shown while dragging.
 */
#include <gtest/gtest.h>

#include "features/tableros/domain/deslizar_para_mover.h"

namespace zavilo {
namespace {

TEST(DeslizarParaMover, UmbralYSentidos) {
  struct Caso {
    const char* nombre;
    bool siguiente, anterior, habilitado;
    double dx;
    std::optional<SentidoDeMovida> movida;
    double desplazamiento;
  };
  const double ancho = 300;  // threshold 90
  // The threshold is inclusive: 90 moves and 89 does not, though the offset still follows the
  // finger at 89. A direction that is unavailable or disabled gives an offset of 0 however long
  // the drag.
  for (const Caso& caso : std::vector<Caso>{
           {"pasado el umbral", true, true, true, 91, SentidoDeMovida::siguiente, 91},
           {"justo en el umbral", true, true, true, 90, SentidoDeMovida::siguiente, 90},
           {"corto", true, true, true, 89, std::nullopt, 89},
           {"a la izquierda", true, true, true, -120, SentidoDeMovida::anterior, -120},
           {"sin siguiente no va a la derecha", false, true, true, 200, std::nullopt, 0},
           {"solo anterior", false, true, true, -95, SentidoDeMovida::anterior, -95},
           {"sin anterior no va a la izquierda", true, false, true, -200, std::nullopt, 0},
           {"deshabilitado", true, true, false, 250, std::nullopt, 0},
       }) {
    const DeslizarParaMover regla(caso.siguiente, caso.anterior, caso.habilitado);
    EXPECT_EQ(regla.alSoltar(caso.dx, ancho), caso.movida) << caso.nombre;
    EXPECT_EQ(regla.desplazamiento(caso.dx), caso.desplazamiento) << caso.nombre;
  }
  EXPECT_FALSE(DeslizarParaMover(true, true, false).desliza());
  EXPECT_FALSE(DeslizarParaMover(false, false, true).desliza());
}

}  // namespace
}  // namespace zavilo
