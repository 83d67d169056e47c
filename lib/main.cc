// The entries of zavilo_app: its preparation, which the engine runs on the
// thread that opened the library while GTK starts, and its entry, called once
// the runner's view is ready: the start-up sequence runs on the main loop and
// mounts the root.

#include "app/presentation/arranque.h"
#include "engine/app_entry.h"
#include "engine/view.h"

extern "C" void zavilo_app_prepare() { zavilo::prepararArranque(); }

extern "C" void zavilo_app_main(zavilo::engine::View* view, int, const char* const*) {
  zavilo::spawn(zavilo::arrancar(*view), "[arranque] ");
}
