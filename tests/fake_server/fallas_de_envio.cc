/*
 * Puts a queue in front of the handler registered for "message.send". Each send first gets its
 * fault from decidir; while nothing waits and the fault is not a delay, it is applied at once,
 * otherwise the send joins the queue with the time it may leave. One timer runs for the front
 * entry alone, and soltar applies that entry and arms the timer for the next.
 */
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

void FallasDeEnvio::recibir(const std::string& userId, const Json& envelope) {
  const Falla falla = decidir ? decidir(envelope) : Falla::ninguna;
  if (cola_.empty() && falla != Falla::demorar) {
    aplicar(userId, envelope, falla);
    return;
  }
  const std::int64_t ahora = server_.clock().nowMs();
  std::int64_t listoEn = falla == Falla::demorar ? ahora + demora.count() : ahora;
  // Keeps arrival order with a one-millisecond gap. With demora 5000, a send delayed at 0 leaves
  // at 5000, and a plain one arriving at 10 gets max(10, 5001) = 5001.
  if (!cola_.empty()) listoEn = std::max(listoEn, cola_.back().listoEn + 1);
  cola_.push_back({userId, envelope, falla == Falla::demorar ? Falla::ninguna : falla, listoEn});
  // A longer queue already has its timer running.
  if (cola_.size() == 1) programar();
}

void FallasDeEnvio::aplicar(const std::string& userId, const Json& envelope, Falla falla) {
  switch (falla) {
    case Falla::perder:
      ++perdidos_;
      return;
    case Falla::rechazar:
      ++rechazados_;
      FakeEvents(server_).rechazar(userId, json::text(envelope, "chatId"), json::text(envelope, "clientTempId"),
                                   motivoDeRechazo);
      return;
    case Falla::demorar:
    case Falla::ninguna:
      if (original_) original_(userId, envelope);
      return;
  }
}

void FallasDeEnvio::programar() {
  if (cola_.empty()) return;
  const std::int64_t espera = std::max<std::int64_t>(0, cola_.front().listoEn - server_.clock().nowMs());
  timer_ = server_.clock().startTimer(Millis(espera), [this] { soltar(); });
}

void FallasDeEnvio::soltar() {
  EnEspera siguiente = std::move(cola_.front());
  cola_.pop_front();
  aplicar(siguiente.userId, siguiente.envelope, siguiente.falla);
  programar();
}

}  // namespace zavilo::fake
