#pragma once
// The size questions GTK asks of a height-for-width widget, answered from
// two: its widths, and its height at a given width.

#include <gtkmm/widget.h>

namespace zavilo {

template <typename Base>
class AltoSegunAncho : public Base {
 protected:
  virtual void anchos(int& minimo, int& natural) const = 0;
  virtual int altoPara(int ancho) const = 0;

  Gtk::SizeRequestMode get_request_mode_vfunc() const override { return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH; }
  void get_preferred_width_vfunc(int& minimo, int& natural) const override { anchos(minimo, natural); }
  void get_preferred_width_for_height_vfunc(int, int& minimo, int& natural) const override {
    anchos(minimo, natural);
  }
  void get_preferred_height_for_width_vfunc(int ancho, int& minimo, int& natural) const override {
    minimo = natural = altoPara(ancho);
  }
  void get_preferred_height_vfunc(int& minimo, int& natural) const override {
    int anchoMinimo = 0, anchoNatural = 0;
    anchos(anchoMinimo, anchoNatural);
    minimo = natural = altoPara(anchoNatural);
  }
};

}  // namespace zavilo
