#pragma once
// The actions that assistive technologies can ask of a hand-made control
// (its AtkAction): a slider's steps, a clickable zone's click. The actions
// are kept on the control; the accessible types made here offer them.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glib-object.h>
#include <gtkmm/widget.h>

namespace zavilo {

// A step assistive technologies can ask of a control, such as "increase" or
// "click"; what it leads to is asked again on each read.
struct AccionAccesible {
  std::string nombre;       // the action's name, as tools look it up
  std::string nombreLocal;  // as read to the person
  std::function<std::string()> descripcion;
  std::function<void()> hacer;
};

// Keeps `acciones` on `control` for its accessible to offer, until the
// control is destroyed.
void ponerAccionesAccesibles(Gtk::Widget& control, std::vector<AccionAccesible> acciones);

// The accessible type named `nombre` (registered on first use): derived from
// what GTK gives a container or a plain widget, offering the control's
// actions when `conAcciones`, and the `otras` interfaces.
GType tipoAccesible(const std::string& nombre, bool contenedor, bool conAcciones,
                    const std::vector<std::pair<GType, GInterfaceInitFunc>>& otras = {});

}  // namespace zavilo
