/*
 * Receives requests through libsoup, records them, applies planned faults and otherwise runs the
 * matching route over the workspace. Plain requests go through `onRequest`; those at "/ws" pass
 * `onSocketGate` before the handshake and reach `onWebSocket` after it. Answers that must wait are
 * paused and parked in `late_`, which owns them until their timer fires or the server is
 * destroyed. State is saved after a route has run and before its answer is sent.
 */
#include "fake_server/fake_workspace_server.h"

#include <libsoup/soup.h>

#include <cstdio>
#include <stdexcept>

#include "core/network/log_redaction.h"
#include "fake_server/routes.h"

namespace zavilo::fake {
namespace {

std::map<std::string, std::string> queryOf(GUri* uri) {
  std::map<std::string, std::string> query;
  const char* text = g_uri_get_query(uri);
  if (!text) return query;
  // The form flag also turns "+" into a space, so "q=a+b%2Fc" gives "a b/c". A repeated name keeps
  // its last value, and a query that cannot be parsed counts as empty.
  GHashTable* params = g_uri_parse_params(text, -1, "&", G_URI_PARAMS_WWW_FORM, nullptr);
  if (!params) return query;
  GHashTableIter iter;
  gpointer key = nullptr;
  gpointer value = nullptr;
  g_hash_table_iter_init(&iter, params);
  while (g_hash_table_iter_next(&iter, &key, &value)) query[static_cast<char*>(key)] = static_cast<char*>(value);
  // Releasing the table frees its strings, which the map has copied by now.
  g_hash_table_unref(params);
  return query;
}

std::map<std::string, std::string> headersOf(SoupMessageHeaders* headers) {
  std::map<std::string, std::string> out;
  soup_message_headers_foreach(
      headers,
      [](const char* name, const char* value, gpointer data) {
        // Header names ignore case in HTTP, so they are lowered to let `record` find
        // "authorization" however the client wrote it. When a header is repeated, the last value
        // stays.
        gchar* lower = g_ascii_strdown(name, -1);
        (*static_cast<std::map<std::string, std::string>*>(data))[lower] = value;
        g_free(lower);
      },
      &out);
  return out;
}

std::string bodyOf(SoupServerMessage* message) {
  GBytes* bytes = soup_message_body_flatten(soup_server_message_get_request_body(message));
  gsize size = 0;
  const char* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  // The explicit size keeps zero bytes inside a binary body. GLib gives a null pointer for empty
  // data, hence the fallback.
  std::string body(data ? data : "", size);
  g_bytes_unref(bytes);
  return body;
}

}  // namespace

// An answer that waits: for its delay, or for ever when it is held.
struct FakeWorkspaceServer::LateAnswer {
  // This reference keeps the message alive while it is paused, after the libsoup handler has
  // returned.
  GObjectPtr<SoupServerMessage> message;
  Timer timer;
  bool gone = false;  // the client went away meanwhile

  static void onDisconnected(SoupServerMessage*, gpointer data) { static_cast<LateAnswer*>(data)->gone = true; }

  // The signal handler holds a bare pointer to this object. Left connected, it would write `gone`
  // into freed memory when the client disconnects later.
  ~LateAnswer() { g_signal_handlers_disconnect_by_data(message.get(), this); }
};

FakeWorkspaceServer::FakeWorkspaceServer(Clock& clock)
    : clock_(clock),
      workspace_(clock),
      kept_(workspace_),
      media_(workspace_),
      // Paths arrive still encoded, so that an id holding "/" stays one segment.
      server_(adoptGObject(soup_server_new("server-header", "zavilo-fake-server", "raw-paths", TRUE, nullptr))) {
  // This signal comes before the handlers run, so the header it sets is already there when
  // `onSocketGate` takes it off again.
  g_signal_connect(server_.get(), "request-read", G_CALLBACK(&FakeWorkspaceServer::closeAfterAnswer), nullptr);
  soup_server_add_handler(server_.get(), "/ws", &FakeWorkspaceServer::onSocketGate, this, nullptr);
  soup_server_add_websocket_handler(server_.get(), "/ws", nullptr, nullptr, &FakeWorkspaceServer::onWebSocket, this,
                                    nullptr);
  // The null path makes this the fallback for whatever "/ws" does not take.
  soup_server_add_handler(server_.get(), nullptr, &FakeWorkspaceServer::onRequest, this, nullptr);
  seedWorkspace(workspace_);
  workspace_.keepIn(kept_);
  registerAllRoutes(*this);
  // Frames do not pass through `onRequest`, so their changes need a save of their own.
  sockets_.afterEachFrame([this] { kept_.save(); });
}

FakeWorkspaceServer::~FakeWorkspaceServer() {
  // Waiting answers are dropped first, which takes off their signal handlers before the
  // connections close. A timer callback still to run would find its weak pointer empty and return
  // without touching the server.
  late_.clear();
  soup_server_disconnect(server_.get());
}

void FakeWorkspaceServer::start(int port) {
  GError* error = nullptr;
  if (!soup_server_listen_local(server_.get(), static_cast<guint>(port), SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
    std::string text = error ? error->message : "sin detalle";
    g_clear_error(&error);
    throw std::runtime_error("el servidor de prueba no pudo escuchar: " + text);
  }
  // The port is read back from the server, because with port 0 the system chooses it. Listening on
  // IPv4 alone matches the address in `baseUrl`.
  GSList* uris = soup_server_get_uris(server_.get());
  port_ = uris ? g_uri_get_port(static_cast<GUri*>(uris->data)) : 0;
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
}

std::string FakeWorkspaceServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

void FakeWorkspaceServer::addFault(std::string method, std::string path, Fault fault, int times) {
  faults_.push_back({std::move(method), std::move(path), std::move(fault), times});
}

void FakeWorkspaceServer::clearFaults() { faults_.clear(); }

const FakeRequest* FakeWorkspaceServer::lastRequest(const std::string& method, const std::string& path) const {
  // Walks from the newest request back. The pointer leads into a vector, so it holds only until
  // another request is recorded.
  for (auto request = requests_.rbegin(); request != requests_.rend(); ++request) {
    if (request->method == method && request->path == path) return &*request;
  }
  return nullptr;
}

FakeRequest FakeWorkspaceServer::record(SoupServerMessage* message) {
  FakeRequest request;
  GUri* uri = soup_server_message_get_uri(message);
  request.method = soup_server_message_get_method(message);
  request.rawPath = g_uri_get_path(uri);
  // Faults and `lastRequest` compare this decoded path, while the routes are matched on `rawPath`.
  request.path = decodeSegment(request.rawPath);
  request.rawQuery = g_uri_get_query(uri) ? g_uri_get_query(uri) : "";
  request.query = queryOf(uri);
  request.headers = headersOf(soup_server_message_get_request_headers(message));
  request.body = bodyOf(message);
  // An empty body and one that is not valid JSON both give null here; the text itself stays in
  // `body`.
  request.json = request.body.empty() ? Json() : json::parse(request.body).value_or(Json());
  auto authorization = request.headers.find("authorization");
  // The prefix is seven characters long and must match exactly. With another scheme `bearer` stays
  // unset, and a member route answers 401.
  if (authorization != request.headers.end() && authorization->second.starts_with("Bearer "))
    request.bearer = authorization->second.substr(7);
  if (logging_) {
    gchar* text = g_uri_to_string_partial(uri, G_URI_HIDE_PASSWORD);
    // The query may carry a socket token or a pairing secret, so the text goes through
    // `redactSecrets` before it is printed.
    std::printf("[fake] %s %s\n", request.method.c_str(), redactSecrets(text).c_str());
    // Without the flush, lines would sit in the buffer when the output goes to a pipe or a file.
    std::fflush(stdout);
    g_free(text);
  }
  return request;
}

// Faults are tried in the order they were added, and one request uses up at most one. With `times`
// 2, the first match leaves 1, the second reaches 0 and removes the fault, and the third finds
// nothing. A negative count is not lowered.
std::optional<Fault> FakeWorkspaceServer::takeFault(const FakeRequest& request) {
  for (auto planned = faults_.begin(); planned != faults_.end(); ++planned) {
    if ((planned->method != "*" && planned->method != request.method) || planned->path != request.path) continue;
    // Copied first, because erasing the entry destroys the original.
    Fault fault = planned->fault;
    if (planned->times > 0 && --planned->times == 0) faults_.erase(planned);
    return fault;
  }
  return std::nullopt;
}

FakeResponse FakeWorkspaceServer::answer(FakeRequest& request) {
  auto match = routes_.find(request.method, request.rawPath);
  if (!match) return FakeResponse::error(404, "No existe esa ruta");
  // Set before the handler runs, as is `userId` below, so a member route can count on both. An
  // unknown route has already given 404, whatever the token.
  request.params = match->params;
  if (match->route->access == Access::member) {
    auto userId = request.bearer ? workspace_.userForToken(*request.bearer) : std::nullopt;
    if (!userId) return FakeResponse::error(401, "Sesión inválida");
    request.userId = *userId;
  }
  return match->route->handler(request);
}

void FakeWorkspaceServer::respond(SoupServerMessage* message, const FakeResponse& response) {
  soup_server_message_set_status(message, static_cast<guint>(response.status), nullptr);
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
  for (const auto& [name, value] : response.headers) soup_message_headers_replace(headers, name.c_str(), value.c_str());
  // Text wins over a JSON body when both are set; with neither, only the status and headers go
  // out. libsoup copies the data, so the local string may end with its block.
  if (response.text) {
    soup_server_message_set_response(message, "text/plain; charset=utf-8", SOUP_MEMORY_COPY, response.text->data(),
                                     response.text->size());
  } else if (!response.body.is_null()) {
    std::string text = json::dump(response.body);
    soup_server_message_set_response(message, "application/json", SOUP_MEMORY_COPY, text.data(), text.size());
  }
}

void FakeWorkspaceServer::answerLater(SoupServerMessage* message, FakeResponse response, Millis delay) {
  hold(message);
  // The timer belongs to the late answer, so its callback holds a weak pointer; a strong one would
  // make the two keep each other alive.
  std::weak_ptr<LateAnswer> weak = late_.back();
  late_.back()->timer = clock_.startTimer(delay, [this, weak, response = std::move(response)] {
    // This strong reference keeps the answer alive through the callback, even after it is removed
    // from the list.
    auto late = weak.lock();
    if (!late) return;
    if (!late->gone) {
      respond(late->message.get(), response);
      // Sending resumes here, so the status and body must be set before it. When the client has
      // gone, both steps are skipped and only the entry is removed.
      soup_server_message_unpause(late->message.get());
    }
    late_.remove(late);
  });
}

// Used alone, this leaves the request open without a timer, and its entry stays in `late_` until
// the server is destroyed.
void FakeWorkspaceServer::hold(SoupServerMessage* message) {
  auto late = std::make_shared<LateAnswer>();
  late->message = retainGObject(message);
  // The bare pointer stays good after the move below, which hands over ownership without moving
  // the object.
  g_signal_connect(message, "disconnected", G_CALLBACK(&LateAnswer::onDisconnected), late.get());
  soup_server_message_pause(message);
  late_.push_back(std::move(late));
}

void FakeWorkspaceServer::drop(SoupServerMessage* message) {
  // Taking the connection from libsoup makes this function its owner, so the client sees it end
  // without any answer.
  GIOStream* stream = soup_server_message_steal_connection(message);
  if (!stream) return;
  g_io_stream_close(stream, nullptr, nullptr);
  g_object_unref(stream);
}

// libsoup 3.2 never closes a connection that the client closed while it
// waited for the next request on it (mended in 3.3): each would leave one
// open descriptor behind for good. So every answer closes its connection; a
// new one costs little on the loopback. A WebSocket's handshake answer then
// says "Upgrade" instead, and its connection lives on as the socket.
void FakeWorkspaceServer::closeAfterAnswer(SoupServer*, SoupServerMessage* message, gpointer) {
  soup_message_headers_replace(soup_server_message_get_response_headers(message), "Connection", "close");
}

void FakeWorkspaceServer::onRequest(SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer data) {
  auto* self = static_cast<FakeWorkspaceServer*>(data);
  FakeRequest request = self->record(message);
  std::optional<Fault> fault = self->takeFault(request);
  if (fault && fault->dropConnection) {
    // A request that is cut or left silent is still recorded, so a test can find it, though its
    // route does not run and the workspace stays unchanged.
    self->requests_.push_back(std::move(request));
    drop(message);
    return;
  }
  if (fault && fault->neverAnswer) {
    self->requests_.push_back(std::move(request));
    self->hold(message);
    return;
  }
  FakeResponse response;
  self->sockets_.holdWhile([&] {
    // A planned answer replaces the route entirely: the handler does not run, and `params` and
    // `userId` stay unfilled.
    response = fault && fault->answer ? *fault->answer : self->answer(request);
    self->kept_.save();
  });
  // Recorded only now, so that the entry carries what `answer` filled in. A route that calls
  // `lastRequest` does not find its own request yet.
  self->requests_.push_back(std::move(request));
  // Only the answer is delayed: the route has already run and its changes are saved, so a test can
  // see them before the client hears back.
  if (fault && fault->delay.count() > 0) {
    self->answerLater(message, std::move(response), fault->delay);
    return;
  }
  self->respond(message, response);
}

// Runs before the WebSocket handshake: a status set here refuses it. A
// pairing socket needs a pending pairing and its secret; a realtime socket is
// accepted and then closed with 4401 when its token is not live, as the
// real server does.
void FakeWorkspaceServer::onSocketGate(SoupServer*, SoupServerMessage* message, const char*, GHashTable*,
                                       gpointer data) {
  auto* self = static_cast<FakeWorkspaceServer*>(data);
  FakeRequest request = self->record(message);
  std::optional<Fault> fault = self->takeFault(request);
  // Copied, not moved, because the checks below still read the request.
  self->requests_.push_back(request);
  if (fault && fault->dropConnection) return drop(message);
  if (fault && fault->neverAnswer) return self->hold(message);
  if (fault && fault->answer) return self->respond(message, *fault->answer);
  if (request.query.contains("pairing")) {
    FakePairing* pairing = self->workspace_.pairing(request.query["pairing"]);
    // The expiry must lie strictly ahead: a pairing with `expiresAt` 5000 is refused once the
    // clock reads 5000.
    bool valid = pairing && pairing->waitSecret == request.query["secret"] &&
                 pairing->expiresAt > self->clock_.nowMs();
    if (!valid) self->respond(message, FakeResponse::error(403, "Vinculación inválida"));
  } else if (!request.query.contains("token")) {
    self->respond(message, FakeResponse::error(400, "Falta el token"));
  }
  // Status 0 means nothing has answered yet, so the handshake goes ahead and needs the "close"
  // header out of its way. A refusal keeps that header.
  if (soup_server_message_get_status(message) == 0)
    soup_message_headers_remove(soup_server_message_get_response_headers(message), "Connection");
}

void FakeWorkspaceServer::onWebSocket(SoupServer*, SoupServerMessage* message, const char*,
                                      SoupWebsocketConnection* connection, gpointer data) {
  auto* self = static_cast<FakeWorkspaceServer*>(data);
  // The query is parsed again because the gate hands nothing over. Pairing is looked at first, as
  // in the gate, which has already checked the secret.
  auto query = queryOf(soup_server_message_get_uri(message));
  if (query.contains("pairing")) {
    self->sockets_.attachPairing(connection, query["pairing"]);
    return;
  }
  const std::string& token = query["token"];
  // The token is checked here and not in the gate because a close code can only be sent over a
  // socket that is already open.
  if (auto userId = self->workspace_.userForToken(token)) {
    self->sockets_.attachRealtime(connection, token, *userId);
  } else {
    self->sockets_.refuse(connection, 4401);
  }
}

}  // namespace zavilo::fake
