/*
 * Keeps at most one set of islands floating over the feed, beside the row it was last given.
 * sincronizar builds them or sends them away, and a timer moves avance_ between 0 and 1, removing
 * them once it falls to 0. The overlay asks ubicar for their place at each layout, and reubicar
 * requests a layout when scrolling has moved that place. fila_ is a plain pointer, so olvidar must
 * be called before its row is destroyed or reused.
 */
#include "features/workspace/presentation/widgets/capa_de_islas.h"

#include <algorithm>

#include <glibmm/main.h>
#include <gtkmm/window.h>

#include "core/widgets/animaciones.h"
#include "features/workspace/presentation/feed/islas_del_mensaje.h"

namespace zavilo {
namespace {

constexpr int kPaso = 16;  // ms between animation steps
constexpr double kEntrada = 200, kSalida = 100;

// A widget's box in `destino`'s coordinates, or none while it is not laid out.
std::optional<feed::Rect> cajaEn(Gtk::Widget& widget, Gtk::Widget& destino) {
  if (!widget.get_realized() || !destino.get_realized()) return std::nullopt;
  int x = 0, y = 0;
  if (!widget.translate_coordinates(destino, 0, 0, x, y)) return std::nullopt;
  return feed::Rect{static_cast<double>(x), static_cast<double>(y), static_cast<double>(widget.get_allocated_width()),
                    static_cast<double>(widget.get_allocated_height())};
}

}  // namespace

CapaDeIslas::CapaDeIslas(Gtk::Overlay& capa, Gtk::Widget& vista, Clock& reloj)
    : capa_(capa), vista_(vista), reloj_(reloj) {
  // Connected ahead of GTK's default handler: ubicar answers true for the islands, and false
  // leaves the overlay's other children to the default placement.
  posicion_ = capa_.signal_get_child_position().connect(
      [this](Gtk::Widget* hijo, Gdk::Rectangle& donde) { return ubicar(hijo, donde); }, false);
}

// The signal and the timer both hold `this`, so they end here; the idle rebuild is covered by
// vivo_.
CapaDeIslas::~CapaDeIslas() {
  posicion_.disconnect();
  animacion_.cancel();
}

double CapaDeIslas::anchoMaximo() const {
  const auto* ventana = dynamic_cast<const Gtk::Window*>(capa_.get_toplevel());
  const double pantalla = ventana ? ventana->get_allocated_width() : capa_.get_allocated_width();
  return std::max(0.0, feed::anchoDeIslas(pantalla));
}

void CapaDeIslas::sincronizar(Gtk::Widget* fila, const std::string& id, bool propio, Constructor construir) {
  if (fila && construir) {
    // Compared before the fields are overwritten. The same row and message keep their islands, so
    // ones on their way out turn back from their present progress instead of starting again.
    const bool otra = !islas_ || id != id_ || fila != fila_;
    fila_ = fila;
    id_ = id;
    propio_ = propio;
    construir_ = std::move(construir);
    if (otra) {
      quitar();
      // The side the islands take when they appear, for their usual height.
      bool arriba = true;
      const auto caja = cajaEn(*fila, capa_), visible = cajaEn(vista_, capa_);
      if (caja && visible) {
        // An estimate made before the islands exist: a 360 px view gives 336, an 800 px one 400.
        // If their real size calls for the other side, ubicar has them rebuilt.
        const double ancho = std::min(visible->ancho - 24, 400.0);
        if (auto lugar = feed::ubicarIslas(propio, *caja, ancho, feed::kAltoDeIslas, *visible)) arriba = lugar->arriba;
      }
      avance_ = 0;
      mostrar(arriba);
    }
    animar(+1);
    return;
  }
  // fila_ is kept, so the islands still follow their row while they fade.
  if (islas_) animar(-1);
}

void CapaDeIslas::olvidar(Gtk::Widget* fila) {
  if (fila != fila_) return;
  quitar();
  fila_ = nullptr;
}

void CapaDeIslas::mostrar(bool arriba) {
  islas_ = construir_ ? construir_(arriba) : nullptr;
  if (!islas_) return;
  // Width and progress are set before the islands join the overlay, so their first layout and
  // frame already use them.
  islas_->ofrecerAncho(anchoMaximo());
  islas_->ponerAvance(avance_);
  capa_.add_overlay(*islas_);
  capa_.set_overlay_pass_through(*islas_, false);
  islas_->show();
}

void CapaDeIslas::quitar() {
  animacion_.cancel();
  sentido_ = 0;
  if (!islas_) return;
  static_cast<Gtk::Container&>(capa_).remove(*islas_);
  islas_ = nullptr;
}

void CapaDeIslas::animar(int sentido) {
  if (!islas_) return;
  // Leaving islands take no clicks.
  islas_->set_sensitive(sentido > 0);
  if (!hayAnimaciones()) {
    avance_ = sentido > 0 ? 1 : 0;
    if (sentido < 0) return quitar();
    islas_->ponerAvance(avance_);
    return;
  }
  if (sentido_ == sentido || (sentido > 0 && avance_ >= 1)) return;
  sentido_ = sentido;
  animacion_ = reloj_.startPeriodic(Millis(kPaso), [this] {
    // Appearing adds 16/200 = 0.08 a step, reaching 1 on the 13th; leaving takes 0.16, reaching 0
    // from 1 on the 7th. The clamp absorbs the overshoot.
    avance_ = std::clamp(avance_ + sentido_ * kPaso / (sentido_ > 0 ? kEntrada : kSalida), 0.0, 1.0);
    if (islas_) islas_->ponerAvance(avance_);
    if (sentido_ > 0 && avance_ >= 1) {
      sentido_ = 0;
      animacion_.cancel();
    } else if (sentido_ < 0 && avance_ <= 0) {
      quitar();
    }
  });
}

void CapaDeIslas::reubicar() {
  if (!islas_) return;
  // Only a new place asks for a layout: the feed's own layout also moves
  // the scroll, and asking every time would never let it rest.
  Gdk::Rectangle donde;
  ubicar(islas_, donde);
  const auto ahora = islas_->get_allocation();
  int x = 0, y = 0;
  // An allocation's position is relative to a window that need not be the overlay's, so the
  // position is translated before comparing.
  if (islas_->get_realized()) islas_->translate_coordinates(capa_, 0, 0, x, y);
  if (donde.get_x() != x || donde.get_y() != y || donde.get_width() != ahora.get_width() ||
      donde.get_height() != ahora.get_height()) {
    capa_.queue_allocate();
  }
}

bool CapaDeIslas::ubicar(Gtk::Widget* hijo, Gdk::Rectangle& donde) {
  if (!islas_ || hijo != islas_) return false;
  int minimo = 0, natural = 0, altoMin = 0, alto = 0;
  islas_->get_preferred_width(minimo, natural);
  // The natural width is capped by the maximum but never goes below the minimum: natural 500,
  // minimum 200 and maximum 336 give 336; a maximum of 150 gives 200.
  const int ancho = std::max(minimo, std::min(natural, static_cast<int>(anchoMaximo())));
  islas_->get_preferred_height_for_width(ancho, altoMin, alto);
  const auto caja = fila_ ? cajaEn(*fila_, capa_) : std::nullopt;
  const auto visible = cajaEn(vista_, capa_);
  const auto lugar = caja && visible ? feed::ubicarIslas(propio_, *caja, ancho, alto, *visible) : std::nullopt;
  if (!lugar) {
    // Out of sight: nowhere on screen, and so no clicks.
    donde = Gdk::Rectangle(-ancho - 100, -alto - 100, ancho, alto);
    return true;
  }
  donde = Gdk::Rectangle(static_cast<int>(lugar->x), static_cast<int>(lugar->y), ancho, alto);
  if (lugar->arriba != islas_->arriba()) {
    // The other side: the islands are built again for it, after this layout.
    Glib::signal_idle().connect_once(vivo_.guard([this, id = id_, arriba = lugar->arriba] {
      // By this idle turn the islands may be gone, belong to another message or already be on this
      // side, as several layouts can each queue a rebuild.
      if (!islas_ || id != id_ || islas_->arriba() == arriba) return;
      // quitar resets the direction, so progress and direction are carried over: islands at 0.48
      // and rising continue from 0.48 on the other side.
      const double avance = avance_;
      const int sentido = sentido_;
      quitar();
      avance_ = avance;
      mostrar(arriba);
      if (sentido != 0) animar(sentido);
    }));
  }
  return true;
}

}  // namespace zavilo
