#pragma once
// The start-up of the application in its fixed order, and the desktop
// services that start once the first frame is on screen.

#include "core/runtime/task.h"

namespace zavilo {

namespace engine {
class View;
}

// The start-up's work that needs neither GTK nor the main thread, done on the
// engine's thread while GTK starts: the device token's look-up in the
// keyring, which the session's load takes.
void prepararArranque();

// Prepares every process-wide service in order, then mounts the root in
// `view`. Objects it makes live for the rest of the process.
Task<> arrancar(engine::View& view);

// The steps after the first frame, each guarded and logged on its own.
Task<> despuesDelPrimerCuadro();

}  // namespace zavilo
