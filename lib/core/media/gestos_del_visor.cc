/*
 * Computes the viewer's zoom transforms as plain values and keeps two small states, the gallery
 * position and the press that may close the viewer. Wheel and pinch both end in conRueda, and that
 * in desplazada, so the bounds on their translation live in one place. For a press, sobreLaImagen
 * may come before or after bajar but must come before soltar, which reads the flag and clears it.
 */
#include "core/media/gestos_del_visor.h"

#include <algorithm>
#include <cmath>

namespace zavilo {
namespace {

constexpr double kPasoDeRueda = 200;
constexpr double kDeslizamientoMinimo = 60;

// At scale 2 in a view of 400 the translation stays within -400 and 0; at scale 1 only 0 is left.
// The inner min keeps the lower bound from passing the upper one, which std::clamp does not allow.
double acotarTraslacion(double t, double escala, double vista) {
  return std::clamp(t, std::min(0.0, vista * (1 - escala)), 0.0);
}

}  // namespace

double MatrizDeZoom::escala() const { return std::max(std::abs(sx), std::abs(sy)); }

MatrizDeZoom MatrizDeZoom::conRueda(Punto foco, double d, double anchoVista, double altoVista) const {
  const double actual = escala();
  const double nueva = std::clamp(actual * std::exp(-d / kPasoDeRueda), kEscalaMinima, kEscalaMaxima);
  // The ratio uses the clamped scale: at the maximum, zooming in further gives k = 1 and the
  // picture does not drift.
  const double k = nueva / actual;
  // Keeps the picture point under foco in place: with foco.x 100, tx 0 and k 2, tx becomes -100,
  // and point 100 lands on 200 - 100 = 100.
  MatrizDeZoom m{sx * k, sy * k, foco.x - (foco.x - tx) * k, foco.y - (foco.y - ty) * k};
  return m.desplazada({0, 0}, anchoVista, altoVista);
}

MatrizDeZoom MatrizDeZoom::desplazada(Punto delta, double anchoVista, double altoVista) const {
  return {sx, sy, acotarTraslacion(tx + delta.x, sx, anchoVista), acotarTraslacion(ty + delta.y, sy, altoVista)};
}

MatrizDeZoom conPellizco(const MatrizDeZoom& inicio, Punto foco, double factor, double anchoVista, double altoVista) {
  // Written as a negation so that NaN is turned away along with zero and negative factors, none of
  // which has a usable logarithm.
  if (!(factor > 0)) return inicio;
  // Inverts the wheel's exponential: factor 2 gives d of about -138.6, and e^(138.6/200) is 2
  // again.
  return inicio.conRueda(foco, -kPasoDeRueda * std::log(factor), anchoVista, altoVista);
}

MatrizDeZoom destinoDeDobleToque(const MatrizDeZoom& actual, Punto p) {
  if (!actual.sinZoom()) return MatrizDeZoom::identidad();
  const double k = MatrizDeZoom::kZoomDeDobleToque;
  return {k, k, -(k - 1) * p.x, -(k - 1) * p.y};
}

MatrizDeZoom interpolar(const MatrizDeZoom& a, const MatrizDeZoom& b, double t) {
  auto mezcla = [t](double x, double y) { return x + (y - x) * t; };
  return {mezcla(a.sx, b.sx), mezcla(a.sy, b.sy), mezcla(a.tx, b.tx), mezcla(a.ty, b.ty)};
}

int pasoDelGesto(Punto inicio, Punto ultimo, int maxPunteros, bool sinZoom) {
  if (maxPunteros != 1 || !sinZoom) return 0;
  const double dx = ultimo.x - inicio.x, dy = ultimo.y - inicio.y;
  if (std::abs(dx) < kDeslizamientoMinimo || std::abs(dx) <= std::abs(dy)) return 0;
  // A swipe to the right brings the previous picture.
  return dx >= 0 ? -1 : +1;
}

IndiceDeGaleria::IndiceDeGaleria(const std::vector<std::string>& ids, const std::optional<std::string>& idInicial)
    : cantidad_(static_cast<int>(ids.size())) {
  if (!idInicial) return;
  const auto it = std::find(ids.begin(), ids.end(), *idInicial);
  if (it != ids.end()) indice_ = static_cast<int>(it - ids.begin());
}

bool IndiceDeGaleria::pasar(int delta) {
  // Only the sign of delta counts: 5 still moves one picture, and 0 counts as forward.
  if (delta >= 0 ? !haySiguiente() : !hayAnterior()) return false;
  indice_ += delta >= 0 ? 1 : -1;
  return true;
}

ToqueParaCerrar::ToqueParaCerrar(Clock& reloj, std::function<bool()> sinZoom, std::function<void()> cerrar)
    : reloj_(reloj), sinZoom_(std::move(sinZoom)), cerrar_(std::move(cerrar)) {}

void ToqueParaCerrar::bajar(Punto p, bool primario) {
  ++punterosAbajo_;
  // Read before the cancel below, so the second press of a double click both stops the pending
  // close and is barred from starting another.
  const bool habiaCierre = cierre_.isActive();
  cierre_.cancel();
  esToque_ = punterosAbajo_ == 1 && !habiaCierre && primario;
  lugar_ = p;
  momento_ = reloj_.monotonicMs();
}

void ToqueParaCerrar::mover(Punto p) {
  // Moving back does not restore the click: once too far, it stays lost until the next press.
  if (std::hypot(p.x - lugar_.x, p.y - lugar_.y) > kMovimientoMaximo) esToque_ = false;
}

void ToqueParaCerrar::soltar() {
  if (punterosAbajo_ > 0) --punterosAbajo_;
  const bool toque = esToque_ && !sobreLaImagen_ && punterosAbajo_ == 0 &&
                     reloj_.monotonicMs() - momento_ < kToqueMaximo.count();
  esToque_ = false;
  sobreLaImagen_ = false;
  if (!toque) return;
  cierre_ = reloj_.startTimer(kEspera, [this] {
    if (sinZoom_()) cerrar_();
  });
}

void ToqueParaCerrar::cancelarPuntero() {
  if (punterosAbajo_ > 0) --punterosAbajo_;
  esToque_ = false;
  sobreLaImagen_ = false;
}

}  // namespace zavilo
