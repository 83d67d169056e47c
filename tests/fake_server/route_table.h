#pragma once
// The fake server's REST routes: each area registers its paths in its own
// file (auth_routes.cc, ...) and the server finds the one that answers a
// request. Patterns name their variable segments in braces:
// "/api/invite/{code}/claim".

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/json.h"

namespace zavilo::fake {

// One request as a route handler sees it.
struct FakeRequest {
  std::string method;
  std::string path;                                   // decoded
  std::string rawPath;                                // as sent, still percent-encoded
  std::string rawQuery;                               // as sent, in its order; empty without one
  std::map<std::string, std::string> params;          // the pattern's variable segments
  std::map<std::string, std::string> query;           // decoded
  std::map<std::string, std::string> headers;         // names in lower case
  std::string body;                                   // raw
  Json json;                                          // the body parsed, null when it is not JSON
  std::optional<std::string> bearer;                  // the token of "Authorization: Bearer ..."
  std::string userId;                                 // the caller, on routes for members
};

// What a route answers: a JSON body unless `text` is set.
struct FakeResponse {
  int status = 200;
  Json body = Json::object();
  std::optional<std::string> text;
  std::map<std::string, std::string> headers;

  static FakeResponse ok(Json body = Json{{"ok", true}});
  // {"error": message}, the shape the client shows to people.
  static FakeResponse error(int status, std::string message);
  static FakeResponse redirect(std::string location, int status = 302);
};

// Who may call a route: anyone, or only a device with a live token.
enum class Access { open, member };

using RouteHandler = std::function<FakeResponse(FakeRequest&)>;

class RouteTable {
 public:
  void add(std::string method, std::string pattern, Access access, RouteHandler handler);

  struct Route {
    std::string method;
    std::vector<std::string> segments;
    Access access;
    RouteHandler handler;
  };
  struct Match {
    const Route* route;
    std::map<std::string, std::string> params;
  };
  // The route for a method and a path as sent (percent-encoded: an encoded
  // "/" stays inside its segment); a later registration of the same pattern
  // wins, so a test can replace a route. Parameters come out decoded.
  std::optional<Match> find(const std::string& method, const std::string& path) const;

 private:
  std::vector<Route> routes_;
};

// The routes of one area, each answered by a member function of the area's
// object, which the routes keep alive:
//   auto add = routesOf(server.routes(), area);
//   add("GET", "/api/...", &Area::handler);  // for members; or name the Access
template <typename Area>
auto routesOf(RouteTable& table, std::shared_ptr<Area> area) {
  return [&table, area](const char* method, const char* pattern, FakeResponse (Area::*handler)(const FakeRequest&),
                        Access access = Access::member) {
    table.add(method, pattern, access, [area, handler](FakeRequest& request) { return ((*area).*handler)(request); });
  };
}

// A percent-encoded path segment decoded; unchanged when it cannot be.
std::string decodeSegment(const std::string& segment);

// The path cut at "/", without empty pieces.
std::vector<std::string> splitPath(const std::string& path);

}  // namespace zavilo::fake
