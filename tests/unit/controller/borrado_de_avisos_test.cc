/*
 * Ties chat reading to the removal of system notifications. A connected controller asks the
 * notifier to clear one chat whenever it is opened or read elsewhere, and barrerAvisosLeidos
 * clears the already read chats of a list in one call. A recording notifier replaces the system
 * service; its tasks finish without suspending, so the tests need no event loop.
 */
#include "features/workspace/presentation/controllers/borrado_de_avisos.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "core/runtime/debug_log.h"
#include "support/manual_clock.h"
#include "support/task_outcome.h"
#include "unit/controller/sockets_de_prueba.h"

namespace zavilo {
namespace {

struct NotificadorDePrueba : BorradorDeAvisos {
  Task<> borrarChat(std::string chatId) override {
    borrados.push_back(chatId);
    co_return;
  }
  // Parameters are taken by value so that the coroutine owns them. The call is recorded before the
  // failure is thrown, so a failed sweep still leaves its trace.
  Task<> borrarChats(std::vector<std::string> chatIds) override {
    barridos.push_back(chatIds);
    if (falla) throw std::runtime_error("sin servicio de avisos");
    co_return;
  }
  std::vector<std::string> borrados;
  std::vector<std::vector<std::string>> barridos;
  bool falla = false;
};

TEST(BorradoDeAvisos, OpeningAChatOrReadingItElsewhereRemovesItsNotifications) {
  testing::ManualClock clock;
  testing::SocketsDePrueba sockets(clock);
  WorkspaceController::Opciones opciones;
  opciones.clock = &clock;
  opciones.crearCliente = sockets.fabrica();
  // Declared after the clock and the sockets it uses, so it is destroyed before them.
  WorkspaceController controller(std::move(opciones));
  NotificadorDePrueba notificador;
  conectarBorradoDeAvisos(controller, notificador);
  controller.openChat("2");
  controller.alLeerseEnOtroLado("3");
  EXPECT_EQ(notificador.borrados, (std::vector<std::string>{"2", "3"}));
}

TEST(BorradoDeAvisos, SweepsTheReadChatsInOneCall) {
  // A missing unreadCount counts as read, a count of 2 keeps its notification, and a chat whose id
  // is not a string is skipped.
  std::vector<Json> chats = {{{"id", "leido"}, {"unreadCount", 0}},
                             {{"id", "sin_cuenta"}},
                             {{"id", "pendiente"}, {"unreadCount", 2}},
                             {{"id", 7}, {"unreadCount", 0}}};
  std::vector<const Json*> lista;
  // These pointers stay valid because chats no longer grows.
  for (const Json& chat : chats) lista.push_back(&chat);
  NotificadorDePrueba notificador;
  EXPECT_TRUE(testing::watch(barrerAvisosLeidos(lista, notificador))->done);
  EXPECT_EQ(notificador.barridos, (std::vector<std::vector<std::string>>{{"leido", "sin_cuenta"}}));

  EXPECT_TRUE(testing::watch(barrerAvisosLeidos({&chats[2]}, notificador))->done);
  // With nothing read the notifier is not called at all, not even with an empty list.
  EXPECT_EQ(notificador.barridos.size(), 1u);
}

TEST(BorradoDeAvisos, AFailedSweepIsOneDebugLine) {
  std::vector<std::string> lineas;
  setDebugLogSink([&](std::string_view line) { lineas.emplace_back(line); });
  Json chat = {{"id", "leido"}};
  NotificadorDePrueba notificador;
  notificador.falla = true;
  auto barrido = testing::watch(barrerAvisosLeidos({&chat}, notificador));
  // The sink refers to a local list, so it is removed before that list goes away.
  setDebugLogSink(nullptr);
  EXPECT_TRUE(barrido->done);
  // The exception stops inside the sweep: its caller sees a normal end, and the message survives
  // only in the log line.
  EXPECT_EQ(barrido->error, nullptr);
  EXPECT_EQ(lineas, (std::vector<std::string>{"[avisos] no pude barrer las notificaciones leídas: sin servicio de avisos"}));
}

}  // namespace
}  // namespace zavilo
