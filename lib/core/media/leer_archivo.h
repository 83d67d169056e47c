#pragma once
// A whole local file's bytes, read where it cannot hold the main loop: a
// picked photo can be tens of megabytes on a slow disk.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/runtime/task.h"

namespace zavilo {

// The file's bytes; none when it cannot be opened or read whole. Safe on any
// thread.
std::optional<std::vector<std::uint8_t>> leerArchivo(const std::filesystem::path& ruta);
// The same on the image worker.
Task<std::optional<std::vector<std::uint8_t>>> leerArchivoEnSegundoPlano(std::filesystem::path ruta);

}  // namespace zavilo
