/*
 * Turns text into JSON values and reads them leniently. parse first repairs bad UTF-8 and lone
 * surrogate escapes, then hands the text to leer. The readers work in two layers: the key-level
 * ones look a member up with find and pass it to a value-level one, which answers nothing for the
 * wrong kind so that the caller's default applies. Readers that return references or pointers
 * point into the map they were given or at a shared empty value.
 */
#include "core/utils/json.h"

#include <cmath>

#include "core/utils/lector_de_json.h"
#include "core/utils/utf16.h"

namespace zavilo::json {
namespace {

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The UTF-16 unit of a "\uXXXX" escape starting at i, or -1.
int escapedUnit(std::string_view s, std::size_t i) {
  // The length check also covers an i past the end, so the caller may probe for a second escape
  // without checking first.
  if (i + 6 > s.size() || s[i] != '\\' || s[i + 1] != 'u') return -1;
  for (std::size_t k = i + 2; k < i + 6; ++k)
    if (!isHexDigit(s[k])) return -1;
  // Four hex digits are certain here, so stoi can neither throw nor overflow.
  return std::stoi(std::string(s.substr(i + 2, 4)), nullptr, 16);
}

bool isHigh(int unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
// The -1 of escapedUnit falls outside both ranges, so a missing escape counts as neither half.
bool isLow(int unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Replaces escapes of lone surrogates by "\ufffd". Backslashes that escape
// themselves are skipped so "\\ud800" (a literal backslash) stays as it is.
std::string repairSurrogateEscapes(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] != '\\') {
      out += s[i++];
      continue;
    }
    int unit = escapedUnit(s, i);
    if (unit < 0) {  // any other escape: copy it whole
      // A backslash that ends the text has no partner, so the count drops to 1.
      out.append(s.substr(i, std::min<std::size_t>(2, s.size() - i)));
      i += 2;
      continue;
    }
    if (isHigh(unit) && isLow(escapedUnit(s, i + 6))) {
      out.append(s.substr(i, 12));
      i += 12;
    } else if (isHigh(unit) || isLow(unit)) {
      // Only this escape is consumed, so a high half followed by another high half leaves the
      // second to be judged on its own. The replacement is also 6 characters, so the output never
      // outgrows its reservation.
      out += "\\ufffd";
      i += 6;
    } else {
      out.append(s.substr(i, 6));
      i += 6;
    }
  }
  return out;
}

bool mayHoldSurrogateEscape(std::string_view s) {
  for (std::size_t i = s.find("\\u"); i != std::string_view::npos; i = s.find("\\u", i + 2)) {
    if (i + 2 < s.size() && (s[i + 2] == 'd' || s[i + 2] == 'D')) return true;
  }
  return false;
}

}  // namespace

std::optional<Json> parse(std::string_view text) {
  // Raw invalid UTF-8 would make the parser refuse the whole text.
  std::string repaired;
  if (!utf16::isValid(text)) {
    repaired = utf16::sanearUtf16(text);
    // The view now points into repaired, which is why that string is declared outside this block.
    text = repaired;
  }
  if (!mayHoldSurrogateEscape(text)) return leer(text);
  return leer(repairSurrogateEscapes(text));
}

std::string dump(const Json& value) {
  // The -1 asks for no line breaks or indentation, and the false keeps non-ASCII characters as
  // they are instead of escaping them.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

const Json* find(const Json& map, std::string_view key) {
  if (!map.is_object()) return nullptr;
  // The members themselves, walked without the library's iterators: every
  // reader of every record comes through here, and most maps are short.
  for (const auto& [clave, valor] : map.get_ref<const Json::object_t&>()) {
    // The pointer refers to the member inside the map, so it lasts only while the map lives and is
    // not changed.
    if (clave == key) return &valor;
  }
  return nullptr;
}

std::optional<std::string> asString(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

std::optional<std::string> asText(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number() || value.is_boolean()) return dump(value);
  return std::nullopt;
}

std::optional<std::int64_t> asInteger(const Json& value) {
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_float()) {
    double d = value.get<double>();
    // The limit lies just under 2^63, about 9.223e18, because casting a larger real to int64 is
    // undefined. The cast drops the fraction: -2.7 gives -2.
    if (std::isfinite(d) && std::fabs(d) < 9.2e18) return static_cast<std::int64_t>(d);
  }
  return std::nullopt;
}

std::optional<double> asReal(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  double d = value.get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

bool isTrue(const Json& value) { return value.is_boolean() && value.get<bool>(); }

std::optional<std::string> optionalText(const Json& map, std::string_view key) {
  const Json* v = find(map, key);
  return v ? asText(*v) : std::nullopt;
}

std::string text(const Json& map, std::string_view key, std::string_view fallback) {
  auto v = optionalText(map, key);
  // An empty text under the key is a value and is kept; the fallback is for an absent or
  // unreadable one.
  return v ? std::move(*v) : std::string(fallback);
}

std::optional<std::int64_t> optionalInteger(const Json& map, std::string_view key) {
  const Json* v = find(map, key);
  return v ? asInteger(*v) : std::nullopt;
}

std::int64_t integer(const Json& map, std::string_view key, std::int64_t fallback) {
  return optionalInteger(map, key).value_or(fallback);
}

double real(const Json& map, std::string_view key, double fallback) {
  const Json* v = find(map, key);
  return v ? asReal(*v).value_or(fallback) : fallback;
}

bool flag(const Json& map, std::string_view key) {
  const Json* v = find(map, key);
  return v && isTrue(*v);
}

const Json& emptyMap() {
  // A static lives on after the call, so map can return a reference to it, and lookups can be
  // chained through missing keys.
  static const Json empty = Json::object();
  return empty;
}

const Json& emptyList() {
  static const Json empty = Json::array();
  return empty;
}

const Json& map(const Json& map, std::string_view key) {
  const Json* v = find(map, key);
  return v && v->is_object() ? *v : emptyMap();
}

const Json& list(const Json& map, std::string_view key) {
  const Json* v = find(map, key);
  return v && v->is_array() ? *v : emptyList();
}

std::vector<std::string> textList(const Json& map, std::string_view key) {
  std::vector<std::string> out;
  for (const Json& item : list(map, key))
    if (item.is_string()) out.push_back(item.get<std::string>());
  return out;
}

bool deepEqual(const Json& a, const Json& b) {
  if (a.is_number() && b.is_number()) {
    if (a.is_number_float() || b.is_number_float()) return a.get<double>() == b.get<double>();
    if (a.is_number_unsigned() == b.is_number_unsigned()) return a == b;
    // One signed, one unsigned: equal only when the signed one is not negative.
    const Json& s = a.is_number_unsigned() ? b : a;
    const Json& u = a.is_number_unsigned() ? a : b;
    // Without the sign check, -1 would convert to 2^64 - 1 and equal that unsigned number.
    return s.get<std::int64_t>() >= 0 &&
           static_cast<std::uint64_t>(s.get<std::int64_t>()) == u.get<std::uint64_t>();
  }
  if (a.type() != b.type()) return false;
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!deepEqual(a[i], b[i])) return false;
    return true;
  }
  if (a.is_object()) {
    // Keys are unique within a map, so equal sizes and a match in b for each key of a leave no
    // extra key in b.
    if (a.size() != b.size()) return false;
    for (auto it = a.begin(); it != a.end(); ++it) {
      const Json* other = find(b, it.key());
      if (!other || !deepEqual(it.value(), *other)) return false;
    }
    return true;
  }
  return a == b;
}

}  // namespace zavilo::json
