#include "core/widgets/ambito_de_foco.h"

namespace zavilo {

void ambitoDeFoco(Gtk::Container& contenedor) {
  contenedor.set_can_focus(true);
  contenedor.signal_focus().connect(
      [&contenedor](Gtk::DirectionType direccion) {
        // The inner round below: the container's own handling, its children.
        if (!contenedor.get_can_focus()) return false;
        contenedor.set_can_focus(false);
        const bool movido = contenedor.child_focus(direccion);
        contenedor.set_can_focus(true);
        // Past its last control the focus goes on out; GTK's own handling
        // would stop on the scope itself.
        if (!movido) g_signal_stop_emission_by_name(contenedor.gobj(), "focus");
        return movido;
      },
      false);
}

}  // namespace zavilo
