#pragma once
// The wait of a new device for its link: a socket of its own on the pairing
// URL, separate from the realtime client, with no watchdog and no
// reconnection. The first "device.linked" frame carrying a token saves the
// session and completes the wait; a lost socket fails it with
// "Conexión perdida".

#include <memory>
#include <string>

#include "core/network/web_socket_channel.h"
#include "core/runtime/alive.h"
#include "core/runtime/task.h"

namespace zavilo {

class SessionStore;

class PairingWaiter {
 public:
  // Opens the socket on `url` at once.
  PairingWaiter(const ChannelConnector& connector, const std::string& url, SessionStore& session);
  // Stops listening and closes the socket, as `cancel` does.
  ~PairingWaiter();
  PairingWaiter(const PairingWaiter&) = delete;
  PairingWaiter& operator=(const PairingWaiter&) = delete;

  // Completes when this device is linked and its token saved; fails with
  // `ApiException` when the socket is lost. A socket that the server closes
  // in order leaves it pending: the linking screen's own timer starts over.
  // Once the wait is cancelled or the waiter destroyed, it ends with
  // `TaskCancelled` at the main loop's next turn. Await it once.
  Task<> future() const { return done_.task(); }

  // Stops listening, then closes the socket.
  Task<> cancel();

 private:
  void onFrame(const std::string& text);
  void onLost(const std::string& reason);
  void stop();

  SessionStore& session_;
  Completion<> done_;
  std::unique_ptr<WebSocketChannel> channel_;
  Alive alive_;
};

}  // namespace zavilo
