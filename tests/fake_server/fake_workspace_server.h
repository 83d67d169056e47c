#pragma once
// A stand-in for the workspace server, on libsoup: REST under "/api/" and the
// WebSocket at "/ws" on 127.0.0.1, over a seeded workspace. Tests run it
// in-process on the client's own main loop (an ephemeral port each), in
// memory; the program zavilo-fake-server runs it on a fixed port for the
// app, keeping its state in a folder between runs (`keepStateIn`).
//
// Routes of each area live in their own file and are registered by
// `registerAllRoutes` (routes.h). Faults can be put on any path: a late
// answer, another answer (a failing status), no answer at all, or a cut
// connection; WebSockets can be cut as well.

#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/runtime/clock.h"
#include "core/runtime/gobject_ptr.h"
#include "fake_server/fake_workspace.h"
#include "fake_server/kept_state.h"
#include "fake_server/media_files.h"
#include "fake_server/route_table.h"
#include "fake_server/socket_hub.h"

typedef struct _SoupServer SoupServer;
typedef struct _SoupServerMessage SoupServerMessage;

namespace zavilo::fake {

// Something to go wrong with the next requests to one path.
struct Fault {
  Millis delay{0};                      // answer only this long later (on the server's clock)
  std::optional<FakeResponse> answer;   // answer this instead of the route's own
  bool neverAnswer = false;             // keep the request open without an answer
  bool dropConnection = false;          // close the connection without an answer

  static Fault late(Millis delay) {
    Fault fault;
    fault.delay = delay;
    return fault;
  }
  static Fault answerWith(FakeResponse response) {
    Fault fault;
    fault.answer = std::move(response);
    return fault;
  }
  // {"error": message} with a failing status.
  static Fault failWith(int status, std::string message) {
    return answerWith(FakeResponse::error(status, std::move(message)));
  }
  static Fault silent() {
    Fault fault;
    fault.neverAnswer = true;
    return fault;
  }
  static Fault cut() {
    Fault fault;
    fault.dropConnection = true;
    return fault;
  }
};

class FakeWorkspaceServer {
 public:
  // A seeded workspace; timers (delays, expiries) run on `clock`.
  explicit FakeWorkspaceServer(Clock& clock = Clock::system());
  ~FakeWorkspaceServer();
  FakeWorkspaceServer(const FakeWorkspaceServer&) = delete;
  FakeWorkspaceServer& operator=(const FakeWorkspaceServer&) = delete;

  // Listens on 127.0.0.1; port 0 picks a free one. Throws when it cannot.
  void start(int port = 0);
  int port() const { return port_; }
  // "http://127.0.0.1:<port>"
  std::string baseUrl() const;

  FakeWorkspace& workspace() { return workspace_; }
  RouteTable& routes() { return routes_; }
  SocketHub& sockets() { return sockets_; }
  Clock& clock() { return clock_; }
  // The files under "/media/..." and their fault knobs.
  FakeMediaFiles& media() { return media_; }
  // For route files that serve answers libsoup's router cannot (streamed or
  // broken bodies).
  SoupServer* soup() const { return server_.get(); }

  // Applies `fault` to the next `times` requests whose method and path
  // (decoded, without the query) match; a method of "*" matches any. A
  // negative `times` keeps the fault until `clearFaults`.
  void addFault(std::string method, std::string path, Fault fault, int times = 1);
  void clearFaults();

  // Every request received, in order (the WebSocket handshakes at "/ws" too).
  const std::vector<FakeRequest>& requests() const { return requests_; }
  // The last request with that method and path, or null.
  const FakeRequest* lastRequest(const std::string& method, const std::string& path) const;

  // Prints one line per request (secrets redacted); the program turns it on.
  void setLogging(bool on) { logging_ = on; }

  // Whether the accounts have the columns-by-state capability: on, so the
  // groups' boards are boards by state; off for the classic board.
  void setColumnasPorEstado(bool on) { columnasPorEstado_ = on; }
  bool columnasPorEstado() const { return columnasPorEstado_; }

  // What outlives a run: route areas register their state here.
  KeptState& kept() { return kept_; }
  // Keeps the state in `folder` from now on, bringing back what it holds
  // unless `forget` (see KeptState::keepIn). Every request and every frame
  // of a client that changed something is written before its answer goes.
  void keepStateIn(const std::filesystem::path& folder, bool forget = false) { kept_.keepIn(folder, forget); }

 private:
  struct PlannedFault {
    std::string method;
    std::string path;
    Fault fault;
    int times;
  };
  struct LateAnswer;

  static void closeAfterAnswer(SoupServer*, SoupServerMessage* message, gpointer);
  static void onRequest(SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer data);
  static void onSocketGate(SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer data);
  static void onWebSocket(SoupServer*, SoupServerMessage* message, const char*, SoupWebsocketConnection* connection,
                          gpointer data);

  FakeRequest record(SoupServerMessage* message);
  std::optional<Fault> takeFault(const FakeRequest& request);
  FakeResponse answer(FakeRequest& request);
  void respond(SoupServerMessage* message, const FakeResponse& response);
  void answerLater(SoupServerMessage* message, FakeResponse response, Millis delay);
  void hold(SoupServerMessage* message);
  static void drop(SoupServerMessage* message);

  Clock& clock_;
  FakeWorkspace workspace_;
  KeptState kept_;
  FakeMediaFiles media_;
  RouteTable routes_;
  SocketHub sockets_;
  GObjectPtr<SoupServer> server_;
  int port_ = 0;
  bool logging_ = false;
  bool columnasPorEstado_ = true;
  std::vector<PlannedFault> faults_;
  std::vector<FakeRequest> requests_;
  std::list<std::shared_ptr<LateAnswer>> late_;
};

}  // namespace zavilo::fake
