#pragma once
// The layer of the message islands over the feed: the islands of the one
// selected message stand beside its row (above it when they fit, else below
// it, else over its visible top), stay inside the visible feed while it
// scrolls, appear in 200 ms and leave in 100 ms on the clock, at once when
// the desktop asks for no animations. Leaving islands take no clicks.

#include <functional>
#include <string>

#include <gtkmm/overlay.h>

#include "core/runtime/alive.h"
#include "core/runtime/clock.h"
#include "features/workspace/presentation/widgets/islas_del_mensaje.h"

namespace zavilo {

class CapaDeIslas {
 public:
  // Builds the islands of the row for one side (above or below).
  using Constructor = std::function<IslasDelMensaje*(bool arriba)>;

  // `capa` is the overlay they float in, `vista` the feed's visible area.
  CapaDeIslas(Gtk::Overlay& capa, Gtk::Widget& vista, Clock& reloj);
  ~CapaDeIslas();

  // The row that wants islands now (nullptr: none), with its message's id;
  // other islands leave and these appear.
  void sincronizar(Gtk::Widget* fila, const std::string& id, bool propio, Constructor construir);
  // The row is going away: its islands go at once.
  void olvidar(Gtk::Widget* fila);
  // The feed scrolled or changed size.
  void reubicar();

  IslasDelMensaje* islas() const { return islas_; }
  // The appearance animation's value, 0..1.
  double avance() const { return avance_; }

 private:
  bool ubicar(Gtk::Widget* hijo, Gdk::Rectangle& donde);
  void mostrar(bool arriba);
  void animar(int sentido);
  void quitar();
  double anchoMaximo() const;

  Gtk::Overlay& capa_;
  Gtk::Widget& vista_;
  Clock& reloj_;
  Gtk::Widget* fila_ = nullptr;
  std::string id_;
  bool propio_ = false;
  Constructor construir_;
  IslasDelMensaje* islas_ = nullptr;
  double avance_ = 0;
  int sentido_ = 0;  // +1 appearing, -1 leaving, 0 still
  Timer animacion_;
  sigc::connection posicion_;
  Alive vivo_;
};

}  // namespace zavilo
