#pragma once
// How widgets built on the fly end: a container emptied for a rebuild, and a
// gesture made for a managed widget that nothing else owns.

#include <glibmm/refptr.h>
#include <gtkmm/container.h>
#include <gtkmm/eventcontroller.h>

namespace zavilo {

// Takes every child out of `caja` and deletes it once the current event is
// over, so a child whose own click asked for the rebuild is not deleted
// inside that click.
void vaciar(Gtk::Container& caja);

// Keeps `gesto` for as long as `widget` lives; a widget can keep several.
void mantenerConElWidget(Gtk::Widget& widget, Glib::RefPtr<Gtk::EventController> gesto);

}  // namespace zavilo
