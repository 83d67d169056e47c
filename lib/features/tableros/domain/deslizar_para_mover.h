#pragma once
// The rules of moving a task by swiping its card, without widgets: which
// ways it may go (right to the next place, left to the previous one, only
// where there is a place and the card is enabled), how far the card follows
// the finger, and whether a swipe that ends went far enough (0.3 of the
// card's width) to move the task. The card always springs back.

#include <optional>

namespace zavilo {

enum class SentidoDeMovida { siguiente, anterior };

class DeslizarParaMover {
 public:
  static constexpr double kUmbral = 0.3;

  DeslizarParaMover(bool haySiguiente, bool hayAnterior, bool habilitado)
      : siguiente_(habilitado && haySiguiente), anterior_(habilitado && hayAnterior) {}

  bool haciaLaDerecha() const { return siguiente_; }
  bool haciaLaIzquierda() const { return anterior_; }
  bool desliza() const { return siguiente_ || anterior_; }

  // Where the card stands for a drag of `dx`: never toward a way it cannot go.
  double desplazamiento(double dx) const;
  // The move a swipe of `dx` over a card `ancho` wide asks for, if any.
  std::optional<SentidoDeMovida> alSoltar(double dx, double ancho) const;

 private:
  bool siguiente_;
  bool anterior_;
};

}  // namespace zavilo
