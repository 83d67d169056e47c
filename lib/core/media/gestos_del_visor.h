#pragma once
// The image viewer's rules without its widgets: the pan-and-zoom matrix and
// its limits, the double-tap zoom and its eased animation, paging through a
// gallery by index and by a one-finger swipe, and the single click on the
// backdrop that closes the viewer after a short wait.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/runtime/clock.h"
#include "core/utils/curvas.h"
#include "core/utils/posicion_menu.h"

namespace zavilo {

// The pan-and-zoom transform: a scale per axis, then a translation.
struct MatrizDeZoom {
  double sx = 1, sy = 1, tx = 0, ty = 0;

  static constexpr double kEscalaMinima = 1.0;
  static constexpr double kEscalaMaxima = 5.0;
  static constexpr double kSinZoomHasta = 1.01;
  static constexpr double kZoomDeDobleToque = 2.5;

  static MatrizDeZoom identidad() { return {}; }
  // The largest scale on any axis.
  double escala() const;
  bool sinZoom() const { return escala() <= kSinZoomHasta; }
  Punto aplicar(Punto p) const { return {p.x * sx + tx, p.y * sy + ty}; }

  // The wheel: d logical pixels scale by e^(-d/200) about `foco`, within the
  // scale limits, and the picture keeps covering the view.
  MatrizDeZoom conRueda(Punto foco, double d, double anchoVista, double altoVista) const;
  // A drag: moves within the picture's bounds, so an unzoomed picture stays.
  MatrizDeZoom desplazada(Punto delta, double anchoVista, double altoVista) const;

  bool operator==(const MatrizDeZoom&) const = default;
};

// A pinch: `factor` is the fingers' distance over their distance when the
// pinch began on `inicio`; it zooms about `foco` as the wheel would.
MatrizDeZoom conPellizco(const MatrizDeZoom& inicio, Punto foco, double factor, double anchoVista, double altoVista);

// The double tap's target: 2.5 times about `p` when not zoomed, else back to
// the identity.
MatrizDeZoom destinoDeDobleToque(const MatrizDeZoom& actual, Punto p);

// The animation's matrix at eased progress `t` (its curve is `curvaEaseOut`).
MatrizDeZoom interpolar(const MatrizDeZoom& desde, const MatrizDeZoom& hasta, double t);

// The end of a pan-and-zoom gesture: -1 for the previous picture, +1 for the
// next, 0 to stay. Only a one-pointer horizontal swipe of 60 px or more on an
// unzoomed picture pages.
int pasoDelGesto(Punto inicio, Punto ultimo, int maxPunteros, bool sinZoom);

// Where a gallery stands: -1 when the viewer shows a picture of its own.
class IndiceDeGaleria {
 public:
  IndiceDeGaleria(const std::vector<std::string>& ids, const std::optional<std::string>& idInicial);

  int indice() const { return indice_; }
  bool hayAnterior() const { return indice_ > 0; }
  bool haySiguiente() const { return indice_ >= 0 && indice_ < cantidad_ - 1; }
  // Pages by -1 or +1 when there is a picture that way; false otherwise.
  bool pasar(int delta);

 private:
  int indice_ = -1;
  int cantidad_ = 0;
};

// A single primary click on the backdrop, not on the picture, closes the
// viewer 300 ms later, unless a second press comes first; a press held
// 500 ms or moved more than 18 px is not a click.
class ToqueParaCerrar {
 public:
  static constexpr Millis kEspera{300};
  static constexpr Millis kToqueMaximo{500};
  static constexpr double kMovimientoMaximo = 18;

  // `cerrar` runs when the wait ends and `sinZoom` still holds.
  ToqueParaCerrar(Clock& reloj, std::function<bool()> sinZoom, std::function<void()> cerrar);

  void sobreLaImagen() { sobreLaImagen_ = true; }
  void bajar(Punto p, bool primario);
  void mover(Punto p);
  void soltar();
  void cancelarPuntero();
  // Stops a pending close (the viewer closes or goes away).
  void detener() { cierre_.cancel(); }
  bool cierrePendiente() const { return cierre_.isActive(); }

 private:
  Clock& reloj_;
  std::function<bool()> sinZoom_;
  std::function<void()> cerrar_;
  int punterosAbajo_ = 0;
  Punto lugar_;
  std::int64_t momento_ = 0;
  bool esToque_ = false;
  bool sobreLaImagen_ = false;
  Timer cierre_;
};

}  // namespace zavilo
