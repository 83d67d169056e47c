#pragma once
// Holds one child as wide as the space allows up to a most width, centred in
// whatever is left over (GTK 3 has no max-width of its own).

#include <gtkmm/bin.h>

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

}  // namespace zavilo
