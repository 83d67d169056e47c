#pragma once
// Widths GTK 3 has no property for: a child as wide as the space allows up
// to a most width, centred in whatever is left over; and a column exactly as
// wide as it is told.

#include <gtkmm/bin.h>
#include <gtkmm/box.h>

namespace zavilo {

// `espacio` narrowed to at most `anchoMaximo`, centred where it was.
Gtk::Allocation acotarAncho(const Gtk::Allocation& espacio, int anchoMaximo);

class AnchoLimitado : public Gtk::Bin {
 public:
  explicit AnchoLimitado(int anchoMaximo);

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimo, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int ancho, int& minimo, int& natural) const override;
  void get_preferred_height_vfunc(int& minimo, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& espacio) override;

 private:
  int anchoMaximo_;
};

// A vertical box whose width is the one it is given, whatever its content
// would ask: a pane sized by the person never widens to a long word.
class ColumnaDeAnchoFijo : public Gtk::Box {
 public:
  ColumnaDeAnchoFijo();
  // -1: as wide as its content asks, as any box.
  void ponerAncho(int ancho);

 protected:
  void get_preferred_width_vfunc(int& minimo, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int alto, int& minimo, int& natural) const override;

 private:
  int ancho_ = -1;
};

}  // namespace zavilo
