/*
 * Copies text in one pass and swaps the values of listed query parameters for asterisks, keeping
 * the names and everything around them.
 */
#include "core/network/log_redaction.h"

#include <array>

namespace zavilo {
namespace {

constexpr std::array<std::string_view, 2> kSecretKeys = {"token=", "secret="};

// A value ends where the query parameter or the URL ends.
bool endsValue(char c) { return c == '&' || c == '#' || c == ' ' || c == '"' || c == '\'' || c == '\n'; }

// Requires a separator in front, so a longer name that merely ends in "token=" does not match.
bool startsParameter(std::string_view text, std::size_t at) {
  return at > 0 && (text[at - 1] == '?' || text[at - 1] == '&');
}

}  // namespace

std::string redactSecrets(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    bool redacted = false;
    for (std::string_view key : kSecretKeys) {
      if (text.compare(i, key.size(), key) == 0 && startsParameter(text, i)) {
        out.append(key).append("***");
        // Stops on the terminator, which the outer loop then copies: "?token=ab&v=1" becomes
        // "?token=***&v=1".
        i += key.size();
        while (i < text.size() && !endsValue(text[i])) ++i;
        redacted = true;
        break;
      }
    }
    if (!redacted) out += text[i++];
  }
  return out;
}

}  // namespace zavilo
