/*
 * Turns loosely typed JSON values into text, integers and typed reads of one map. The key readers
 * of StrictMapReader go through `present`, so absent and null look alike to them, and a value of
 * the wrong kind sets a flag that no later read clears. A caller can therefore read several keys
 * in a row and check `ok` once at the end.
 */
#include "features/workspace/domain/models/strict_map_reader.h"

#include <cmath>
#include <limits>

namespace zavilo {

std::string textForm(const Json& value) {
  if (value.is_null()) return "null";
  if (auto text = json::asText(value)) return *text;
  return json::dump(value);
}

std::string textFormOf(const Json& map, std::string_view key, std::string_view fallback) {
  const Json* value = json::find(map, key);
  return value && !value->is_null() ? textForm(*value) : std::string(fallback);
}

std::optional<std::int64_t> integerPart(const Json& value) {
  if (value.is_number_integer()) {
    // A value above the signed maximum would not survive the cast below, so 9223372036854775808
    // becomes 9223372036854775807.
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return std::numeric_limits<std::int64_t>::max();
    return value.get<std::int64_t>();
  }
  if (!value.is_number_float()) return std::nullopt;
  // Drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2. NaN has to be caught before the
  // range checks, because it fails both and would reach the cast.
  double d = std::trunc(value.get<double>());
  if (std::isnan(d)) return std::nullopt;
  // Dates and counts this far out are nonsense anyway; saturating keeps the
  // conversion defined instead of overflowing.
  if (d >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
  if (d <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(d);
}

// Reads through the reference kept by the constructor, so the map must outlive the reader.
const Json* StrictMapReader::present(std::string_view key) const {
  const Json* value = json::find(map_, key);
  return value && !value->is_null() ? value : nullptr;
}

std::optional<std::string> StrictMapReader::text(std::string_view key) {
  const Json* value = present(key);
  if (!value) return std::nullopt;
  if (!value->is_string()) {
    failed_ = true;
    return std::nullopt;
  }
  return value->get<std::string>();
}

std::optional<std::int64_t> StrictMapReader::integer(std::string_view key) {
  const Json* value = present(key);
  if (!value) return std::nullopt;
  if (!value->is_number()) {
    failed_ = true;
    return std::nullopt;
  }
  // A fraction is no failure here: 3.7 reads as 3 and `ok` stays true.
  return integerPart(*value);
}

std::optional<double> StrictMapReader::real(std::string_view key) {
  const Json* value = present(key);
  if (!value) return std::nullopt;
  if (!value->is_number()) {
    failed_ = true;
    return std::nullopt;
  }
  return json::asReal(*value);
}

std::optional<bool> StrictMapReader::boolean(std::string_view key) {
  const Json* value = present(key);
  if (!value) return std::nullopt;
  if (!value->is_boolean()) {
    failed_ = true;
    return std::nullopt;
  }
  return value->get<bool>();
}

const Json* StrictMapReader::list(std::string_view key) {
  const Json* value = present(key);
  if (value && !value->is_array()) {
    failed_ = true;
    return nullptr;
  }
  return value;
}

const Json* StrictMapReader::map(std::string_view key) {
  const Json* value = present(key);
  if (value && !value->is_object()) {
    failed_ = true;
    return nullptr;
  }
  return value;
}

}  // namespace zavilo
