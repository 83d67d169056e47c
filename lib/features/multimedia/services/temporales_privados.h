#pragma once
// The private folder of short-lived files (captures, camera photos, window
// scripts): 0700, each file 0600, written to a temporary name and renamed.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace zavilo {

// "<user cache>/zavilo/temporales", made 0700.
std::filesystem::path carpetaTemporalPrivada();

// Makes `carpeta` with its parents and leaves it 0700. Throws std::runtime_error.
void crearCarpetaPrivada(const std::filesystem::path& carpeta);

// Writes `bytes` as `ruta` readable by the owner only (0600), through a
// temporary name and a rename. Throws std::runtime_error.
void escribirPrivado(const std::filesystem::path& ruta, const std::vector<std::uint8_t>& bytes);

}  // namespace zavilo
