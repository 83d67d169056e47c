#pragma once
// The row a bubble stands in: the bubble on its side (own messages right,
// others left) and never wider than the bubble width rule allows for the
// row's width.

#include <gtkmm/bin.h>

#include "features/workspace/presentation/widgets/alto_segun_ancho.h"

namespace zavilo {

class FilaDeBurbuja : public AltoSegunAncho<Gtk::Bin> {
 public:
  // `alCostado`: the retry button beside the bubble takes room from the row.
  FilaDeBurbuja(bool propio, bool alCostado);

 protected:
  void anchos(int& minimo, int& natural) const override;
  int altoPara(int ancho) const override;
  void on_size_allocate(Gtk::Allocation& asignacion) override;
  void get_preferred_height_for_width_vfunc(int ancho, int& minimo, int& natural) const override;
  void get_preferred_height_vfunc(int& minimo, int& natural) const override;

 private:
  int anchoDelHijo(int anchoDeFila) const;

  bool propio_;
  bool alCostado_;
  mutable int ultimoAncho_ = -1;  // the last width GTK asked a height for
};

}  // namespace zavilo
