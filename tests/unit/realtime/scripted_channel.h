#pragma once
// A channel the test drives by hand: it records what the client writes and
// lets the test accept, refuse, deliver frames or end the connection.

#include <memory>
#include <string>
#include <vector>

#include "core/network/web_socket_channel.h"

namespace zavilo::testing {

struct ScriptedChannel : WebSocketChannel {
  Events events;
  std::vector<std::string> written;
  int closedWith = 0;
  bool closed = false;

  void open(Events e) override { events = std::move(e); }
  void sendText(std::string_view text) override { written.emplace_back(text); }
  void close(int code) override {
    closed = true;
    closedWith = code;
  }
};

// Hands out scripted channels and keeps a view of each (they stay readable
// after the client dropped them).
struct ScriptedConnector {
  std::vector<std::shared_ptr<ScriptedChannel>> channels;

  ChannelConnector connector() {
    return [this](const std::string&) -> std::unique_ptr<WebSocketChannel> {
      auto channel = std::make_shared<ScriptedChannel>();
      channels.push_back(channel);
      return std::make_unique<Proxy>(channel);
    };
  }
  ScriptedChannel& last() { return *channels.back(); }

 private:
  struct Proxy : WebSocketChannel {
    explicit Proxy(std::shared_ptr<ScriptedChannel> target) : target(std::move(target)) {}
    void open(Events e) override { target->open(std::move(e)); }
    void sendText(std::string_view text) override { target->sendText(text); }
    void close(int code) override { target->close(code); }
    std::shared_ptr<ScriptedChannel> target;
  };
};

}  // namespace zavilo::testing
