#pragma once
// GTK for the screen benchmarks: started once, on the display the run has.

#include <gtk/gtk.h>
#include <gtkmm/main.h>

namespace zavilo::bench {

// False when there is no display to start GTK on.
inline bool hayGtk() {
  static const bool listo = [] {
    if (!gtk_init_check(nullptr, nullptr)) return false;
    Gtk::Main::init_gtkmm_internals();
    return true;
  }();
  return listo;
}

}  // namespace zavilo::bench
