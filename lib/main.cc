// The entry of zavilo_app, called by the engine once the runner's view is
// ready: the start-up sequence runs on the main loop and mounts the root.

#include "app/presentation/arranque.h"
#include "engine/app_entry.h"
#include "engine/view.h"

extern "C" void zavilo_app_main(zavilo::engine::View* view, int, const char* const*) {
  zavilo::spawn(zavilo::arrancar(*view), "[arranque] ");
}
