/*
 * Reads the animation setting through a widget's screen; the const_cast picks the get_screen
 * overload whose result fits the screen form's parameter.
 */
#include "core/widgets/animaciones.h"

#include <gtkmm/settings.h>

namespace zavilo {

bool hayAnimaciones(const Gtk::Widget& widget) {
  return hayAnimaciones(const_cast<Gtk::Widget&>(widget).get_screen());
}

bool hayAnimaciones(const Glib::RefPtr<Gdk::Screen>& pantalla) {
  auto ajustes = pantalla ? Gtk::Settings::get_for_screen(pantalla) : Gtk::Settings::get_default();
  return ajustes && ajustes->property_gtk_enable_animations().get_value();
}

}  // namespace zavilo
