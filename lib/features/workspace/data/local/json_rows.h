#pragma once
// The JSON text of stored rows, turned into maps and back. Parsing costs far
// more than SQLite's own work on a row, so big reads (the chat list at start)
// are parsed on a few short-lived threads.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/json.h"

namespace zavilo {

// The JSON text of each map, leaving out `omittedKey` (none when empty).
std::vector<std::string> encodeRows(std::span<const Json> maps, std::string_view omittedKey);

// The map of each text, in order. Throws std::runtime_error when a text is
// not a JSON map: a row that cannot be read fails the whole read.
std::vector<Json> decodeRows(const std::vector<std::string>& texts);
Json decodeRow(std::string_view text);

}  // namespace zavilo
