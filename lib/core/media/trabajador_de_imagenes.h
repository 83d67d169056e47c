#pragma once
// The one background thread that decodes and encodes images, so pixel work
// never runs on the main loop.

#include "core/runtime/background_worker.h"

namespace zavilo {

BackgroundWorker& trabajadorDeImagenes();

}  // namespace zavilo
