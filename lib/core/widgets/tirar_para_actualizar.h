#pragma once
// Pull to refresh around a scroller or any content (GTK 3 has none): a press
// dragged down while the content is at its top, or the wheel or touchpad
// scrolled on past the top, brings a round indicator down over it; let go past the
// threshold, it refreshes, and the indicator spins until the refresh ends.
// A press that moves downwards at the top is the pull's, so the row under
// it gets no click; any other press goes on to the list untouched. Wheels
// let go when they stop (a touchpad's lift, or a pause on the clock).
// The arithmetic is `TironParaActualizar`'s.

#include <functional>
#include <memory>

#include <gtkmm/drawingarea.h>
#include <gtkmm/gesturedrag.h>
#include <gtkmm/overlay.h>

#include "core/runtime/clock.h"
#include "core/runtime/task.h"
#include "core/utils/tiron_para_actualizar.h"

namespace zavilo {

class TirarParaActualizar : public Gtk::Overlay {
 public:
  // A wheel that scrolled past the top and then rests this long lets go.
  static constexpr Millis kPausaDeRueda{250};

  struct Opciones {
    // The refresh; a pull let go while one runs does nothing.
    std::function<Task<>()> actualizar;
    // Whether the content shows its top, where a pull may start; none: a
    // Gtk::ScrolledWindow's own vertical scroll at its start, and any other
    // content always (a pager asks its current page).
    std::function<bool()> enLaCima;
    // Time for the wheel's pause; none: the main loop's.
    Clock* reloj = nullptr;
  };

  // Holds `contenido` (managed, not yet in a parent) as its child.
  TirarParaActualizar(Gtk::Widget& contenido, Opciones opciones);
  ~TirarParaActualizar() override;

  // From 0 to 1 while pulled; the indicator's state, for the screen reader
  // and tests.
  double progreso() const { return tiron_.progreso(); }
  bool actualizando() const { return actualizando_; }

 private:
  bool enLaCima() const;
  void alMoverPresion(double dx, double dy);
  void alSoltarPresion();
  bool alRueda(GdkEventScroll* evento);
  void soltar();
  void correr();
  void mostrar();
  bool dibujar(const Cairo::RefPtr<Cairo::Context>& cr);

  Gtk::Widget& contenido_;
  Opciones opciones_;
  Clock& reloj_;
  TironParaActualizar tiron_;
  Gtk::DrawingArea indicador_;
  Glib::RefPtr<Gtk::GestureDrag> arrastre_;
  Timer pausa_;
  bool posible_ = false;
  bool presionCerca_ = false;
  bool arrastrando_ = false;
  bool actualizando_ = false;
  double inicioDelTiron_ = 0;
  double giro_ = 0;
  guint tic_ = 0;
  std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
};

}  // namespace zavilo
