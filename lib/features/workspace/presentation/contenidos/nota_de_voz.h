#pragma once
// The voice note's player without GTK: the time under the waveform, the
// fixed bar shape and how far each bar is played, the knob, the tap and drag
// positions, and the seek throttle (one seek per 120 ms while dragging, the
// latest position once the time passes, the final one on release).

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "core/runtime/clock.h"
#include "core/utils/textos_de_medida.h"

namespace zavilo::contenidos {

// What the note shows under its waveform: the seconds played while playing,
// the paused point when there is one, else the whole length.
struct EstadoDeNota {
  bool reproduciendo = false;
  bool cargando = false;
  double progreso = 0;            // clamped to 0..1 by `textoDeTiempo` and the drawing
  std::int64_t segundosReproducidos = 0;
  std::int64_t duracion = 0;
};
std::string textoDeTiempo(const EstadoDeNota& estado);

// The 25 bar heights, as fractions of the strip's height.
inline constexpr std::array<double, 25> kAlturasDeOnda{0.3,  0.55, 0.75, 0.4, 0.65, 1.0,  0.55, 0.3, 0.45,
                                                       0.85, 0.65, 0.4,  0.55, 0.75, 0.45, 0.9, 0.6, 0.35,
                                                       0.5,  0.7,  0.42, 0.62, 0.3,  0.55, 0.8};
inline constexpr double kAltoDeOnda = 26;

struct BarraDeOnda {
  double x = 0, y = 0, ancho = 0, alto = 0;
  double reproducido = 0;  // 0: unplayed colour, 1: played colour, between: blended
};
// Bar i of a strip `ancho` x `alto` at `progreso`.
BarraDeOnda barraDeOnda(int i, double ancho, double alto, double progreso);
// The knob's centre x; radius 7 while dragging, else 5.
double radioDelPulgar(bool arrastrando);
double xDelPulgar(double progreso, double ancho, bool arrastrando);
// A pointer position as a fraction of the strip: 0..1, 0 for no width.
double fraccionEn(double x, double ancho);

// The strip as a slider of the keyboard: each arrow key moves the note this
// many seconds; a note of unknown length moves a tenth.
inline constexpr std::int64_t kSegundosPorPaso = 5;
// The fraction `pasos` steps (negative: back) from `progreso`, within 0..1.
double fraccionTrasPasos(double progreso, std::int64_t duracion, int pasos);
// The position as it is spoken: "00:05 de 00:42".
std::string textoDePosicion(std::int64_t segundos, std::int64_t duracion);

// The seek calls of one strip while the user drags along it.
class FrenoDeBusqueda {
 public:
  static constexpr Millis kIntervalo{120};
  FrenoDeBusqueda(Clock& reloj, std::function<void(double)> buscar);

  void empezar(double fraccion) { mover(fraccion); }
  void mover(double fraccion);
  // End or cancellation of the drag: the final position is always sent.
  void soltar();
  // A tap: seeks at once, no throttle.
  void tocar(double fraccion) { buscar_(fraccion); }
  std::optional<double> arrastre() const { return arrastre_; }

 private:
  void conLimite(double fraccion);

  Clock& reloj_;
  std::function<void(double)> buscar_;
  std::optional<double> arrastre_;
  std::optional<double> pendiente_;
  Timer timer_;
};

}  // namespace zavilo::contenidos
