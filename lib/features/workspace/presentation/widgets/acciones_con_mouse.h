#pragma once
// The two buttons a bubble shows while the mouse is over it: "Reaccionar"
// beside the bubble (before it for own messages, after it for others; its
// place is kept while hidden) and "Abrir opciones del mensaje" in the
// bubble's top-right corner. Both act with the pointer's screen position;
// without a reaction action the first one opens the options too. The
// buttons are built the first time the mouse comes over the bubble, so a
// long feed pays nothing for them while scrolling. The row that holds the
// bubble tells it when the pointer comes and goes. An event box rather
// than an overlay: every row has one, and until the mouse comes it only
// passes the bubble's size through; its input window can take the bubble's
// own presses (a right click anywhere on it) in place of another box.

#include <functional>

#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>

namespace zavilo {

class AccionesConMouse : public Gtk::EventBox {
 public:
  using Accion = std::function<void(double x, double y)>;

  // `burbuja` is managed and owned from here on.
  AccionesConMouse(Gtk::Widget& burbuja, bool propio, Accion opciones, Accion reaccion);
  ~AccionesConMouse() override;

  bool encima() const { return encima_; }
  void ponerEncima(bool encima);

 protected:
  void on_size_allocate(Gtk::Allocation& asignacion) override;
  void forall_vfunc(gboolean internos, GtkCallback callback, gpointer datos) override;
  void on_remove(Gtk::Widget* hijo) override;

 private:
  Gtk::Button& boton(const char* nombre, const char* icono, const char* ayuda, Accion accion);
  void construirBotones();

  bool propio_;
  Accion opcionesAccion_, reaccionAccion_;
  Gtk::Button* reaccionar_ = nullptr;
  Gtk::Button* opciones_ = nullptr;
  bool encima_ = false;
};

}  // namespace zavilo
