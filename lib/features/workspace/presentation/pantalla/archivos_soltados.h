#pragma once
// Files dropped on the open chat take the attachment path: one message per
// file, each checked against the server's upload limit first; videos upload
// from their path, photos and other files are read off the main loop.

#include "core/runtime/task.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace zavilo {

class WorkspaceController;

namespace pantalla {

// Sends the files in order; a file that cannot be read is skipped. Stops
// when `vivo` expires (the screen went away).
Task<> enviarArchivosSoltados(WorkspaceController& controller, std::vector<std::filesystem::path> rutas,
                              std::weak_ptr<bool> vivo);

}  // namespace pantalla
}  // namespace zavilo
