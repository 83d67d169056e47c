#pragma once
// File operations of the agent bridge, which shares its folders with another
// program: folders 0700 and files 0600, and no symbolic link is followed, so
// a link planted in the folders never sends a read or a write elsewhere.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zavilo::private_files {

// Creates `trusted` / `relative` with its missing parents below `trusted`,
// and makes every folder below `trusted`, new or not, 0700. Throws when it
// cannot, or when a folder below `trusted` is a symbolic link or not a folder.
void createFolders(const std::filesystem::path& trusted, const std::filesystem::path& relative);

// The whole file; none when it does not exist. Throws when it cannot be read
// or is a symbolic link.
std::optional<std::string> read(const std::filesystem::path& file);

// Appends and flushes, creating the file (0600) when missing. Throws.
void append(const std::filesystem::path& file, std::string_view text);

// Replaces the file whole through a temporary file and a rename. Throws.
void replace(const std::filesystem::path& file, std::string_view text);

// The regular files in `folder` whose names end in `suffix`. Throws.
std::vector<std::filesystem::path> listFiles(const std::filesystem::path& folder, std::string_view suffix);

}  // namespace zavilo::private_files
