#pragma once
// How assistive technologies reach a control that acts on a click but is no
// button (a chat row, a card, a zone inside a bubble): it reads as a button
// whose "click" action does what the click does.

#include <functional>
#include <string>

#include <glibmm/extraclassinit.h>
#include <gtkmm/eventbox.h>

namespace zavilo {

// First base of a control's class (before its GTK class, and with a type of
// its own: a `Glib::ObjectBase` name in the constructor), so that its
// controls can offer actions; `comoBoton` makes one a button.
class ConAccesibleDeBoton : public Glib::ExtraClassInit {
 protected:
  ConAccesibleDeBoton();
};

// The event box that a clickable zone is made of.
class ZonaActivable : public ConAccesibleDeBoton, public Gtk::EventBox {
 public:
  ZonaActivable();
};

// Names the button `nombre` and gives it the "click" action running
// `accion`. Its class must derive from `ConAccesibleDeBoton`.
void comoBoton(Gtk::Widget& control, const std::string& nombre, std::function<void()> accion);

}  // namespace zavilo
