#pragma once
// The one API base URL and everything derived from it: the realtime and
// pairing socket URLs, absolute media URLs, shareable chat links, and the
// headers that protected media downloads send.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/network/uri_encoding.h"

namespace zavilo {

class ApiConfig {
 public:
  using Headers = std::map<std::string, std::string>;

  // Scheme, host and optional port, without a trailing slash. Fixed when the
  // application is built.
  static const std::string& baseUrl();
  // Points everything at another server (tests use the fake server's port).
  static void useBaseUrlForTesting(std::string url);

  // The realtime socket of a device token: ws(s)://host[:port]/ws?token=...
  static std::string wsUrl(std::string_view token);
  // The pairing socket: ws(s)://host[:port]/ws?pairing=...&secret=...
  static std::string wsPairingUrl(std::string_view pairingToken, std::string_view secret);

  // An absolute URL for a media reference of the server: none for an absent
  // or empty value; a value starting with "http" unchanged; anything else
  // resolved against the base URL. A reference that would lead to another
  // host ("//elsewhere/x", "data:...") gives none.
  static std::optional<std::string> mediaUrl(std::optional<std::string_view> path);

  // Media downloads send "Authorization: Bearer <token>" while a token is
  // set; an absent or empty token leaves them without headers.
  static void setMediaToken(std::optional<std::string_view> token);
  // A snapshot: the headers are replaced whole, never edited in place.
  static Headers mediaHeaders();

  // The shareable link of a chat: base URL + "/chat/" + the encoded code.
  static std::string linkDeChat(std::string_view code);

 private:
  static std::string _ws(const QueryParameters& query);
};

}  // namespace zavilo
