#include "fake_server/fallas_de_envio.h"

#include <algorithm>

#include "fake_server/fake_workspace_server.h"
#include "fake_server/realtime_events.h"

namespace zavilo::fake {

FallasDeEnvio::FallasDeEnvio(FakeWorkspaceServer& server)
    : server_(server), original_(server.sockets().handlerOf("message.send")) {
  server_.sockets().onFrame("message.send",
                            [this](const std::string& userId, const Json& envelope) { recibir(userId, envelope); });
}

FallasDeEnvio::~FallasDeEnvio() { server_.sockets().onFrame("message.send", original_); }

std::size_t FallasDeEnvio::enEspera() const {
  return static_cast<std::size_t>(
      std::count_if(demorados_.begin(), demorados_.end(), [](const Timer& timer) { return timer.isActive(); }));
}

void FallasDeEnvio::recibir(const std::string& userId, const Json& envelope) {
  switch (decidir ? decidir(envelope) : Falla::ninguna) {
    case Falla::perder:
      ++perdidos_;
      return;
    case Falla::rechazar:
      ++rechazados_;
      FakeEvents(server_).rechazar(userId, json::text(envelope, "chatId"), json::text(envelope, "clientTempId"),
                                   motivoDeRechazo);
      return;
    case Falla::demorar:
      demorados_.remove_if([](const Timer& timer) { return !timer.isActive(); });
      demorados_.push_back(server_.clock().startTimer(demora, [this, userId, envelope] {
        if (original_) original_(userId, envelope);
      }));
      return;
    case Falla::ninguna:
      if (original_) original_(userId, envelope);
      return;
  }
}

}  // namespace zavilo::fake
