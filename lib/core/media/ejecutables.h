#pragma once
// Files received from others are never launched when they are programs
// (ELF, scripts, .desktop entries, AppImages, Windows programs): they can
// only be saved. This tells them apart by name, content and guessed type.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace zavilo {

// Whether a file of that name starting with those bytes would run as a
// program (the first few kilobytes are enough).
bool pareceEjecutable(std::string_view nombre, std::span<const std::uint8_t> inicio);

// The same for a file on disk; a file that cannot be read counts as one.
bool archivoEjecutable(const std::filesystem::path& ruta);

}  // namespace zavilo
