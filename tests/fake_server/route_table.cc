/*
 * Builds the answers that handlers return and finds the route for a request. Patterns and request
 * paths are cut by the same splitPath and compared piece by piece; decoding comes after the cut,
 * which keeps an encoded "/" within its piece.
 */
#include "fake_server/route_table.h"

#include <glib.h>

namespace zavilo::fake {

FakeResponse FakeResponse::ok(Json body) {
  FakeResponse response;
  response.body = std::move(body);
  return response;
}

FakeResponse FakeResponse::error(int status, std::string message) {
  FakeResponse response;
  response.status = status;
  response.body = Json{{"error", std::move(message)}};
  return response;
}

FakeResponse FakeResponse::redirect(std::string location, int status) {
  FakeResponse response;
  response.status = status;
  response.body = nullptr;
  response.headers["Location"] = std::move(location);
  return response;
}

std::string decodeSegment(const std::string& segment) {
  gchar* decoded = g_uri_unescape_string(segment.c_str(), nullptr);
  // GLib gives null for a malformed escape, and the segment is then used as it came.
  std::string out = decoded ? decoded : segment;
  g_free(decoded);
  return out;
}

std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // "/api//chats/" gives "api" and "chats". At the last piece `end` is the path's size, so `start`
  // passes it and the loop ends.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) pieces.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

void RouteTable::add(std::string method, std::string pattern, Access access, RouteHandler handler) {
  routes_.push_back({std::move(method), splitPath(pattern), access, std::move(handler)});
}

std::optional<RouteTable::Match> RouteTable::find(const std::string& method, const std::string& path) const {
  const std::vector<std::string> pieces = splitPath(path);
  // Newest first, so a later "{id}" also hides an earlier literal segment in the same place.
  for (auto route = routes_.rbegin(); route != routes_.rend(); ++route) {
    if (route->method != method || route->segments.size() != pieces.size()) continue;
    Match match{&*route, {}};
    bool fits = true;
    for (std::size_t i = 0; i < pieces.size() && fits; ++i) {
      const std::string& expected = route->segments[i];
      if (expected.size() > 2 && expected.front() == '{' && expected.back() == '}') {
        match.params[expected.substr(1, expected.size() - 2)] = decodeSegment(pieces[i]);
      } else {
        fits = expected == decodeSegment(pieces[i]);
      }
    }
    if (fits) return match;
  }
  return std::nullopt;
}

}  // namespace zavilo::fake
