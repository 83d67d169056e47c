#include "core/network/uri_encoding.h"

#include <glib.h>

namespace zavilo {

std::string encodeComponent(std::string_view text) {
  std::string source(text);
  gchar* escaped = g_uri_escape_string(source.c_str(), "!~*'()", FALSE);
  std::string out(escaped);
  g_free(escaped);
  return out;
}

std::string encodePathSegment(std::string_view id) {
  if (id == ".") return "%2E";
  if (id == "..") return "%2E%2E";
  return encodeComponent(id);
}

std::string encodeQuery(const QueryParameters& parameters) {
  std::string out;
  for (const auto& [key, value] : parameters) {
    if (!out.empty()) out += '&';
    out += encodeComponent(key);
    out += '=';
    out += encodeComponent(value);
  }
  return out;
}

}  // namespace zavilo
