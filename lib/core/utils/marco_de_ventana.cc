/*
 * Works out the space that the window controls take and how presses on the window's top band
 * behave. rectDeControles gives the area that huecoParaControles keeps content clear of.
 * arrastreEnPunto classifies a point, and its answer goes to DetectorDeArrastre::alApretar, which
 * reports a window menu or double click at once or arms a drag. alMover fires that drag once it
 * passes its slack, and alSoltar disarms it.
 */
#include "core/utils/marco_de_ventana.h"

#include <algorithm>
#include <cmath>

namespace zavilo {
namespace {

// In the unit of instanteMs, milliseconds; the distances below are in the unit of the pointer's
// coordinates.
constexpr std::int64_t kTiempoDeDobleClic = 300;
constexpr double kDistanciaDeDobleClic = 8;
constexpr double kHolguraFondo = 4;
constexpr double kHolguraTocable = 18;

}  // namespace

Rect rectDeControles(bool pantallaCompleta, double ancho) {
  if (pantallaCompleta) return {};
  return {ancho - kAnchoDeControles, 0, ancho, kAltoDeFranja};
}

Relleno huecoParaControles(const Rect& propio, const Rect& controles) {
  if (controles.vacio()) return {};
  // Sideways, merely touching edges count as overlap; vertically they do not, so a part starting
  // right at the controls' bottom gets no padding.
  const bool solapan = propio.left <= controles.right && propio.right >= controles.left &&
                       propio.top < controles.bottom && propio.bottom > controles.top;
  if (!solapan) return {};
  const double centroControles = (controles.left + controles.right) / 2;
  const double centroPropio = (propio.left + propio.right) / 2;
  // A part beyond the controls' outer edge lies outside the window (a page
  // sliding in): it is padded as where it comes to rest, never squeezed to
  // the part still on screen.
  if (controles.left <= 0 && centroControles < centroPropio)
    return {std::max(0.0, controles.right - std::max(propio.left, controles.left)), 0};
  // With controls from 700 to 800, a page from 0 to 800 gets 100. While it slides in at 200 to
  // 1000, the right edge is cut to 800 and it still gets 100.
  return {0, std::max(0.0, std::min(propio.right, controles.right) - controles.left)};
}

ArrastreEnPunto arrastreEnPunto(const Blanco& blanco, double y, double banda, double franja) {
  // With soloBajoLaFranja the refusal starts at franja; above it the point is judged like any
  // other.
  if (blanco.sinArrastre && (!blanco.soloBajoLaFranja || y >= franja)) return ArrastreEnPunto::no;
  const double limite = blanco.integrado ? kBandaIntegrada : banda;
  if (y >= limite) return ArrastreEnPunto::no;
  switch (blanco.cursor) {
    case Blanco::Cursor::flecha:
      return ArrastreEnPunto::fondo;
    case Blanco::Cursor::mano:
      return ArrastreEnPunto::tocable;
    case Blanco::Cursor::otro:
      break;
  }
  return ArrastreEnPunto::no;
}

void DetectorDeArrastre::alApretar(int puntero, bool conRaton, Boton boton, ArrastreEnPunto lugar, double x, double y,
                                   std::int64_t instanteMs) {
  // Each press drops the drag armed by an earlier one, even when this press arms none.
  inicio_.reset();
  if (!conRaton) return;
  if (boton == Boton::secundario) {
    if (lugar == ArrastreEnPunto::fondo && gestos_.menuDeVentana) gestos_.menuDeVentana();
    return;
  }
  if (boton != Boton::primario) return;
  switch (lugar) {
    case ArrastreEnPunto::no:
      // A press here or on a tappable part breaks the pair, so the next background press counts as
      // a first click.
      ultimoClic_.reset();
      return;
    case ArrastreEnPunto::fondo:
      if (ultimoClic_ && lugarDelClic_ && instanteMs - *ultimoClic_ <= kTiempoDeDobleClic &&
          std::hypot(x - lugarDelClic_->x, y - lugarDelClic_->y) <= kDistanciaDeDobleClic) {
        // Forgetting the click makes a third quick press start a new pair. Returning here also
        // leaves the drag unarmed.
        ultimoClic_.reset();
        if (gestos_.dobleClic) gestos_.dobleClic();
        return;
      }
      ultimoClic_ = instanteMs;
      lugarDelClic_ = Punto{x, y};
      break;
    case ArrastreEnPunto::tocable:
      ultimoClic_.reset();
      break;
  }
  puntero_ = puntero;
  inicio_ = Punto{x, y};
  // The larger slack on a tappable part lets a click wander up to 18 before it turns into a drag;
  // on the background 4 is enough.
  holgura_ = lugar == ArrastreEnPunto::fondo ? kHolguraFondo : kHolguraTocable;
}

void DetectorDeArrastre::alMover(int puntero, double x, double y) {
  if (!inicio_ || puntero_ != puntero) return;
  if (std::hypot(x - inicio_->x, y - inicio_->y) <= holgura_) return;
  // Disarmed before the callback, so one press starts at most one drag.
  inicio_.reset();
  // A drag never counts as the first half of a double click.
  ultimoClic_.reset();
  if (gestos_.arrastrar) gestos_.arrastrar();
}

void DetectorDeArrastre::alSoltar(int puntero) {
  // The release of another pointer leaves the armed drag in place.
  if (puntero_ == puntero) inicio_.reset();
}

}  // namespace zavilo
