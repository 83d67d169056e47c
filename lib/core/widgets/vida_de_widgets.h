#pragma once
// How widgets built on the fly end: a container emptied for a rebuild, a
// gesture made for a managed widget that nothing else owns, and a token that
// tells a flow whether the widget it started from is still there.

#include <glibmm/refptr.h>
#include <gtkmm/widget.h>

#include "core/runtime/alive.h"
#include <gtkmm/container.h>
#include <gtkmm/eventcontroller.h>

namespace zavilo {

// Takes every child out of `caja` and deletes it once the current event is
// over, so a child whose own click asked for the rebuild is not deleted
// inside that click.
void vaciar(Gtk::Container& caja);

// Keeps `gesto` for as long as `widget` lives; a widget can keep several.
void mantenerConElWidget(Gtk::Widget& widget, Glib::RefPtr<Gtk::EventController> gesto);

// False once `widget` is destroyed: a flow that awaited a dialog asks it
// before it touches the widget again.
AliveToken vidaDelWidget(Gtk::Widget& widget);

}  // namespace zavilo
