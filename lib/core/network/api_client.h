#pragma once
// The single REST client of the application. Every request goes to the API
// base URL (ApiConfig) with JSON bodies, and carries "Authorization: Bearer
// <device token>" read from the session at the moment it is sent, but only
// while it goes to the API's own origin: an absolute URL of another origin,
// or a redirect there, goes without it.
//
// The five verbs answer the decoded body: a map or list for JSON, a text for
// any other body, null for an empty one. They fail with `HttpError` (a status
// outside 200..299 included, with its decoded body); callers turn that into
// `ApiException` with `asApiCall`. Uploads go through `postStreamed`.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/network/http_error.h"
#include "core/network/uri_encoding.h"
#include "core/runtime/alive.h"
#include "core/runtime/clock.h"
#include "core/runtime/gobject_ptr.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"

typedef struct _SoupSession SoupSession;
typedef struct _SoupMessage SoupMessage;
typedef struct _GInputStream GInputStream;
typedef struct _GCancellable GCancellable;

namespace zavilo {

class SessionStore;

// The transport limits of every REST request.
struct ApiLimits {
  // From the moment a connection is being made for the request (or an idle
  // one is taken) until the request is on the wire. Time spent waiting for
  // a free connection does not count.
  Millis connect{15'000};
  Millis receive{20'000};  // longest silence while the answer is awaited
  // Open connections to the server at once, for ordinary requests and, apart,
  // for uploads; a request beyond them waits for one to come free.
  int connectionsPerHost = 32;
};

// A request body read from a stream only while it is written, so that an
// upload is never held whole in memory.
struct StreamedBody {
  std::string contentType;
  GObjectPtr<GInputStream> stream;
  std::int64_t length = 0;  // exactly the bytes the stream gives
  // After every piece written: the body's bytes sent so far, and its length.
  std::function<void(std::int64_t sent, std::int64_t total)> onProgress;
  // Cancelling it ends the request with the kind `cancel`; may be null.
  GCancellable* cancellable = nullptr;
};

class ApiClient {
 public:
  explicit ApiClient(SessionStore& session);
  ApiClient(SessionStore& session, Clock& clock, ApiLimits limits = {});
  // Requests still running end with the kind `cancel`.
  ~ApiClient();
  ApiClient(const ApiClient&) = delete;
  ApiClient& operator=(const ApiClient&) = delete;

  // `path` is relative to the base URL ("/api/..."), or an absolute URL.
  Task<Json> get(std::string path, QueryParameters query = {});
  Task<Json> post(std::string path, std::optional<Json> body = std::nullopt);
  Task<Json> put(std::string path, Json body);
  Task<Json> patch(std::string path, Json body);
  // DELETE; the trailing underscore only keeps clear of the keyword.
  Task<Json> delete_(std::string path, std::optional<Json> body = std::nullopt);
  // POST of a streamed body, over connections of its own so that uploads
  // waiting for their answers never hold up ordinary requests. The connect
  // limit holds; the receive limit is off, so how long the upload and the
  // wait for its answer may take is the caller's to watch.
  Task<Json> postStreamed(std::string path, StreamedBody body);

 private:
  class Exchange;

  Task<Json> send(const char* method, std::string path, QueryParameters query, std::optional<Json> body);
  Task<Json> run(SoupSession* soup, GObjectPtr<SoupMessage> message, ApiLimits limits, StreamedBody* streamed);

  SessionStore& session_;
  Clock& clock_;
  ApiLimits limits_;
  GObjectPtr<SoupSession> soup_;
  GObjectPtr<SoupSession> uploads_;
  std::vector<std::weak_ptr<Exchange>> inFlight_;
  Alive alive_;
};

}  // namespace zavilo
