/*
 * Relays a GTK window's close and focus signals to registered listeners, in the order they were
 * added.
 */
#include "core/desktop/gtk_desktop_window.h"

#include <gtkmm/application.h>

namespace zavilo {

GtkDesktopWindow::GtkDesktopWindow(Gtk::Window& window) : window_(window) {
  window_.signal_delete_event().connect(
      [this](GdkEventAny*) {
        if (!preventClose_) return false;
        for (auto& listener : closeListeners_) listener();
        // True stops GTK's default handling, which would otherwise close the window; the listeners
        // decide what happens.
        return true;
      },
      false);
  window_.signal_focus_in_event().connect(
      [this](GdkEventFocus*) {
        for (auto& listener : focusListeners_) listener();
        return false;
      },
      false);
}

void GtkDesktopWindow::destroy() {
  window_.hide();
  if (auto application = window_.get_application()) application->remove_window(window_);
}

}  // namespace zavilo
