#pragma once
// The arithmetic of the pager, without GTK: how wide a page is for a
// viewport, where each page sits for a position (in pages, fractional while
// it moves), which pages live, where a drag or a fling settles, and the
// animated move of the position from one page to another over frame times.

#include <cstdint>
#include <optional>

namespace zavilo::paginacion {

// A release faster than this, in pixels per second, turns the page that way.
inline constexpr double kVelocidadDeLanzamiento = 365;
// The narrowest fraction a page may take of its viewport.
inline constexpr double kFraccionMinima = 0.3;

// The fraction of a viewport `ancho` wide that a page asked to be
// `anchoPedido` wide takes, within [minimo, 1]. A viewport without width
// (not laid out yet) gives 1 instead of dividing by it.
double fraccionDeVista(double anchoPedido, double ancho, double minimo = kFraccionMinima);

// The width of one page: `fraccion` of the viewport, the fraction kept
// within (0, 1].
double anchoDePagina(double ancho, double fraccion);

// The left edge of page `indice` in the viewport when the position is
// `posicion`: pages start at the left edge, so the next one peeks in at
// the right when a page is narrower than the viewport.
double bordeDePagina(int indice, double posicion, double anchoDePagina);

// A position kept within the pages there are.
double acotar(double posicion, int cantidad);

// The position while a drag that began at `inicio` has moved `dx` pixels
// (rightwards positive: towards the earlier pages). Pages without width
// leave the position where it began.
double posicionAlArrastrar(double inicio, double dx, double anchoDePagina, int cantidad);

// The page a drag that began at `inicio` and was let go at `posicion`
// settles on, given the pointer's velocity in pixels per second (rightwards
// positive): a fling turns to the next page its way but never lands more
// than one page from where the drag began (a fast pointer carries the pages
// past the next one before it lets go); a slow release goes to the nearest
// page.
int paginaAlSoltar(double inicio, double posicion, double velocidad, int cantidad);

// The nearest whole page, within the pages there are (0 without pages).
int paginaMasCercana(double posicion, int cantidad);

// The live pages, inclusive: the nearest page, its neighbours and any other
// page that shows in the viewport. Empty (desde > hasta) without pages.
struct Rango {
  int desde = 0;
  int hasta = -1;
  bool contiene(int i) const { return i >= desde && i <= hasta; }
  int tamano() const { return hasta < desde ? 0 : hasta - desde + 1; }
};
Rango paginasVivas(double posicion, double fraccion, int cantidad);
// The pages that show in the viewport now, inclusive.
Rango paginasEnVista(double posicion, double fraccion, int cantidad);

// Whether going from `desde` to page `hasta` is a jump rather than an
// animated move: more than `distanciaMaxima` pages apart.
bool saltar(double desde, int hasta, int distanciaMaxima);

// How long a drag let go settles: a short way is quick, a whole page at
// most 300 ms.
int duracionDeAsentamiento(double distanciaEnPaginas);

// An animated move of the position. It begins at the first frame it is
// stepped with, so the time it is asked at does not eat its first frames.
class Animacion {
 public:
  using Curva = double (*)(double);
  Animacion(double desde, double hasta, int duracionMs, Curva curva);

  // The position at the frame time `ms`.
  double paso(std::int64_t ms);
  bool terminada() const { return terminada_; }
  double hasta() const { return hasta_; }

 private:
  double desde_;
  double hasta_;
  int duracionMs_;
  Curva curva_;
  std::optional<std::int64_t> inicio_;
  bool terminada_ = false;
};

}  // namespace zavilo::paginacion
