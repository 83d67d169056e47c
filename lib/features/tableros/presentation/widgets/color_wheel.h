#pragma once
// The colour wheel: a square disc where the angle is the hue and the
// distance from the centre the saturation, drawn at the colour's own value.
// A press or a drag picks the colour under the pointer; assistive
// technologies read it as "Ruleta de colores" with the "#RRGGBB" code as
// its value, and step the hue by 15 degrees.

#include <functional>

#include <cairomm/surface.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/gesturedrag.h>

#include "features/tableros/domain/rueda_de_color.h"

namespace zavilo {

class ColorWheel : public Gtk::DrawingArea {
 public:
  using AlCambiar = std::function<void(const Hsv&)>;

  ColorWheel(Hsv valor, AlCambiar alCambiar, int lado);

  // The colour shown (the value of the disc and the marker's place).
  void ponerValor(const Hsv& valor);
  const Hsv& valor() const { return valor_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void elegirEn(double x, double y);
  void girar(double grados);
  Cairo::RefPtr<Cairo::ImageSurface> disco(int lado);

  Hsv valor_;
  AlCambiar alCambiar_;
  Glib::RefPtr<Gtk::GestureDrag> arrastre_;
  Cairo::RefPtr<Cairo::ImageSurface> disco_;
  int ladoDelDisco_ = 0;
  double valorDelDisco_ = -1;
};

}  // namespace zavilo
