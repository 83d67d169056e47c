/*
 * Turns a viewport, a pointer's motion and a fractional position into pages. Positions count in
 * pages, so a drag in pixels is divided by the page width before it touches one. The free
 * functions keep no state: the caller holds the position and passes it to each. Animacion does
 * remember something, its first frame time and whether it has ended.
 */
#include "core/utils/paginacion.h"

#include <algorithm>
#include <cmath>

namespace zavilo::paginacion {

// The negated test also sends a NaN width to 1. The clamp needs `minimo` to be no more than 1.
double fraccionDeVista(double anchoPedido, double ancho, double minimo) {
  if (!(ancho > 0)) return 1;
  return std::clamp(anchoPedido / ancho, minimo, 1.0);
}

double anchoDePagina(double ancho, double fraccion) {
  if (!(fraccion > 0) || fraccion > 1) fraccion = 1;
  return std::max(0.0, ancho) * fraccion;
}

double bordeDePagina(int indice, double posicion, double anchoDePagina) {
  return (indice - posicion) * anchoDePagina;
}

double acotar(double posicion, int cantidad) {
  // Without pages the upper bound would be -1, below the lower one, which std::clamp does not
  // allow; the inner max makes it 0.
  return std::clamp(posicion, 0.0, std::max(0.0, static_cast<double>(cantidad - 1)));
}

double posicionAlArrastrar(double inicio, double dx, double anchoDePagina, int cantidad) {
  if (!(anchoDePagina > 0)) return acotar(inicio, cantidad);
  return acotar(inicio - dx / anchoDePagina, cantidad);
}

// The 1e-9 absorbs rounding, so 2.9999999999 counts as page 3. A drag begun at 2 and flung
// leftwards at 3.2 has 4 as its next page, but the bound from the start gives 3.
int paginaAlSoltar(double inicio, double posicion, double velocidad, int cantidad) {
  int pagina;
  if (velocidad <= -kVelocidadDeLanzamiento)
    pagina = std::min(static_cast<int>(std::floor(posicion + 1e-9)) + 1, static_cast<int>(std::floor(inicio + 1 + 1e-9)));
  else if (velocidad >= kVelocidadDeLanzamiento)
    pagina = std::max(static_cast<int>(std::ceil(posicion - 1e-9)) - 1, static_cast<int>(std::ceil(inicio - 1 - 1e-9)));
  else
    pagina = static_cast<int>(std::lround(posicion));
  return std::clamp(pagina, 0, std::max(0, cantidad - 1));
}

int paginaMasCercana(double posicion, int cantidad) {
  return std::clamp(static_cast<int>(std::lround(posicion)), 0, std::max(0, cantidad - 1));
}

namespace {

// The last page whose left edge lies inside the viewport (1 / fraction
// pages wide, starting at the position).
int ultimaEnVista(double posicion, double fraccion) {
  if (!(fraccion > 0) || fraccion > 1) fraccion = 1;
  // A page whose left edge only touches the viewport's right edge is left out: position 0 and
  // fraction 0.5 show two pages, so the result is 1, not 2.
  return static_cast<int>(std::ceil(posicion + 1.0 / fraccion - 1e-9)) - 1;
}

}  // namespace

Rango paginasVivas(double posicion, double fraccion, int cantidad) {
  if (cantidad <= 0) return {};
  const int cercana = paginaMasCercana(posicion, cantidad);
  return {std::max(0, cercana - 1), std::min(cantidad - 1, std::max(cercana + 1, ultimaEnVista(posicion, fraccion)))};
}

Rango paginasEnVista(double posicion, double fraccion, int cantidad) {
  if (cantidad <= 0) return {};
  const double p = acotar(posicion, cantidad);
  return {static_cast<int>(std::floor(p + 1e-9)), std::min(cantidad - 1, ultimaEnVista(p, fraccion))};
}

bool saltar(double desde, int hasta, int distanciaMaxima) { return std::fabs(hasta - desde) > distanciaMaxima; }

int duracionDeAsentamiento(double distanciaEnPaginas) {
  // Half a page takes 110 + 80 = 190 ms; no distance at all still takes 80.
  return static_cast<int>(std::lround(std::clamp(std::fabs(distanciaEnPaginas), 0.0, 1.0) * 220)) + 80;
}

Animacion::Animacion(double desde, double hasta, int duracionMs, Curva curva)
    : desde_(desde), hasta_(hasta), duracionMs_(std::max(0, duracionMs)), curva_(curva) {}

double Animacion::paso(std::int64_t ms) {
  if (!inicio_) inicio_ = ms;
  // A zero duration ends on the first step without dividing by it.
  const double t = duracionMs_ == 0 ? 1.0 : static_cast<double>(ms - *inicio_) / duracionMs_;
  if (t >= 1) {
    terminada_ = true;
    return hasta_;
  }
  // A frame time earlier than the first one counts as the start, so the curve is not asked about
  // negative times.
  return desde_ + (hasta_ - desde_) * curva_(std::max(0.0, t));
}

}  // namespace zavilo::paginacion
