/*
 * Implements the channel interface on libsoup's asynchronous WebSocket calls. open() starts a
 * handshake whose callback either reports a refusal or stores the connection and attaches the
 * signal handlers that feed the Events. While the handshake runs, a small heap record links the
 * callback to the channel, so the channel may be closed or destroyed first. close() cuts that link
 * or disconnects the handlers, which is how events stop.
 */
#include <libsoup/soup.h>

#include <stdexcept>

#include "core/network/web_socket_channel.h"

namespace zavilo {
namespace {

// Large history answers and board snapshots arrive as single frames; the
// default 128 KiB limit would close the socket on them.
constexpr guint64 kMaxIncomingPayload = 64ull * 1024 * 1024;

// Calls an event through a copy: the handler may close and destroy the
// channel, and with it the stored function, while it runs.
template <typename F, typename... Args>
void emit(const F& event, Args&&... args) {
  if (!event) return;
  F copy = event;
  copy(std::forward<Args>(args)...);
}

// pending_ is set only while a handshake runs and connection_ only after it succeeds. connection_
// stays set when the peer closes, so its presence alone does not mean that frames can be sent.
class SoupChannel : public WebSocketChannel {
 public:
  explicit SoupChannel(std::string uri) : uri_(std::move(uri)) {}

  // Does nothing more if close() has already run, because close() leaves its pointers null.
  ~SoupChannel() override { close(1000); }

  void open(Events events) override {
    events_ = std::move(events);
    session_ = soup_session_new();
    SoupMessage* message = soup_message_new(SOUP_METHOD_GET, uri_.c_str());
    // Thrown before pending_ exists, so no callback is outstanding; the session is released by
    // close().
    if (!message) throw std::runtime_error("dirección de socket inválida");
    cancellable_ = g_cancellable_new();
    pending_ = new Pending{this};
    soup_session_websocket_connect_async(session_, message, nullptr, nullptr, G_PRIORITY_DEFAULT,
                                         cancellable_, &SoupChannel::onConnected, pending_);
    g_object_unref(message);
  }

  void sendText(std::string_view text) override {
    // The state check covers a connection that has started closing but is still held here.
    if (!connection_ || soup_websocket_connection_get_state(connection_) != SOUP_WEBSOCKET_STATE_OPEN)
      throw std::runtime_error("el socket no está abierto");
    GBytes* bytes = g_bytes_new(text.data(), text.size());
    soup_websocket_connection_send_message(connection_, SOUP_WEBSOCKET_DATA_TEXT, bytes);
    g_bytes_unref(bytes);
  }

  void close(int code) override {
    if (pending_) {
      // The connect callback still runs once; it finds no owner and only
      // cleans up after itself.
      pending_->owner = nullptr;
      pending_ = nullptr;
      g_cancellable_cancel(cancellable_);
    }
    g_clear_object(&cancellable_);
    if (connection_) {
      // Must come before the closing handshake: the handlers carry a raw pointer to this channel,
      // and "closed" could otherwise arrive after its destruction.
      g_signal_handlers_disconnect_by_data(connection_, this);
      if (soup_websocket_connection_get_state(connection_) == SOUP_WEBSOCKET_STATE_OPEN)
        soup_websocket_connection_close(connection_, static_cast<gushort>(code), nullptr);
      g_clear_object(&connection_);
    }
    g_clear_object(&session_);
  }

 private:
  // The handshake's owner while it runs; cleared when the channel closes first.
  struct Pending {
    // Not an owning pointer; null tells onConnected() that the channel has let go.
    SoupChannel* owner;
  };

  // Runs once for each handshake that open() starts, whether it succeeds, fails or is cancelled,
  // and frees the Pending record on return.
  static void onConnected(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
    GError* error = nullptr;
    SoupWebsocketConnection* connection =
        soup_session_websocket_connect_finish(SOUP_SESSION(source), result, &error);
    SoupChannel* self = pending->owner;
    if (!self) {
      g_clear_error(&error);
      if (connection) {
        // The handshake can succeed just before the cancellation takes effect, so an unowned
        // connection has to be closed and released here.
        soup_websocket_connection_close(connection, 1000, nullptr);
        g_object_unref(connection);
      }
      return;
    }
    // Cleared before any event is emitted, so a handler that calls close() does not treat the
    // handshake as still running.
    self->pending_ = nullptr;
    g_clear_object(&self->cancellable_);
    if (!connection) {
      // Copied because the GError is freed before the handler sees the text.
      std::string text = error ? error->message : "sin detalle";
      g_clear_error(&error);
      emit(self->events_.refused, text);
      return;
    }
    // The finish call returned a reference of our own, which close() releases.
    self->connection_ = connection;
    soup_websocket_connection_set_max_incoming_payload_size(connection, kMaxIncomingPayload);
    soup_websocket_connection_set_keepalive_interval(connection, 0);
    g_signal_connect(connection, "message", G_CALLBACK(&SoupChannel::onMessage), self);
    g_signal_connect(connection, "error", G_CALLBACK(&SoupChannel::onError), self);
    g_signal_connect(connection, "closed", G_CALLBACK(&SoupChannel::onClosed), self);
    // Stays last, with self untouched afterwards, because the handler may destroy the channel.
    emit(self->events_.accepted);
  }

  static void onMessage(SoupWebsocketConnection*, gint type, GBytes* message, gpointer data) {
    // Binary frames are dropped without an event.
    if (type != SOUP_WEBSOCKET_DATA_TEXT) return;
    gsize size = 0;
    const char* bytes = static_cast<const char*>(g_bytes_get_data(message, &size));
    auto* self = static_cast<SoupChannel*>(data);
    // The explicit size keeps NUL bytes inside the frame, and the fallback covers an empty frame,
    // whose data pointer may be null.
    emit(self->events_.text, std::string(bytes ? bytes : "", size));
  }

  static void onError(SoupWebsocketConnection*, GError* error, gpointer data) {
    auto* self = static_cast<SoupChannel*>(data);
    emit(self->events_.error, std::string(error ? error->message : "sin detalle"));
  }

  static void onClosed(SoupWebsocketConnection* connection, gpointer data) {
    auto* self = static_cast<SoupChannel*>(data);
    int code = soup_websocket_connection_get_close_code(connection);
    emit(self->events_.ended, code);
  }

  std::string uri_;
  Events events_;
  SoupSession* session_ = nullptr;
  GCancellable* cancellable_ = nullptr;
  Pending* pending_ = nullptr;
  SoupWebsocketConnection* connection_ = nullptr;
};

}  // namespace

ChannelConnector soupChannelConnector() {
  return [](const std::string& uri) -> std::unique_ptr<WebSocketChannel> {
    return std::make_unique<SoupChannel>(uri);
  };
}

}  // namespace zavilo
