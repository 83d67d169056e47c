#pragma once
// The arithmetic of pulling a list past its top to refresh it: when a press
// that moves becomes a pull, how far the indicator follows the pull (with
// resistance, and no further than a limit), the progress it draws, and
// whether letting go refreshes. Wheels and touchpads pull by their scroll
// steps. The widget feeds it pointer and scroll data and draws it.

namespace zavilo {

class TironParaActualizar {
 public:
  // A press must travel this far before it is a pull: within it, it is a
  // click on what lies under it.
  static constexpr double kHolgura = 8;
  // The indicator follows half the pull, down to at most `kMaximo`.
  static constexpr double kResistencia = 0.5;
  static constexpr double kMaximo = 120;
  // Letting go with the indicator this far down refreshes.
  static constexpr double kUmbral = 64;
  // Pull of one scroll step (a wheel's notch, a touchpad's unit).
  static constexpr double kPasoDeRueda = 24;

  enum class Arranque { esperar, empezar, descartar };
  // What a press that has moved (dx, dy) since it went down is, on a list
  // that was (`enLaCima`) or was not at its top: still a possible click, a
  // pull (mostly downwards, past the slack), or another gesture the pull
  // leaves alone (a scroll, a sideways swipe, anything on a scrolled list).
  static Arranque arranque(double dx, double dy, bool enLaCima);

  // The pointer is `dy` below where the pull began (negative: above).
  void arrastrar(double dy);
  // A scroll of `pasos` steps while pulling or at the top: upwards
  // (negative) pulls, downwards gives back.
  void rueda(double pasos);
  bool tirando() const { return tirado_ > 0; }
  // How far down the indicator shows.
  double desplazamiento() const;
  // From 0 to 1 as the indicator nears the threshold.
  double progreso() const;
  bool armado() const { return desplazamiento() >= kUmbral; }
  // Ends the pull; true when it refreshes.
  bool soltar();

 private:
  double tirado_ = 0;
};

}  // namespace zavilo
