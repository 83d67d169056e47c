#pragma once
// The divider that resizes a pane: 8 px wide with a 1 px line in its
// centre, dragged with the mouse, double-clicked, or stepped 16 px with the
// arrow keys once focused. It reports displacements and the release
// velocity; the pane's owner decides the widths.

#include <gtkmm/drawingarea.h>
#include <gtkmm/gesturedrag.h>
#include <gtkmm/gesturemultipress.h>
#include <gtkmm/gestureswipe.h>

#include <functional>
#include <string>

namespace zavilo {

class DivisorRedimensionable : public Gtk::DrawingArea {
 public:
  struct Opciones {
    std::string etiqueta;                             // the accessible name of the pane it resizes
    std::function<void(double dx)> alCambiar;         // positive to the right
    std::function<void(double velocidad)> alTerminar;  // px/s at release; 0 after a key
    std::function<void()> alDobleToque;               // optional
  };

  explicit DivisorRedimensionable(Opciones opciones);

  // The pane's width, read back as "<n> píxeles" (a slider's value, whose
  // increase and decrease actions step like the arrow keys).
  void ponerValor(double valor);
  double valor() const { return valor_; }
  static std::string textoDeValor(double valor);

  // What the arrow keys and the slider's steps do.
  void pasoADerecha();
  void pasoAIzquierda();

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_key_press_event(GdkEventKey* evento) override;
  void on_realize() override;

 private:
  void paso(double dx);

  Opciones opciones_;
  double valor_ = 0;
  double ultimoX_ = 0;
  double velocidad_ = 0;
  Glib::RefPtr<Gtk::GestureDrag> arrastre_;
  Glib::RefPtr<Gtk::GestureSwipe> barrido_;
  Glib::RefPtr<Gtk::GestureMultiPress> toques_;
};

}  // namespace zavilo
