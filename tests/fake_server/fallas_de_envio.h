#pragma once
// Faults on the sends that clients make over "/ws": a "message.send" can be
// lost on the way, refused with "message.rejected", or taken only later. A
// slow server still takes sends in the order they came, one per
// millisecond (on the server's clock), so a delayed send holds back the
// sends behind it. Every send that goes through reaches the handler
// registered before, which stores and echoes it.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "core/runtime/clock.h"
#include "core/utils/json.h"
#include "fake_server/socket_hub.h"

namespace zavilo::fake {

class FakeWorkspaceServer;

class FallasDeEnvio {
 public:
  enum class Falla { ninguna, perder, rechazar, demorar };

  // Takes over "message.send" from the handler registered so far.
  explicit FallasDeEnvio(FakeWorkspaceServer& server);
  // Gives "message.send" back to that handler; sends still waiting are lost.
  ~FallasDeEnvio();
  FallasDeEnvio(const FallasDeEnvio&) = delete;
  FallasDeEnvio& operator=(const FallasDeEnvio&) = delete;

  // The fault for each send; none lets every send through.
  std::function<Falla(const Json& envelope)> decidir;
  Millis demora{5000};
  std::string motivoDeRechazo = "El servidor no pudo guardar el mensaje";

  std::size_t perdidos() const { return perdidos_; }
  std::size_t rechazados() const { return rechazados_; }
  // Sends not taken yet: delayed ones and those behind them.
  std::size_t enEspera() const { return cola_.size(); }

 private:
  struct EnEspera {
    std::string userId;
    Json envelope;
    Falla falla;
    std::int64_t listoEn;
  };

  void recibir(const std::string& userId, const Json& envelope);
  void aplicar(const std::string& userId, const Json& envelope, Falla falla);
  void programar();
  void soltar();

  FakeWorkspaceServer& server_;
  SocketHub::FrameHandler original_;
  std::deque<EnEspera> cola_;
  Timer timer_;
  std::size_t perdidos_ = 0;
  std::size_t rechazados_ = 0;
};

}  // namespace zavilo::fake
