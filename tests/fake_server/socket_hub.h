#pragma once
// The fake server's WebSocket side at "/ws": realtime sockets opened with a
// device token, and pairing sockets opened with a pairing token and its
// secret. Events go out to a user's sockets or to one pairing socket; frames
// that clients send are recorded and handed to the handler of their "type".
// A client's liveness probe {"type":"ping"} is answered {"type":"pong"} on
// the socket it came from, as the real server does.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/runtime/gobject_ptr.h"
#include "core/utils/json.h"

typedef struct _SoupWebsocketConnection SoupWebsocketConnection;

namespace zavilo::fake {

class SocketHub {
 public:
  // Gets the user and the whole envelope of a frame sent by a client.
  using FrameHandler = std::function<void(const std::string& userId, const Json& envelope)>;

  SocketHub();
  ~SocketHub();
  SocketHub(const SocketHub&) = delete;
  SocketHub& operator=(const SocketHub&) = delete;

  // Takes a realtime socket of a live token.
  void attachRealtime(SoupWebsocketConnection* connection, std::string token, std::string userId);
  // Takes a pairing socket and sends it what was queued for it.
  void attachPairing(SoupWebsocketConnection* connection, std::string pairingToken);
  // Accepts and at once closes with `code` (4401 for a token that is not live).
  void refuse(SoupWebsocketConnection* connection, int code);

  void sendToUser(const std::string& userId, const Json& envelope);
  // Sends now, or as soon as that pairing socket opens.
  void sendToPairing(const std::string& pairingToken, const Json& envelope);
  // The same with any text, JSON or not.
  void sendTextToPairing(const std::string& pairingToken, const std::string& text);

  // Closes the sockets of a device token, or of a pairing token, with a
  // close frame carrying `code`.
  void closeToken(const std::string& token, int code);
  // Cuts every socket without a close frame, as a network failure would.
  void dropAll();

  // Whether probes are answered (on by default); off, a test sees what the
  // client does when its probe goes unanswered.
  void answerPings(bool on) { answerPings_ = on; }

  // Routes the frames of one "type" to a handler (one handler per type).
  void onFrame(std::string type, FrameHandler handler);
  // Runs after every frame a client sent has been handled, before the
  // frames its handler sent go out.
  void afterEachFrame(std::function<void()> done) { afterEachFrame_ = std::move(done); }
  // Runs `change`, holding back the frames it sends until it has ended: the
  // server keeps a change before anyone hears of it.
  void holdWhile(const std::function<void()>& change);
  // The handler of a type, or none; lets a test wrap it.
  FrameHandler handlerOf(const std::string& type) const;

  std::size_t openSockets() const;
  // Every frame received from clients, in order, parsed (null when not JSON).
  const std::vector<Json>& receivedFrames() const { return received_; }

 private:
  struct Socket;

  void adopt(SoupWebsocketConnection* connection, std::string token, std::string userId, std::string pairingToken);
  void forget(Socket* socket);
  void deliver(Socket& socket, const std::string& text);

  std::vector<std::unique_ptr<Socket>> sockets_;
  std::map<std::string, std::vector<std::string>> pairingQueue_;
  std::map<std::string, FrameHandler> handlers_;
  std::function<void()> afterEachFrame_;
  bool holding_ = false;
  std::vector<std::pair<GObjectPtr<SoupWebsocketConnection>, std::string>> held_;
  std::vector<Json> received_;
  bool answerPings_ = true;
};

}  // namespace zavilo::fake
