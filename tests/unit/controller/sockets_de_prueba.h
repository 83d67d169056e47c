#pragma once
// The controller's socket factory in tests: realtime clients on scripted
// channels and the test's clock, and the URLs the controller asked for.

#include <memory>
#include <string>
#include <vector>

#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "unit/realtime/scripted_channel.h"

namespace zavilo::testing {

struct SocketsDePrueba {
  explicit SocketsDePrueba(Clock& clock) : clock(clock) {}

  WorkspaceController::CrearCliente fabrica() {
    return [this](const std::string& uri) {
      uris.push_back(uri);
      WebSocketClient::Options options;
      options.connector = conector.connector();
      options.clock = &clock;
      options.seed = 1;
      return std::make_unique<WebSocketClient>(uri, std::move(options));
    };
  }

  // Whether a client was made and asked to connect.
  bool abierto() const { return uris.size() == 1 && !conector.channels.empty(); }
  // The server accepts the channel being opened.
  void aceptar() { conector.last().events.accepted(); }

  Clock& clock;
  std::vector<std::string> uris;
  ScriptedConnector conector;
};

}  // namespace zavilo::testing
