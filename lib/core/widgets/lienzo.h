#pragma once
// A surface that only draws. It owns no window of its own, so a press on it
// goes to whatever holds it: the avatar in a chat row opens the chat like the
// rest of the row, a picture inside a button presses the button. (A drawing
// area with its own window takes the press and, asking for none, hands it to
// the toplevel instead.) Surfaces that take the pointer themselves stay
// plain drawing areas.

#include <gtkmm/drawingarea.h>

namespace zavilo {

class Lienzo : public Gtk::DrawingArea {
 public:
  Lienzo();
};

}  // namespace zavilo
