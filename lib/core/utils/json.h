#pragma once
// The JSON-like maps the server sends and the client keeps (chats, messages,
// tasks), and the tolerant readers every record is built with. Server data is
// never trusted to have the expected shape: a missing key or a value of
// another kind gives the default, and nothing here throws on such data.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace zavilo {

// Key order is kept: the send envelope and the bodies of requests are written
// in a fixed order.
using Json = nlohmann::ordered_json;

namespace json {

// Parses a text into a value, or nothing when it is not JSON. Lone UTF-16
// surrogate escapes ("\ud800" without its partner) are repaired to U+FFFD
// first, so one broken character never costs the whole frame.
std::optional<Json> parse(std::string_view text);

// Writes a value as compact JSON; invalid UTF-8 inside is replaced, never thrown.
std::string dump(const Json& value);

// The value under key, or nullptr when `map` is not a map or lacks the key.
const Json* find(const Json& map, std::string_view key);

// Value-level readers. Each answers nothing for a value of another kind.
std::optional<std::string> asString(const Json& value);      // texts only
std::optional<std::string> asText(const Json& value);        // texts, numbers, booleans as text
std::optional<std::int64_t> asInteger(const Json& value);    // integers; finite reals truncated
std::optional<double> asReal(const Json& value);             // any finite number
bool isTrue(const Json& value);                              // only the boolean true

// Key-level readers over a map, with the default for a missing key, null or
// another kind.
std::string text(const Json& map, std::string_view key, std::string_view fallback = {});
std::optional<std::string> optionalText(const Json& map, std::string_view key);
std::int64_t integer(const Json& map, std::string_view key, std::int64_t fallback = 0);
std::optional<std::int64_t> optionalInteger(const Json& map, std::string_view key);
double real(const Json& map, std::string_view key, double fallback = 0.0);
bool flag(const Json& map, std::string_view key);

// The map or list under key; a shared empty one when absent or of another kind.
const Json& map(const Json& map, std::string_view key);
const Json& list(const Json& map, std::string_view key);

// The texts of the list under key; elements that are not texts are skipped.
std::vector<std::string> textList(const Json& map, std::string_view key);

// Structural equality where 1 == 1.0 and maps compare regardless of key order.
bool deepEqual(const Json& a, const Json& b);

const Json& emptyMap();
const Json& emptyList();

}  // namespace json
}  // namespace zavilo
