#pragma once
// A row's reorder handle: dragged with the pointer, it moves its row by as
// many rows as it went; focused, the arrow keys (Alt+Up and Alt+Down too)
// move it one row at a time. Read as a slider of the row's place in the list.

#include <cstddef>
#include <functional>
#include <string>

#include <gtkmm/eventbox.h>
#include <gtkmm/gesturedrag.h>

namespace zavilo {

class AsaDeOrden : public Gtk::EventBox {
 public:
  // `mover` gets the rows to move, negative upwards. A drag's rows are
  // measured on `fila`'s height plus `espacio` between rows.
  AsaDeOrden(const std::string& etiqueta, std::size_t indice, std::size_t total, const Gtk::Widget& fila,
             int espacio, std::function<void(int pasos)> mover);

 protected:
  bool on_key_press_event(GdkEventKey* evento) override;

 private:
  std::function<void(int)> mover_;
  Glib::RefPtr<Gtk::GestureDrag> arrastre_;
};

}  // namespace zavilo
