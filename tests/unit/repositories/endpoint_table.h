#pragma once
// One row per REST operation: the request it must make (method, path with
// its ids, query in order, body text with its keys in order or no body at
// all) and how it reads the answer. Every row runs twice: with the seeded
// workspace's ids against the server's real routes, checking the answer;
// and with ids that need percent-encoding, checking that each reaches the
// server as one segment.

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "unit/repositories/repository_fixture.h"

namespace zavilo::testing {

// An id as the caller holds it and as it must appear in the path.
struct PathId {
  std::string raw;
  std::string encoded;
};

// The ids the rows put in paths, by the placeholder that names them.
struct Ids {
  PathId chat, message, poll, event, user, milestone, item, attachment, label, column, entry, filter, link, claim,
      option, equipo, agent, tarea, ownColumn, stateColumn;

  // The seeded workspace's own ids (plain text, nothing to encode).
  static Ids seeded();
  // Ids holding "/", "?", "#", "..", "%", spaces and non-ASCII letters.
  static Ids hostile();
  // `pattern` with "{chat}", "{message}", ... replaced by the encoded ids.
  std::string path(const std::string& pattern) const;
  // `pattern` with the same placeholders replaced by the ids as JSON text
  // (ids also travel in bodies).
  std::string body(const std::string& pattern) const;
};

// The repositories a row may call, all over the fixture's one client.
struct Repositories {
  WorkspaceRepository& workspace;
  MobileWorkspaceRepository mobile;
  MiTableroRepository miTablero;
  HttpAgentesRepository agentes;
};

using EndpointCall = std::function<Task<Json>(Repositories&, const Ids&)>;
using AnswerCheck = std::function<void(const Json& result, fake::FakeWorkspace& workspace)>;

struct Endpoint {
  const char* name;
  EndpointCall call;
  const char* method;
  const char* path;                 // with placeholders
  const char* query;                // as sent, "" for none
  std::optional<std::string> body;  // the exact text, with placeholders; nothing for no body at all
  AnswerCheck check;                // run on the seeded pass
  std::function<void(fake::FakeWorkspace&)> arrange = {};  // before the seeded pass
};

// Test names and failure lines show the row's name.
inline void PrintTo(const Endpoint& row, std::ostream* out) { *out << row.name; }

// The rows of each area.
std::vector<Endpoint> chatEndpoints();
std::vector<Endpoint> taskEndpoints();
std::vector<Endpoint> profileEndpoints();
std::vector<Endpoint> overviewEndpoints();
std::vector<Endpoint> boardAndAgentEndpoints();

// Results as JSON, so one table holds every kind of operation.
Task<Json> asJson(Task<Json> task);
Task<Json> asJson(Task<> task);
Task<Json> asJson(Task<std::vector<Json>> task);
Task<Json> asJson(Task<std::optional<std::int64_t>> task);
Task<Json> asJson(Task<std::optional<Json>> task);
Task<Json> asJson(Task<std::string> task);
Task<Json> asJson(Task<bool> task);

template <typename T, typename Render>
Task<Json> rendered(Task<T> task, Render render) {
  co_return render(co_await task);
}

}  // namespace zavilo::testing
