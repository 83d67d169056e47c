#include "core/network/api_client.h"

#include <libsoup/soup.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "core/auth/session_store.h"
#include "core/config/api_config.h"
#include "core/network/origin.h"

namespace zavilo {
namespace {

bool isAbsoluteUrl(std::string_view path) {
  auto startsWith = [&](std::string_view prefix) {
    return path.size() >= prefix.size() && g_ascii_strncasecmp(path.data(), prefix.data(), prefix.size()) == 0;
  };
  return startsWith("http://") || startsWith("https://");
}

std::string requestUrl(const std::string& path, const QueryParameters& query) {
  std::string url = isAbsoluteUrl(path) ? path : ApiConfig::baseUrl() + (path.starts_with('/') ? "" : "/") + path;
  if (!query.empty()) url += (url.find('?') == std::string::npos ? "?" : "&") + encodeQuery(query);
  return url;
}

// The body as the callers get it: JSON when the server says so and it
// parses, text otherwise, null when there is none.
Json decodeBody(SoupMessage* message, const std::string& text) {
  if (text.empty()) return nullptr;
  const char* type = soup_message_headers_get_content_type(soup_message_get_response_headers(message), nullptr);
  if (type && std::string_view(type).find("json") != std::string_view::npos) {
    if (auto parsed = json::parse(text)) return std::move(*parsed);
  }
  return std::string(text);
}

std::string clientMessage(HttpErrorKind kind, std::optional<int> status) {
  switch (kind) {
    case HttpErrorKind::connectionTimeout:
      return "El servidor no respondió a tiempo al conectar";
    case HttpErrorKind::sendTimeout:
      return "No se pudo enviar la solicitud a tiempo";
    case HttpErrorKind::receiveTimeout:
      return "El servidor tardó demasiado en responder";
    case HttpErrorKind::badCertificate:
      return "El certificado del servidor no es válido";
    case HttpErrorKind::badResponse:
      return "El servidor respondió con el estado " + std::to_string(status.value_or(0));
    case HttpErrorKind::cancel:
      return "Se canceló la solicitud";
    case HttpErrorKind::connectionError:
      return "No se pudo conectar con el servidor";
    case HttpErrorKind::unknown:
      break;
  }
  return "Error de red";
}

GObjectPtr<SoupMessage> newMessage(const char* method, const std::string& url) {
  GUri* uri = g_uri_parse(url.c_str(), static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), nullptr);
  SoupMessage* raw = uri ? soup_message_new_from_uri(method, uri) : nullptr;
  if (uri) g_uri_unref(uri);
  if (!raw) throw HttpError(HttpErrorKind::unknown, "La dirección de la solicitud no es válida");
  return adoptGObject(raw);
}

// libsoup keeps 2 connections per host by default: two uploads waiting for
// their answers would hold every other request back.
GObjectPtr<SoupSession> newSession(int connectionsPerHost) {
  const int perHost = std::max(connectionsPerHost, 1);
  GObjectPtr<SoupSession> soup = adoptGObject(
      soup_session_new_with_options("max-conns", perHost * 2, "max-conns-per-host", perHost, nullptr));
  // The limits are kept on our own clock; libsoup's single I/O time-out
  // would blur connecting and waiting into one.
  soup_session_set_timeout(soup.get(), 0);
  return soup;
}

HttpError makeError(HttpErrorKind kind, std::optional<int> status = std::nullopt,
                    std::optional<Json> body = std::nullopt) {
  return HttpError(kind, clientMessage(kind, status), status, std::move(body));
}

}  // namespace

// One request from sending to its decoded answer. It keeps itself alive
// until libsoup reports the end, and it owns the one timer of the phase it is
// in: the connect limit from the first step of making its connection (or
// from taking an idle one) until the request is on the wire, then the
// receive limit, restarted by every piece of the answer. A limit of zero is
// off. A request that waits for a free connection has no timer running.
class ApiClient::Exchange : public std::enable_shared_from_this<Exchange> {
 public:
  using Progress = std::function<void(std::int64_t sent, std::int64_t total)>;

  Exchange(ApiClient& client, SoupSession* soup, GObjectPtr<SoupMessage> message, std::optional<Origin> apiOrigin,
           ApiLimits limits, Progress onProgress, GCancellable* callerCancellable)
      : soup_(retainGObject(soup)),
        message_(std::move(message)),
        cancellable_(adoptGObject(g_cancellable_new())),
        callerCancellable_(retainGObject(callerCancellable)),
        session_(&client.session_),
        alive_(client.alive_.token()),
        clock_(client.clock_),
        limits_(limits),
        apiOrigin_(std::move(apiOrigin)),
        onProgress_(std::move(onProgress)) {}

  Task<Json> start() {
    SoupMessage* message = message_.get();
    g_signal_connect(message, "network-event", G_CALLBACK(&Exchange::onNetworkEvent), this);
    g_signal_connect(message, "starting", G_CALLBACK(&Exchange::onStarting), this);
    g_signal_connect(message, "restarted", G_CALLBACK(&Exchange::onRestarted), this);
    g_signal_connect(message, "wrote-headers", G_CALLBACK(&Exchange::onWroteHeaders), this);
    g_signal_connect(message, "wrote-body", G_CALLBACK(&Exchange::onWroteBody), this);
    g_signal_connect(message, "got-headers", G_CALLBACK(&Exchange::onGotHeaders), this);
    if (onProgress_) g_signal_connect(message, "wrote-body-data", G_CALLBACK(&Exchange::onWroteBodyData), this);
    // The caller's cancellable cuts our own one (at once when it already
    // is cancelled); ours alone is cancelled when the client goes away.
    if (callerCancellable_) {
      callerHandler_ = g_cancellable_connect(callerCancellable_.get(), G_CALLBACK(&Exchange::onCallerCancelled),
                                             g_object_ref(cancellable_.get()), g_object_unref);
    }
    soup_session_send_async(soup_.get(), message, G_PRIORITY_DEFAULT, cancellable_.get(), &Exchange::onSent,
                            new std::shared_ptr<Exchange>(shared_from_this()));
    return done_.task();
  }

  // The client is going away, and the clock its limits run on may go with
  // it: the timer goes first, then the request.
  void cancel() {
    timer_.cancel();
    g_cancellable_cancel(cancellable_.get());
  }

 private:
  enum class Phase { queued, connecting, sending, receiving };

  // A connection is being made for this request: the connect limit starts.
  static void onNetworkEvent(SoupMessage*, GSocketClientEvent, GIOStream*, gpointer data) {
    static_cast<Exchange*>(data)->startConnectLimit();
  }

  // The request has its connection and is about to be written: sets or
  // removes the bearer header for the URL about to be contacted (again for
  // every redirect), and starts the connect limit when the connection is an
  // idle one kept from an earlier request, for which nothing was made.
  static void onStarting(SoupMessage* message, gpointer data) {
    auto* self = static_cast<Exchange*>(data);
    self->startConnectLimit();
    SoupMessageHeaders* headers = soup_message_get_request_headers(message);
    soup_message_headers_remove(headers, "Authorization");
    if (!self->alive_ || !self->apiOrigin_) return;
    if (Origin::of(soup_message_get_uri(message)) != self->apiOrigin_) return;
    const auto& token = self->session_->token();
    if (token && !token->empty()) soup_message_headers_replace(headers, "Authorization", ("Bearer " + *token).c_str());
  }

  // Back in the queue (a redirect): the next connection starts the limit anew.
  static void onRestarted(SoupMessage*, gpointer data) {
    auto* self = static_cast<Exchange*>(data);
    self->sent_ = 0;
    self->phase_ = Phase::queued;
    self->timer_.cancel();
  }

  static void onWroteBodyData(SoupMessage* message, guint chunk, gpointer data) {
    auto* self = static_cast<Exchange*>(data);
    self->sent_ += chunk;
    goffset total = soup_message_headers_get_content_length(soup_message_get_request_headers(message));
    self->onProgress_(self->sent_, total);
  }

  static void onCallerCancelled(GCancellable*, gpointer ours) { g_cancellable_cancel(G_CANCELLABLE(ours)); }

  static void onWroteHeaders(SoupMessage*, gpointer data) {
    auto* self = static_cast<Exchange*>(data);
    self->phase_ = Phase::sending;
    self->timer_.cancel();
  }

  static void onWroteBody(SoupMessage*, gpointer data) {
    auto* self = static_cast<Exchange*>(data);
    self->phase_ = Phase::receiving;
    self->armReceiveLimit();
  }

  static void onGotHeaders(SoupMessage*, gpointer data) { static_cast<Exchange*>(data)->armReceiveLimit(); }

  void startConnectLimit() {
    if (phase_ != Phase::queued) return;
    phase_ = Phase::connecting;
    arm(limits_.connect, HttpErrorKind::connectionTimeout);
  }

  void armReceiveLimit() {
    if (phase_ == Phase::receiving) arm(limits_.receive, HttpErrorKind::receiveTimeout);
  }

  void arm(Millis limit, HttpErrorKind kind) {
    // libsoup may still report steps of a request the gone client
    // cancelled; its clock may be gone too.
    if (!alive_) return;
    if (limit.count() <= 0) {
      timer_.cancel();
      return;
    }
    std::weak_ptr<Exchange> weak = weak_from_this();
    timer_ = clock_.startTimer(limit, [weak, kind] {
      if (auto self = weak.lock()) {
        self->expired_ = kind;
        g_cancellable_cancel(self->cancellable_.get());
      }
    });
  }

  using Keep = std::unique_ptr<std::shared_ptr<Exchange>>;

  static void onSent(GObject* source, GAsyncResult* result, gpointer data) {
    Keep keep(static_cast<std::shared_ptr<Exchange>*>(data));
    Exchange& self = **keep;
    GError* error = nullptr;
    self.stream_ = adoptGObject(soup_session_send_finish(SOUP_SESSION(source), result, &error));
    if (!self.stream_) return self.fail(error);
    self.phase_ = Phase::receiving;
    readNext(std::move(keep));
  }

  // The body is read piece by piece so that every piece restarts the
  // receive limit: a large answer on a slow line is not cut short.
  static void readNext(Keep keep) {
    Exchange& self = **keep;
    self.armReceiveLimit();
    g_input_stream_read_bytes_async(self.stream_.get(), 64 * 1024, G_PRIORITY_DEFAULT, self.cancellable_.get(),
                                    &Exchange::onRead, keep.release());
  }

  static void onRead(GObject* source, GAsyncResult* result, gpointer data) {
    Keep keep(static_cast<std::shared_ptr<Exchange>*>(data));
    Exchange& self = **keep;
    GError* error = nullptr;
    GBytes* piece = g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, &error);
    if (!piece) return self.fail(error);
    gsize size = 0;
    const char* bytes = static_cast<const char*>(g_bytes_get_data(piece, &size));
    if (size > 0) self.body_.append(bytes, size);
    g_bytes_unref(piece);
    if (size > 0) return readNext(std::move(keep));
    self.finish();
  }

  void finish() {
    stop();
    int status = static_cast<int>(soup_message_get_status(message_.get()));
    Json body = decodeBody(message_.get(), body_);
    if (status < 200 || status > 299) {
      done_.reject(std::make_exception_ptr(makeError(HttpErrorKind::badResponse, status, std::move(body))));
      return;
    }
    done_.resolve(std::move(body));
  }

  void fail(GError* error) {
    stop();
    HttpError failure = failureOf(error);
    g_clear_error(&error);
    done_.reject(std::make_exception_ptr(std::move(failure)));
  }

  void stop() {
    timer_.cancel();
    g_signal_handlers_disconnect_by_data(message_.get(), this);
    // Not g_cancellable_disconnect: it blocks when called from inside the
    // cancellation, which is where a cut request may end.
    if (callerHandler_) g_signal_handler_disconnect(callerCancellable_.get(), std::exchange(callerHandler_, 0));
  }

  HttpError failureOf(const GError* error) const {
    if (expired_) return makeError(*expired_);
    if (!error) return HttpError(HttpErrorKind::unknown, std::nullopt);
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) return makeError(HttpErrorKind::cancel);
    if (g_error_matches(error, G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE))
      return makeError(HttpErrorKind::badCertificate);
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT))
      return makeError(phase_ == Phase::connecting || phase_ == Phase::queued ? HttpErrorKind::connectionTimeout
                                                                              : HttpErrorKind::receiveTimeout);
    if (error->domain == G_IO_ERROR || error->domain == G_RESOLVER_ERROR || error->domain == G_TLS_ERROR)
      return makeError(HttpErrorKind::connectionError);
    // libsoup's own failures (a malformed answer, too many redirects): no
    // wording of ours fits them all.
    return HttpError(HttpErrorKind::unknown, std::nullopt);
  }

  GObjectPtr<SoupSession> soup_;
  GObjectPtr<SoupMessage> message_;
  GObjectPtr<GCancellable> cancellable_;
  GObjectPtr<GCancellable> callerCancellable_;
  gulong callerHandler_ = 0;
  GObjectPtr<GInputStream> stream_;
  std::string body_;
  SessionStore* session_;
  AliveToken alive_;
  Clock& clock_;
  ApiLimits limits_;
  std::optional<Origin> apiOrigin_;
  Progress onProgress_;
  std::int64_t sent_ = 0;
  Completion<Json> done_;
  Timer timer_;
  Phase phase_ = Phase::queued;
  std::optional<HttpErrorKind> expired_;
};

ApiClient::ApiClient(SessionStore& session) : ApiClient(session, Clock::system()) {}

ApiClient::ApiClient(SessionStore& session, Clock& clock, ApiLimits limits)
    : session_(session),
      clock_(clock),
      limits_(limits),
      soup_(newSession(limits.connectionsPerHost)),
      uploads_(newSession(limits.connectionsPerHost)) {}

ApiClient::~ApiClient() {
  alive_.dispose();
  for (const auto& weak : inFlight_) {
    if (auto exchange = weak.lock()) exchange->cancel();
  }
  soup_session_abort(soup_.get());
  soup_session_abort(uploads_.get());
}

Task<Json> ApiClient::get(std::string path, QueryParameters query) {
  return send(SOUP_METHOD_GET, std::move(path), std::move(query), std::nullopt);
}

Task<Json> ApiClient::post(std::string path, std::optional<Json> body) {
  return send(SOUP_METHOD_POST, std::move(path), {}, std::move(body));
}

Task<Json> ApiClient::put(std::string path, Json body) { return send(SOUP_METHOD_PUT, std::move(path), {}, std::move(body)); }

Task<Json> ApiClient::patch(std::string path, Json body) { return send("PATCH", std::move(path), {}, std::move(body)); }

Task<Json> ApiClient::delete_(std::string path, std::optional<Json> body) {
  return send(SOUP_METHOD_DELETE, std::move(path), {}, std::move(body));
}

Task<Json> ApiClient::send(const char* method, std::string path, QueryParameters query, std::optional<Json> body) {
  auto message = newMessage(method, requestUrl(path, query));
  if (body) {
    std::string text = json::dump(*body);
    GBytes* bytes = g_bytes_new(text.data(), text.size());
    soup_message_set_request_body_from_bytes(message.get(), "application/json", bytes);
    g_bytes_unref(bytes);
  }
  co_return co_await run(soup_.get(), std::move(message), limits_, nullptr);
}

Task<Json> ApiClient::postStreamed(std::string path, StreamedBody body) {
  auto message = newMessage(SOUP_METHOD_POST, requestUrl(path, {}));
  soup_message_set_request_body(message.get(), body.contentType.c_str(), body.stream.get(), body.length);
  ApiLimits limits = limits_;
  limits.receive = Millis{0};
  co_return co_await run(uploads_.get(), std::move(message), limits, &body);
}

Task<Json> ApiClient::run(SoupSession* soup, GObjectPtr<SoupMessage> message, ApiLimits limits,
                          StreamedBody* streamed) {
  auto exchange = std::make_shared<Exchange>(*this, soup, std::move(message), Origin::ofApi(), limits,
                                             streamed ? std::move(streamed->onProgress) : Exchange::Progress(),
                                             streamed ? streamed->cancellable : nullptr);
  std::erase_if(inFlight_, [](const auto& weak) { return weak.expired(); });
  inFlight_.push_back(exchange);
  co_return co_await exchange->start();
}

}  // namespace zavilo
