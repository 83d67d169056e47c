#pragma once
// Whole local files read on a background thread of their own, so a large
// file, a slow disk or a pipe never holds the main loop.

#include <cstdint>
#include <string>
#include <vector>

#include "core/runtime/task.h"

namespace zavilo {

// The file's bytes, read to its end on the calling thread (a worker's).
// Throws std::system_error when the file cannot be opened or read (gone, a
// folder, no rights).
std::vector<std::uint8_t> leerArchivo(const std::string& path);
// The same off the main loop; the task finishes on the main loop.
Task<std::vector<std::uint8_t>> leerArchivoEnSegundoPlano(std::string path);

}  // namespace zavilo
