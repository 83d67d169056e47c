#pragma once
// One WebSocket connection attempt as the realtime client sees it: it is
// opened, accepted or refused, carries text frames both ways and ends with a
// close code. The client's logic runs against this interface; production
// opens it with libsoup, tests may put a scripted channel in its place.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zavilo {

class WebSocketChannel {
 public:
  // What a channel reports, always on the main loop and never after close().
  struct Events {
    std::function<void()> accepted;
    std::function<void(const std::string& error)> refused;
    std::function<void(std::string text)> text;
    std::function<void(const std::string& error)> error;
    std::function<void(int closeCode)> ended;
  };

  virtual ~WebSocketChannel() = default;

  // Starts the opening handshake; the events above follow.
  virtual void open(Events events) = 0;
  // Writes one text frame; throws std::runtime_error when it cannot.
  virtual void sendText(std::string_view text) = 0;
  // Closes with `code`, or abandons the handshake; no event follows.
  virtual void close(int code) = 0;
};

// Opens channels for a URL; throws when a channel cannot even be created.
using ChannelConnector = std::function<std::unique_ptr<WebSocketChannel>(const std::string& uri)>;

// The libsoup connector: no extra headers or protocols, libsoup's own
// keepalive off (the client probes by itself) and frames of any size accepted.
ChannelConnector soupChannelConnector();

}  // namespace zavilo
