#pragma once
// The licences of what ships with the application besides its own code (the
// sticker art's CC-BY attribution), as the licence registry holds them: each
// package's name and its paragraphs, whose web addresses open in the browser.
// A page of the root navigator, opened from the settings' version footer.

#include <gtkmm/box.h>

namespace zavilo {

class PaginaDeLicencias : public Gtk::Box {
 public:
  PaginaDeLicencias();
};

}  // namespace zavilo
