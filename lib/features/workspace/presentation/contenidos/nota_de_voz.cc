/*
 * Computes the texts, bar geometry and knob position of a voice note, and limits how often a drag
 * seeks. The drawing functions keep no state and clamp progress themselves. FrenoDeBusqueda does
 * hold state: the last drag position, the position waiting for the interval, and the timer that
 * links them.
 */
#include "features/workspace/presentation/contenidos/nota_de_voz.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zavilo::contenidos {

std::string textoDeTiempo(const EstadoDeNota& e) {
  const double progreso = std::clamp(e.progreso, 0.0, 1.0);
  if (e.reproduciendo) return minutosYSegundos(e.segundosReproducidos);
  // Paused halfway through 43 seconds, this floors 21.5 to 21.
  if (progreso > 0) return minutosYSegundos(static_cast<std::int64_t>(std::floor(progreso * e.duracion)));
  return minutosYSegundos(e.duracion);
}

BarraDeOnda barraDeOnda(int i, double ancho, double alto, double progreso) {
  const double n = kAlturasDeOnda.size();
  // The 48 is the 24 gaps of 2 between 25 bars: a width of 298 leaves bars of 10.
  const double w = std::max(0.0, (ancho - 48) / n);
  BarraDeOnda barra;
  barra.ancho = w;
  barra.x = i * (w + 2);
  barra.alto = kAlturasDeOnda[static_cast<std::size_t>(i)] * alto;
  barra.y = alto / 2 - barra.alto / 2;
  // At progress 0.5 the product is 12.5, so bars 0 to 11 are full, bar 12 is half played and the
  // rest are empty.
  barra.reproducido = std::clamp(std::clamp(progreso, 0.0, 1.0) * n - i, 0.0, 1.0);
  return barra;
}

double radioDelPulgar(bool arrastrando) { return arrastrando ? 7 : 5; }

double xDelPulgar(double progreso, double ancho, bool arrastrando) {
  const double r = radioDelPulgar(arrastrando);
  // Without room for the whole knob the clamp below would have its bounds crossed, which
  // std::clamp does not allow.
  if (ancho <= 2 * r) return ancho / 2;
  return std::clamp(std::clamp(progreso, 0.0, 1.0) * ancho, r, ancho - r);
}

double fraccionEn(double x, double ancho) {
  // Written as a negation so that a NaN width also gives 0.
  if (!(ancho > 0)) return 0;
  return std::clamp(x / ancho, 0.0, 1.0);
}

double fraccionTrasPasos(double progreso, std::int64_t duracion, int pasos) {
  const double paso = duracion > 0 ? static_cast<double>(kSegundosPorPaso) / duracion : 0.1;
  return std::clamp(std::clamp(progreso, 0.0, 1.0) + pasos * paso, 0.0, 1.0);
}

std::string textoDePosicion(std::int64_t segundos, std::int64_t duracion) {
  return minutosYSegundos(segundos) + " de " + minutosYSegundos(duracion);
}

FrenoDeBusqueda::FrenoDeBusqueda(Clock& reloj, std::function<void(double)> buscar)
    : reloj_(reloj), buscar_(std::move(buscar)) {}

void FrenoDeBusqueda::mover(double fraccion) {
  arrastre_ = fraccion;
  conLimite(fraccion);
}

void FrenoDeBusqueda::conLimite(double fraccion) {
  if (timer_.isActive()) {
    // Overwrites any earlier waiting position, so only the latest is sent.
    pendiente_ = fraccion;
    return;
  }
  buscar_(fraccion);
  timer_ = reloj_.startTimer(kIntervalo, [this] {
    auto pendiente = std::exchange(pendiente_, std::nullopt);
    // Cleared before the call below, so that conLimite seeks at once and starts the next interval.
    timer_ = Timer();
    if (pendiente) conLimite(*pendiente);
  });
}

void FrenoDeBusqueda::soltar() {
  // The waiting position is dropped first, so no older seek can follow the final one.
  timer_.cancel();
  pendiente_.reset();
  if (auto final = std::exchange(arrastre_, std::nullopt)) buscar_(*final);
}

}  // namespace zavilo::contenidos
