#pragma once
// The two buttons a bubble shows while the mouse is over it: "Reaccionar"
// beside the bubble (before it for own messages, after it for others; it
// keeps its place while hidden) and "Abrir opciones del mensaje" in the
// bubble's top-right corner. Both act on release with the pointer's screen
// position; without a reaction action the first one opens the options too.

#include <functional>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/overlay.h>

namespace zavilo {

class AccionesConMouse : public Gtk::EventBox {
 public:
  using Accion = std::function<void(double x, double y)>;

  // `burbuja` is managed and owned from here on.
  AccionesConMouse(Gtk::Widget& burbuja, bool propio, Accion opciones, Accion reaccion);

  bool encima() const { return encima_; }

 private:
  Gtk::Button& boton(const char* nombre, const char* icono, const char* ayuda, Accion accion);
  void ponerEncima(bool encima);

  Gtk::Box fila_{Gtk::ORIENTATION_HORIZONTAL, 2};
  Gtk::Overlay capa_;
  Gtk::Button* reaccionar_ = nullptr;
  Gtk::Button* opciones_ = nullptr;
  bool encima_ = false;
};

}  // namespace zavilo
