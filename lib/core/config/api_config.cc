/*
 * Holds the base URL and the media headers in function-local statics and derives each address from
 * them at the time of the call. Nothing derived is cached, so a new base URL shows in the next
 * socket, media or chat link. Socket URLs are rebuilt from the parsed parts of the base, media
 * references are resolved against it, and chat links are plain concatenation.
 */
#include "core/config/api_config.h"

#include <glib.h>

#include <memory>

namespace zavilo {
namespace {

std::string withoutTrailingSlash(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

std::string& currentBaseUrl() {
  static std::string url = withoutTrailingSlash(ZAVILO_API_BASE_URL);
  return url;
}

// Starts as an empty map and not as null, so mediaHeaders can dereference it before a token was
// ever set.
std::shared_ptr<const ApiConfig::Headers>& currentMediaHeaders() {
  static std::shared_ptr<const ApiConfig::Headers> headers = std::make_shared<const ApiConfig::Headers>();
  return headers;
}

struct ParsedBase {
  std::string scheme;
  std::string host;
  int port = -1;  // -1 when the URL names none
};

// A base that GLib cannot parse gives an empty scheme and host with port -1, not an error.
ParsedBase parseBase() {
  ParsedBase parsed;
  GUri* uri = g_uri_parse(currentBaseUrl().c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri) return parsed;
  parsed.scheme = g_uri_get_scheme(uri) ? g_uri_get_scheme(uri) : "";
  parsed.host = g_uri_get_host(uri) ? g_uri_get_host(uri) : "";
  parsed.port = g_uri_get_port(uri);
  g_uri_unref(uri);
  return parsed;
}

int defaultPort(std::string_view scheme) { return scheme == "https" || scheme == "wss" ? 443 : 80; }

}  // namespace

const std::string& ApiConfig::baseUrl() { return currentBaseUrl(); }

void ApiConfig::useBaseUrlForTesting(std::string url) { currentBaseUrl() = withoutTrailingSlash(std::move(url)); }

std::string ApiConfig::wsUrl(std::string_view token) { return _ws({{"token", std::string(token)}}); }

std::string ApiConfig::wsPairingUrl(std::string_view pairingToken, std::string_view secret) {
  return _ws({{"pairing", std::string(pairingToken)}, {"secret", std::string(secret)}});
}

std::string ApiConfig::_ws(const QueryParameters& query) {
  ParsedBase base = parseBase();
  std::string scheme = base.scheme == "https" ? "wss" : "ws";
  std::string host = base.host;
  // An IPv6 literal needs its brackets back inside a URL.
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  std::string url = scheme + "://" + host;
  if (base.port > 0 && base.port != defaultPort(base.scheme)) url += ":" + std::to_string(base.port);
  url += "/ws";
  if (!query.empty()) url += "?" + encodeQuery(query);
  return url;
}

std::optional<std::string> ApiConfig::mediaUrl(std::optional<std::string_view> path) {
  if (!path || path->empty()) return std::nullopt;
  if (path->substr(0, 4) == "http") return std::string(*path);
  std::string reference(*path);
  // With the encoded flag GLib keeps percent escapes as they are, so an escaped slash in a
  // reference does not turn into a path separator.
  constexpr auto kFlags = static_cast<GUriFlags>(G_URI_FLAGS_ENCODED | G_URI_FLAGS_PARSE_RELAXED);
  GUri* base = g_uri_parse(currentBaseUrl().c_str(), kFlags, nullptr);
  if (!base) return std::nullopt;
  GUri* target = g_uri_parse_relative(base, reference.c_str(), kFlags, nullptr);
  std::optional<std::string> out;
  if (target) {
    auto same = [](const char* a, const char* b) { return a && b && g_ascii_strcasecmp(a, b) == 0; };
    // Scheme, host and port must all match the base after resolving. A missing host counts as a
    // mismatch, which is what rejects "data:" references; "/m/a.png" inherits all three from the
    // base and passes.
    if (same(g_uri_get_scheme(target), g_uri_get_scheme(base)) && same(g_uri_get_host(target), g_uri_get_host(base)) &&
        g_uri_get_port(target) == g_uri_get_port(base)) {
      gchar* text = g_uri_to_string(target);
      out = text;
      g_free(text);
    }
    g_uri_unref(target);
  }
  g_uri_unref(base);
  return out;
}

void ApiConfig::setMediaToken(std::optional<std::string_view> token) {
  auto headers = std::make_shared<Headers>();
  if (token && !token->empty()) (*headers)["Authorization"] = "Bearer " + std::string(*token);
  currentMediaHeaders() = std::move(headers);
}

ApiConfig::Headers ApiConfig::mediaHeaders() { return *currentMediaHeaders(); }

std::string ApiConfig::linkDeChat(std::string_view code) { return currentBaseUrl() + "/chat/" + encodeComponent(code); }

}  // namespace zavilo
