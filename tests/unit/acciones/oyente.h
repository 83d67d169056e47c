#pragma once
// Someone else's socket on the fake server, for the end-to-end tests of the
// actions: it records what the server announces to that person.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/network/web_socket_client.h"
#include "unit/sending/envio_fixture.h"

namespace zavilo::testing {

// Someone else's socket, recording the envelopes the server sends it.
class Oyente {
 public:
  Oyente(fake::FakeWorkspaceServer& server, const std::string& userId)
      : cliente_(ApiConfig::wsUrl(server.workspace().issueToken(userId))) {
    cliente_.messageStream().connect([this](const std::string& text) {
      if (auto frame = json::parse(text)) frames_.push_back(*frame);
    });
    cliente_.connect();
    EXPECT_TRUE(pumpUntil([&] { return cliente_.conectado(); }));
  }

  // Waits for an envelope of `type` whose payload passes `test`.
  std::optional<Json> esperar(const std::string& type, const std::function<bool(const Json&)>& test = nullptr) {
    std::optional<Json> encontrado;
    pumpUntil([&] { return (encontrado = recibido(type, test)).has_value(); });
    return encontrado;
  }
  // The last such envelope received so far, without waiting.
  std::optional<Json> recibido(const std::string& type, const std::function<bool(const Json&)>& test = nullptr) const {
    std::optional<Json> encontrado;
    for (const Json& frame : frames_) {
      if (json::text(frame, "type") == type && (!test || test(json::map(frame, "payload")))) encontrado = frame;
    }
    return encontrado;
  }

 private:
  WebSocketClient cliente_;
  std::vector<Json> frames_;
};

}  // namespace zavilo::testing
