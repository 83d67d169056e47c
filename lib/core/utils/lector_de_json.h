#pragma once
// Reads JSON text into a `Json` value as the library's own parser does (the
// same values, key order and errors; a repeated key keeps its first place
// and takes the last value), but builds each map once its members are all
// read. The library's parser grows a map member by member, and a map's
// members cannot be moved (their keys are constant), so every growth copied
// all the members before; parsing a realtime frame spent a quarter of its
// work on those copies.

#include <optional>
#include <string_view>

#include "core/utils/json.h"

namespace zavilo::json {

// The value of `text`, or nothing when it is not JSON (nothing may follow
// the value but white space).
std::optional<Json> leer(std::string_view text);

}  // namespace zavilo::json
