// The steps the controller's actions share, on the controller: the confirmed
// server step in both workspaces, and one message replaced in memory and in
// a real cache file.

#include <gtest/gtest.h>

#include "features/workspace/data/local/sqlite_local_store.h"
#include "support/temp_dir.h"
#include "unit/controller/controller_fixture.h"

namespace zavilo::testing {
namespace {

using Texto = std::optional<std::string>;

// Checks the steps that several controller actions are built on, reached through Access because
// they are not public actions. One confirms a change with the server and reverts it on refusal;
// the others replace a message in memory and in the cache. Each test builds a controller with
// crear or crearDemo, fills it with sembrar if it needs messages, and then reads the notifications
// counted in avisos_ and the rows returned by guardados. Both kinds of controller get the same
// real store, so an empty cache means that nothing was written.
Task<> fallaCon(int status, std::string mensaje) {
  throw ApiException(status, std::move(mensaje));
  // Never reached, but it makes this function a coroutine: the exception is then thrown inside the
  // task and not at the call. Taking mensaje by value keeps the text alive in the coroutine's
  // frame.
  co_return;
}

class PasosCompartidosTest : public ControllerFixture {
 protected:
  PasosCompartidosTest() {
    store_ = std::make_shared<SqliteLocalStore>(dir_ / "zavilo_local.db");
    terminar(store_->init());
  }

  // Sets just the cache and the clock, with nothing to reach a server through, which is what makes
  // this the demo workspace.
  WorkspaceController& crearDemo() {
    WorkspaceController::Opciones opciones;
    opciones.localStore = store_;
    opciones.clock = &clock_;
    controller_ = std::make_unique<WorkspaceController>(std::move(opciones));
    escucha_ = controller_->addListener([this] { ++avisos_; });
    return *controller_;
  }

  // Writes the chats directly into memory, so the cache stays empty. The counter is cleared last,
  // so a test counts the notifications of its own action alone.
  void sembrar() {
    Access::chats(*controller_) = {
        {{"id", "a"}, {"name", "A"}, {"messages", Json::array({{{"id", "m1"}, {"text", "hola"}}})}}};
    avisos_ = 0;
  }

  std::vector<Json> guardados() { return *terminar(store_->loadMessages("a", 50))->value; }

  TempDir dir_;
  std::shared_ptr<SqliteLocalStore> store_;
};

TEST_F(PasosCompartidosTest, TheDemoWorkspaceNeitherRunsTheStepNorReverts) {
  crearDemo();
  bool paso = false;
  bool deshecho = false;
  auto resultado = terminar(Access::confirmarEnServer(
      *controller_,
      [&paso]() -> Task<> {
        paso = true;
        co_return;
      },
      [&deshecho] { deshecho = true; }, "No se pudo quitar al miembro"));
  // The demo has no server to confirm with, so the step counts as done and the local change
  // stands.
  EXPECT_EQ(*resultado->value, std::nullopt);
  EXPECT_FALSE(paso);
  EXPECT_FALSE(deshecho);
}

TEST_F(PasosCompartidosTest, ARefusedStepRevertsNotifiesAndExplains) {
  crear(store_);
  sembrar();
  bool deshecho = false;
  auto resultado = terminar(Access::confirmarEnServer(
      *controller_, [] { return fallaCon(500, "  "); }, [&deshecho] { deshecho = true; },
      "No se pudo quitar al miembro"));
  // The server's reason is blank, so the caller's text is shown with the advice to retry.
  EXPECT_EQ(*resultado->value, Texto("No se pudo quitar al miembro. Revisá la conexión y probá de nuevo."));
  EXPECT_TRUE(deshecho);
  EXPECT_EQ(avisos_, 1);
  // The log keeps the raw message: one space from the format and two from the blank reason.
  EXPECT_EQ(lineas_.back(), "[server] No se pudo quitar al miembro: ApiException(500):   ");
}

TEST_F(PasosCompartidosTest, AMessageNoLongerInMemoryIsLeftAlone) {
  crear(store_);
  sembrar();
  // Two ways to miss: an unknown message in a known chat, then a known message id in an unknown
  // chat.
  Access::reemplazarMensaje(*controller_, "a", "m9", {{"id", "m9"}, {"text", "x"}});
  Access::reemplazarMensaje(*controller_, "b", "m1", {{"id", "m1"}, {"text", "x"}});
  EXPECT_EQ(avisos_, 0);
  EXPECT_EQ(Access::mensajeEnMemoria(*controller_, "a", "m1")->at("text"), "hola");
  EXPECT_TRUE(guardados().empty());
}

TEST_F(PasosCompartidosTest, AReplacedMessageIsCachedOnlyWhenConnected) {
  // The demo round has to come first: both rounds share one cache file, and the row written when
  // connected would still be there for the demo's count of 0.
  for (bool conectado : {false, true}) {
    SCOPED_TRACE(conectado ? "conectado" : "demo");
    if (conectado) {
      crear(store_);
    } else {
      crearDemo();
    }
    sembrar();
    Access::reemplazarMensaje(*controller_, "a", "m1", {{"id", "m1"}, {"text", "editado"}});
    EXPECT_EQ(Access::mensajeEnMemoria(*controller_, "a", "m1")->at("text"), "editado");
    EXPECT_EQ(avisos_, 1);
    EXPECT_EQ(guardados().size(), conectado ? 1u : 0u);
  }
}

TEST_F(PasosCompartidosTest, TheFineReplacementTellsOnlyTheChat) {
  crear(store_);
  sembrar();
  int delChat = 0;
  // afectaA is asked during the notification and adds 1 or 0, so the total is 1 only if the notice
  // came and was about chat a.
  auto escucha = controller_->avisoMensajes.addListener([&] { delChat += controller_->avisoMensajes.afectaA("a"); });
  Access::reemplazarMensajeFino(*controller_, "a", "m1", {{"id", "m1"}, {"text", "fino"}});
  EXPECT_EQ(avisos_, 0);
  EXPECT_EQ(delChat, 1);
  EXPECT_FALSE(controller_->avisoMensajes.afectaA("b"));
  // The finer notification changes who is told, not what is stored: the message is still cached.
  EXPECT_EQ(guardados().size(), 1u);
}

}  // namespace
}  // namespace zavilo::testing
