/*
 * Reduces a URL to a scheme, host and port that can be compared with ==. Letter case is folded and
 * a missing port filled in, so different spellings of one origin match.
 */
#include "core/network/origin.h"

#include <glib.h>

#include "core/config/api_config.h"

namespace zavilo {

std::optional<Origin> Origin::of(GUri* uri) {
  // Accepting null lets ofText() pass on a failed parse; relative URLs give no value either.
  if (!uri || !g_uri_get_scheme(uri) || !g_uri_get_host(uri)) return std::nullopt;
  Origin origin;
  gchar* scheme = g_ascii_strdown(g_uri_get_scheme(uri), -1);
  gchar* host = g_ascii_strdown(g_uri_get_host(uri), -1);
  origin.scheme = scheme;
  origin.host = host;
  g_free(scheme);
  g_free(host);
  origin.port = g_uri_get_port(uri) > 0 ? g_uri_get_port(uri) : (origin.scheme == "https" ? 443 : 80);
  return origin;
}

std::optional<Origin> Origin::ofText(const std::string& url) {
  GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
  auto origin = of(uri);
  if (uri) g_uri_unref(uri);
  return origin;
}

std::optional<Origin> Origin::ofApi() { return ofText(ApiConfig::baseUrl()); }

}  // namespace zavilo
