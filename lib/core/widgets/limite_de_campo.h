#pragma once
// A text field that takes no more than a number of UTF-16 units, the unit
// the server counts texts in: what is typed or pasted past the limit is cut
// (never inside a character) and the rest of the text stays as it was.

#include <cstddef>

#include <gtkmm/textbuffer.h>

namespace zavilo {

void limitarEnUtf16(const Glib::RefPtr<Gtk::TextBuffer>& texto, std::size_t maximo);

}  // namespace zavilo
