/*
 * Reads single JSON values into optionals and holds the counting and lower-case helpers. The
 * readers that take a pointer accept null, so the result of json::find can be passed straight in.
 * Texts meant for display go through sanearUtf16, while plainString keeps them exactly as they
 * came. Lower-casing converts to UTF-16, lets ICU do the work and converts back when UTF-8 is
 * wanted.
 */
#include "features/workspace/domain/models/tolerant_reading.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include "core/utils/utf16.h"

namespace zavilo::reading {
namespace {


}  // namespace

std::optional<double> parseNumber(std::string_view text) {
  std::string_view t = trim(text);
  // std::from_chars does not accept a leading plus, so it is dropped first: "+12" reads as 12, and
  // a lone "+" ends up empty and gives nothing.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty()) return std::nullopt;
  double value = 0;
  auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
  // Comparing end refuses trailing text such as "12 kg". The finite test is needed because
  // std::from_chars also reads "inf" and "nan".
  if (error != std::errc() || end != t.data() + t.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<std::int64_t> roundToInteger(double value) {
  // The limit lies a little under 2^63 (about 9.22e18), so the rounding below cannot overflow. 2.5
  // becomes 3 and -2.5 becomes -3.
  if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) return std::nullopt;
  return static_cast<std::int64_t>(std::llround(value));
}

// The view points into the map's own string, so it must not be used after the map is changed or
// destroyed.
std::optional<std::string_view> stringAt(const Json& map, std::string_view key) {
  const Json* value = json::find(map, key);
  if (!value || !value->is_string()) return std::nullopt;
  return std::string_view(value->get_ref<const std::string&>());
}

std::optional<std::string> plainString(const Json* value) {
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

std::optional<std::string> displayString(const Json* value) {
  if (!value || !value->is_string()) return std::nullopt;
  return utf16::sanearUtf16(value->get_ref<const std::string&>());
}

std::optional<std::string> displayText(const Json* value) {
  if (!value) return std::nullopt;
  if (value->is_string()) return utf16::sanearUtf16(value->get_ref<const std::string&>());
  return json::asText(*value);
}

std::optional<std::int64_t> truncatedNumber(const Json* value) {
  return value ? json::asInteger(*value) : std::nullopt;
}

std::int64_t oneMore(std::int64_t count) {
  // Adding to the largest value would be signed overflow, which is undefined, so the count stays
  // put.
  return count < std::numeric_limits<std::int64_t>::max() ? count + 1 : count;
}

std::int64_t oneLess(std::int64_t count) {
  return count > std::numeric_limits<std::int64_t>::min() ? count - 1 : count;
}

std::u16string lowerCaseUtf16(std::string_view text) {
  std::u16string source = utf16::aUtf16(text);
  if (source.empty()) return source;
  // Lower case may grow the text (a dotted capital I becomes two units).
  std::u16string out(source.size() + 8, u'\0');
  // Eight spare units cover ordinary growth. If they do not, ICU reports the length it needs and
  // the second pass runs with a buffer of that size. When ICU fails otherwise, the source comes
  // back unchanged.
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    // The empty locale name selects the root rules, so the result does not depend on the user's
    // language, as it would for a Turkish I.
    int32_t length = u_strToLower(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                                  reinterpret_cast<const UChar*>(source.data()),
                                  static_cast<int32_t>(source.size()), "", &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.assign(static_cast<std::size_t>(length), u'\0');
      continue;
    }
    // A buffer filled to its last unit yields only a "not terminated" warning, which U_FAILURE
    // does not count.
    if (U_FAILURE(status)) break;
    out.resize(static_cast<std::size_t>(length));
    return out;
  }
  return source;
}

std::string lowerCase(std::string_view text) { return utf16::aUtf8(lowerCaseUtf16(text)); }

std::string lowerFirst(std::string_view text) {
  if (text.empty()) return {};
  int32_t offset = 0;
  UChar32 first = 0;
  // Moves offset past the first character and makes first negative on malformed UTF-8, in which
  // case the text is returned untouched.
  U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), offset, static_cast<int32_t>(text.size()), first);
  // Only the first UTF-16 unit changes: a character beyond the BMP stays.
  if (first < 0 || first > 0xFFFF) return std::string(text);
  UChar32 lower = u_tolower(first);
  if (lower == first) return std::string(text);
  std::string out;
  char buffer[4];
  int32_t written = 0;
  UBool error = false;
  U8_APPEND(reinterpret_cast<uint8_t*>(buffer), written, 4, lower, error);
  if (error) return std::string(text);
  out.append(buffer, static_cast<std::size_t>(written));
  // The rest is taken from offset, not from the written length, because the two cases of a letter
  // may differ in byte length.
  out.append(text.substr(static_cast<std::size_t>(offset)));
  return out;
}

}  // namespace zavilo::reading
