#pragma once
// A list built on demand without a scrolled window, for the many columns a
// board shows at once and the chat list: a scrolled window makes two
// scrollbars and their windows for every list, most never seen, and
// configures and restyles them each time the list's content changes size.
// Its layer scrolls by an adjustment of its own; it takes the wheel, the
// touchpad, a touch drag and the Page Up/Down, Home and End keys (with a
// card of it focused) itself, as a scrolled window does. Its overlay
// scrollbar is made the first time the list scrolls, or is hovered while its
// content is taller than it; it then shows while the list moves or is
// hovered and for a moment after.

#include <gtkmm/gesturedrag.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrollbar.h>

#include "core/runtime/clock.h"
#include "core/widgets/lista_bajo_demanda.h"

namespace zavilo {

class ListaLigera : public Gtk::Overlay, public FilasBajoDemanda {
 public:
  // How long the scrollbar stays after the last scroll or hover.
  static constexpr Millis kBarraVisible{1000};

  // `margen`: the pixels past each edge of the view whose rows are built too.
  explicit ListaLigera(Fabrica fabrica, double alturaEstimada = 60, Clock& reloj = Clock::system(),
                       double margen = 300);

  // Whether its content is taller than it.
  bool puedeDesplazarse() const;
  // The pixels a wheel notch moves it: what a scrolled window of its height
  // moves.
  double pasoDeRueda() const;
  // Its scrollbar once made, else nullptr.
  Gtk::Scrollbar* barra() const { return barra_; }

 protected:
  bool on_scroll_event(GdkEventScroll* evento) override;
  bool on_motion_notify_event(GdkEventMotion* evento) override;
  bool on_key_press_event(GdkEventKey* evento) override;

 private:
  // Moves the content by `delta` pixels within its ends; false at an end.
  bool mover(double delta);
  // Makes the scrollbar when first wanted, shows it, and hides it after
  // `kBarraVisible` without a scroll or a hover.
  void mostrarBarra();
  void empezarToque();
  void moverToque(double dx, double dy);

  Clock& reloj_;
  Gtk::Scrollbar* barra_ = nullptr;
  bool sobreLaBarra_ = false;
  Timer ocultar_;
  Glib::RefPtr<Gtk::GestureDrag> toque_;
  double inicioDelToque_ = 0;
};

}  // namespace zavilo
