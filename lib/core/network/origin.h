#pragma once
// Scheme, host and effective port of a URL: what "the API's own origin"
// compares before a bearer header is attached to a request.

#include <optional>
#include <string>

typedef struct _GUri GUri;

namespace zavilo {

struct Origin {
  std::string scheme;  // lower case
  std::string host;    // lower case
  int port = 0;        // the scheme's default when the URL names none

  static std::optional<Origin> of(GUri* uri);
  static std::optional<Origin> ofText(const std::string& url);
  // The origin of the API base URL (ApiConfig).
  static std::optional<Origin> ofApi();

  bool operator==(const Origin&) const = default;
};

}  // namespace zavilo
