/*
 * Keeps each WebSocket connection in a Socket record, whose address is the user data of its
 * libsoup signal handlers. Incoming text is parsed, recorded and passed to the handler of its
 * type, inside holdWhile. Outgoing text goes through deliver, which sends it at once or puts it in
 * held_ until the outermost holdWhile ends. A record leaves sockets_ when its connection reports
 * "closed" or when dropAll cuts it. The shared state has no lock, so calls belong on the thread
 * that dispatches the sockets' signals.
 */
#include "fake_server/socket_hub.h"

#include <libsoup/soup.h>

#include <algorithm>
#include <utility>


namespace zavilo::fake {

struct SocketHub::Socket {
  GObjectPtr<SoupWebsocketConnection> connection;
  std::string token;
  std::string userId;
  std::string pairingToken;
  SocketHub* hub = nullptr;

  // Others may still hold a reference to the connection, held_ among them, so the handlers must go
  // before the Socket they point to does.
  ~Socket() {
    if (connection) g_signal_handlers_disconnect_by_data(connection.get(), this);
  }

  bool open() const {
    return soup_websocket_connection_get_state(connection.get()) == SOUP_WEBSOCKET_STATE_OPEN;
  }

  static void onMessage(SoupWebsocketConnection*, gint type, GBytes* message, gpointer data) {
    if (type != SOUP_WEBSOCKET_DATA_TEXT) return;
    auto* self = static_cast<Socket*>(data);
    gsize size = 0;
    const char* bytes = static_cast<const char*>(g_bytes_get_data(message, &size));
    // Text that is not JSON becomes a null value and is still recorded, so received_ also shows
    // malformed frames.
    Json envelope = json::parse(std::string_view(bytes ? bytes : "", size)).value_or(Json());
    // Hub and user are copied out of self because a handler may call dropAll, which destroys this
    // Socket while the callback is still running.
    SocketHub* hub = self->hub;
    std::string userId = self->userId;
    hub->received_.push_back(envelope);
    if (json::text(envelope, "type") == "ping") {
      if (hub->answerPings_) hub->deliver(*self, R"({"type":"pong"})");
      return;
    }
    auto handler = hub->handlers_.find(json::text(envelope, "type"));
    // Pairing sockets have an empty userId, so their frames are recorded but reach no handler.
    FrameHandler copy = handler != hub->handlers_.end() && !userId.empty() ? handler->second : FrameHandler();
    hub->holdWhile([&] {
      if (copy) copy(userId, envelope);  // a copy: the handler may register others
      if (hub->afterEachFrame_) hub->afterEachFrame_();
    });
  }

  // Here forget destroys the Socket, so self must not be used after the call.
  static void onClosed(SoupWebsocketConnection*, gpointer data) {
    auto* self = static_cast<Socket*>(data);
    self->hub->forget(self);
  }
};

SocketHub::SocketHub() = default;

SocketHub::~SocketHub() {
  for (auto& socket : sockets_) {
    if (socket->open()) soup_websocket_connection_close(socket->connection.get(), SOUP_WEBSOCKET_CLOSE_GOING_AWAY, nullptr);
  }
}

void SocketHub::adopt(SoupWebsocketConnection* connection, std::string token, std::string userId,
                      std::string pairingToken) {
  auto socket = std::make_unique<Socket>();
  socket->connection = retainGObject(connection);
  socket->token = std::move(token);
  socket->userId = std::move(userId);
  socket->pairingToken = std::move(pairingToken);
  socket->hub = this;
  // The signals keep a raw pointer to the Socket. It stays valid when sockets_ grows or shrinks
  // because the vector holds pointers, not the records themselves.
  g_signal_connect(connection, "message", G_CALLBACK(&Socket::onMessage), socket.get());
  g_signal_connect(connection, "closed", G_CALLBACK(&Socket::onClosed), socket.get());
  sockets_.push_back(std::move(socket));
}

void SocketHub::forget(Socket* socket) {
  std::erase_if(sockets_, [socket](const auto& held) { return held.get() == socket; });
}

void SocketHub::attachRealtime(SoupWebsocketConnection* connection, std::string token, std::string userId) {
  adopt(connection, std::move(token), std::move(userId), {});
}

void SocketHub::attachPairing(SoupWebsocketConnection* connection, std::string pairingToken) {
  adopt(connection, {}, {}, pairingToken);
  auto queued = pairingQueue_.find(pairingToken);
  if (queued == pairingQueue_.end()) return;
  // The texts leave the queue before they are sent, so a later socket with the same token does not
  // get them again. The record just adopted is the last in sockets_.
  std::vector<std::string> texts = std::move(queued->second);
  pairingQueue_.erase(queued);
  for (const std::string& text : texts) deliver(*sockets_.back(), text);
}

void SocketHub::refuse(SoupWebsocketConnection* connection, int code) {
  // Adopted without any token or user, so that the hub keeps a reference until "closed" arrives
  // and forget removes the record.
  adopt(connection, {}, {}, {});
  soup_websocket_connection_close(connection, static_cast<gushort>(code), "sesión inválida");
}

void SocketHub::deliver(Socket& socket, const std::string& text) {
  if (!socket.open()) return;
  if (holding_) {
    // The connection is held rather than the Socket, which may be gone by the time the text goes
    // out.
    held_.emplace_back(retainGObject(socket.connection.get()), text);
    return;
  }
  soup_websocket_connection_send_text(socket.connection.get(), text.c_str());
}

void SocketHub::holdWhile(const std::function<void()>& change) {
  // A nested call just runs its change; the outermost one sends everything held, in the order it
  // was queued.
  if (holding_) return change();
  holding_ = true;
  change();
  holding_ = false;
  for (const auto& [connection, text] : std::exchange(held_, {})) {
    // Checked again because the change may have closed or cut the connection after the text was
    // held.
    if (soup_websocket_connection_get_state(connection.get()) == SOUP_WEBSOCKET_STATE_OPEN)
      soup_websocket_connection_send_text(connection.get(), text.c_str());
  }
}

void SocketHub::sendToUser(const std::string& userId, const Json& envelope) {
  const std::string text = json::dump(envelope);
  for (auto& socket : sockets_) {
    if (socket->userId == userId) deliver(*socket, text);
  }
}

void SocketHub::sendToPairing(const std::string& pairingToken, const Json& envelope) {
  sendTextToPairing(pairingToken, json::dump(envelope));
}

void SocketHub::sendTextToPairing(const std::string& pairingToken, const std::string& text) {
  bool sent = false;
  for (auto& socket : sockets_) {
    if (socket->pairingToken == pairingToken && socket->open()) {
      deliver(*socket, text);
      sent = true;
    }
  }
  if (!sent) pairingQueue_[pairingToken].push_back(text);
}

void SocketHub::closeToken(const std::string& token, int code) {
  // The records stay in the list here; each is removed later, when its connection reports
  // "closed".
  for (auto& socket : sockets_) {
    if ((socket->token == token || socket->pairingToken == token) && socket->open())
      soup_websocket_connection_close(socket->connection.get(), static_cast<gushort>(code), nullptr);
  }
}

void SocketHub::dropAll() {
  // Detached first: the cut sockets report nothing back into the hub.
  std::vector<std::unique_ptr<Socket>> cut = std::move(sockets_);
  sockets_.clear();
  for (auto& socket : cut) {
    g_signal_handlers_disconnect_by_data(socket->connection.get(), socket.get());
    GIOStream* stream = soup_websocket_connection_get_io_stream(socket->connection.get());
    g_io_stream_close(stream, nullptr, nullptr);
  }
}

void SocketHub::onFrame(std::string type, FrameHandler handler) { handlers_[std::move(type)] = std::move(handler); }

// Returns a copy, so a wrapper can keep it and call it after onFrame has replaced the entry.
SocketHub::FrameHandler SocketHub::handlerOf(const std::string& type) const {
  auto it = handlers_.find(type);
  return it == handlers_.end() ? FrameHandler() : it->second;
}

std::size_t SocketHub::openSockets() const {
  return static_cast<std::size_t>(
      std::count_if(sockets_.begin(), sockets_.end(), [](const auto& socket) { return socket->open(); }));
}

}  // namespace zavilo::fake
