#pragma once
// Fields limited in the unit their forms count: UTF-16 code units. What is
// typed or pasted past the limit is cut on a character boundary, so a field
// that looks full still holds a text its form accepts.

#include <cstddef>

#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/textview.h>

namespace zavilo {

void limitarEnUtf16(Gtk::Entry& campo, std::size_t maximo);
void limitarEnUtf16(Gtk::TextView& campo, std::size_t maximo);

// A counter "<used>/<maximo>" that follows `campo`, in UTF-16 units.
Gtk::Label& contadorUtf16(Gtk::Entry& campo, std::size_t maximo);

}  // namespace zavilo
