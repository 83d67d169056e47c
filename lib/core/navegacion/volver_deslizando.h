#pragma once
// The swipe that goes back a page in the phone layout: the page follows the
// finger to the right over the page beneath; released past half its width
// (or flung right) it leaves and the back action runs, else it springs back.
// While messages are selected the same swipe clears the selection instead.

#include <functional>
#include <optional>

#include <gtkmm/gesturedrag.h>
#include <gtkmm/overlay.h>

#include "core/runtime/clock.h"
#include "core/utils/gesto_de_volver.h"

namespace zavilo {

class VolverDeslizando : public Gtk::Overlay {
 public:
  struct Opciones {
    std::function<bool()> puedeVolver;                 // may the user swipe back now
    std::function<void()> atras;                       // run when a swipe completes
    std::function<Gtk::Widget&()> debajo;              // the page beneath, optional
    std::function<void()> alEmpezar;                   // run at the start of every back swipe
    std::function<std::function<void()>()> seleccion;  // clears the selection, when one is active
  };

  VolverDeslizando(Gtk::Widget& child, Opciones opciones, Clock& reloj = Clock::system());

  // The drag's steps, as the gesture reports them (dx in pixels, velocity
  // in pixels per second).
  void empezar();
  void mover(double dx);
  void soltar(double velocidadX);
  void cancelar();

  double progreso() const { return progreso_; }
  bool arrastrando() const { return arrastrando_; }
  bool completando() const { return completando_; }

 private:
  void terminar(bool completar);
  void dibujar();
  double ancho() const;

  Gtk::Widget& pagina_;
  Opciones opciones_;
  Clock& reloj_;
  Glib::RefPtr<Gtk::GestureDrag> arrastre_;
  Gtk::Widget* debajo_ = nullptr;
  double progreso_ = 0;
  double ultimoX_ = 0;
  double velocidad_ = 0;
  gint64 ultimoMomento_ = 0;
  bool arrastrando_ = false;
  bool completando_ = false;
  bool gestoActivo_ = false;
  bool posible_ = false;  // pressed, not yet past the threshold
  std::optional<std::function<void()>> accionDeSeleccion_;
  double recorrido_ = 0;
  Timer animacion_;
};

}  // namespace zavilo
