#pragma once
// Small value readers shared by the message and chat records: numbers that
// may arrive as text, rounding that never overflows, and the letter-case
// rules the records compare with. None of them throws.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/utils/json.h"

namespace zavilo::reading {

// A finite number written as text, with blanks around it allowed ("12",
// " 4.5 ", "-3e2"); nothing for anything else, infinities included.
std::optional<double> parseNumber(std::string_view text);

// The nearest integer, halves away from zero; nothing when the value is not
// finite or does not fit.
std::optional<std::int64_t> roundToInteger(double value);

// A view of the text under key; nothing when absent or of another kind.
std::optional<std::string_view> stringAt(const Json& map, std::string_view key);

// The value when it is a text (ids, paths); nothing for other kinds.
std::optional<std::string> plainString(const Json* value);

// The text of a value that is a text, sanitised for display; nothing for
// other kinds.
std::optional<std::string> displayString(const Json* value);

// The text form of a value (texts, numbers, booleans), sanitised for display;
// nothing for other kinds.
std::optional<std::string> displayText(const Json* value);

// The value as an integer when it is a number (reals truncated).
std::optional<std::int64_t> truncatedNumber(const Json* value);

// A server count moved by one, staying at the end of the 64-bit range when a
// nonsense count already sits there.
std::int64_t oneMore(std::int64_t count);
std::int64_t oneLess(std::int64_t count);

// Unicode lower case (root locale).
std::string lowerCase(std::string_view text);

// Unicode lower case as UTF-16, for orders that compare code unit by code unit.
std::u16string lowerCaseUtf16(std::string_view text);

// The text with its first character in lower case.
std::string lowerFirst(std::string_view text);

}  // namespace zavilo::reading
