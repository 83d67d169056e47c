// The entry of zavilo_app, called by the engine once the runner's view is
// ready. Until the application's start-up sequence lands here, it mounts an
// empty root, so the window gets its first frame and appears.

#include "engine/app_entry.h"
#include "engine/view.h"

#include <gtkmm/box.h>

extern "C" void zavilo_app_main(zavilo::engine::View* view, int, const char* const*) {
  auto* root = Gtk::make_managed<Gtk::Box>();
  root->show();
  view->setRoot(*root);
}
