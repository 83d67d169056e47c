#pragma once
// A connected workspace for the realtime tests: the workspace on the fake
// server (`EspacioEnServidor`) and controllers loaded from it. A controller's
// socket is scripted (the test hands frames in and reads what was written)
// or real (the fake server sends its events). Timers run on a manual clock.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake_server/realtime_events.h"
#include "features/workspace/data/local/noop_local_store.h"
#include "support/espacio_en_servidor.h"
#include "support/main_loop_pump.h"
#include "support/task_outcome.h"
#include "unit/controller/controller_access.h"
#include "unit/controller/sockets_de_prueba.h"

namespace zavilo::testing {

class EspacioDePrueba : public ::testing::Test, public EspacioEnServidor {
 public:
  // An envelope as the server writes it; a null `chatId` leaves the key out.
  static Json sobre(const std::string& type, const Json& chatId, Json payload) {
    Json envelope{{"type", type}};
    if (!chatId.is_null()) envelope["chatId"] = chatId;
    envelope["payload"] = std::move(payload);
    return envelope;
  }

 protected:
  using Access = WorkspaceControllerTestAccess;

  // A controller on the fake server; `socketReal` connects it to the fake
  // server's "/ws", else its socket is scripted.
  std::unique_ptr<WorkspaceController> crear(bool socketReal = false,
                                             std::shared_ptr<LocalStore> store = std::make_shared<NoopLocalStore>()) {
    WorkspaceController::Opciones opciones = opcionesDeController();
    opciones.localStore = std::move(store);
    if (!socketReal) opciones.crearCliente = sockets.fabrica();
    return std::make_unique<WorkspaceController>(std::move(opciones));
  }

  // The start-up, to its end.
  static void cargar(WorkspaceController& controller) { esperar(controller.loadFromBackend()); }

  // Runs a task to its end on the main loop.
  static void esperar(Task<> task) {
    auto outcome = watch(std::move(task));
    EXPECT_TRUE(pumpUntil([&] { return outcome->done; }));
  }
  template <typename T>
  static T esperar(Task<T> task) {
    auto outcome = watch(std::move(task));
    EXPECT_TRUE(pumpUntil([&] { return outcome->done; }));
    return outcome->value.value_or(T{});
  }

  // A loaded controller, with Lucía's chat's history, whose scripted socket
  // is open, listened to.
  WorkspaceController& conectado() {
    controller = crear();
    cargar(*controller);
    // The start-up's history load of the active chat runs on its own.
    EXPECT_TRUE(pumpUntil([&] { return Access::historiaCargada(*controller).contains(controller->activeChatId); }));
    esperar(controller->loadMessages("c-lucia"));
    sockets.aceptar();
    escucha = controller->addListener([this] { ++avisos; });
    return *controller;
  }

  // The scripted socket drops and, after the client's first back-off (at
  // most 1 s), the server accepts it again.
  void reconectar() {
    sockets.conector.last().events.error("se cortó");
    const std::size_t antes = sockets.conector.channels.size();
    clock.advance(Millis(1000));
    EXPECT_EQ(sockets.conector.channels.size(), antes + 1);
    sockets.aceptar();
  }

  // Hands a frame in through the scripted socket.
  void recibir(const Json& frame) { recibirTexto(json::dump(frame)); }
  void recibirTexto(const std::string& text) { sockets.conector.last().events.text(text); }

  Json& chat(const std::string& id) { return *Access::chat(*controller, id); }
  Json& mensajes(const std::string& id) { return chat(id)["messages"]; }

  fake::FakeEvents events{server};
  SocketsDePrueba sockets{clock};
  std::unique_ptr<WorkspaceController> controller;
  ScopedConnection escucha;
  int avisos = 0;
};

}  // namespace zavilo::testing
