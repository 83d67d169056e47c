#pragma once
// The row a bubble stands in: the bubble on its side (own messages right,
// others left, a notice across the whole row) and never wider than the
// bubble width rule allows for the row's width, the retry button beside an
// own failed message, and the room around them inside the row, so that what
// paints the row (the band's tints) covers that room too. One widget for all
// of it: a box around a bin around the bubble cost every row of the feed two
// widgets to style, measure and map.

#include <gtkmm/container.h>

#include "features/workspace/presentation/widgets/alto_segun_ancho.h"

namespace zavilo {

class FilaDeBurbuja : public AltoSegunAncho<Gtk::Container> {
 public:
  ~FilaDeBurbuja() override;

  // Room around the bubble inside the row: `lados` on both sides, `arriba`
  // and `abajo`.
  void ponerHolgura(int lados, int arriba, int abajo);

 protected:
  enum class Lado { izquierda, derecha, todo };
  FilaDeBurbuja();

  // The bubble (managed, owned from here on) and where it stands.
  void ponerCuerpo(Gtk::Widget& cuerpo, Lado lado);
  // The button beside the bubble, at the row's end (managed, owned from here on).
  void ponerAlCostado(Gtk::Widget& boton);

  void anchos(int& minimo, int& natural) const override;
  int altoPara(int ancho) const override;
  void get_preferred_height_for_width_vfunc(int ancho, int& minimo, int& natural) const override;
  void get_preferred_height_vfunc(int& minimo, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& asignacion) override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void forall_vfunc(gboolean internos, GtkCallback callback, gpointer datos) override;
  void on_remove(Gtk::Widget* hijo) override;

 private:
  static constexpr int kAntesDelBoton = 4;
  // The width the bubble's side of the row leaves it, at a row width.
  int anchoDelLado(int anchoDeFila) const;
  int anchoDelBoton() const;
  int anchoDelCuerpo(int anchoDeFila) const;
  int altoDelBoton() const;

  Gtk::Widget* cuerpo_ = nullptr;
  Gtk::Widget* alCostado_ = nullptr;
  Lado lado_ = Lado::izquierda;
  int lados_ = 0, arriba_ = 0, abajo_ = 0;
  mutable int ultimoAncho_ = -1;  // the last width GTK asked a height for
};

}  // namespace zavilo
