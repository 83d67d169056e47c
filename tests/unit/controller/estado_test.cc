// The controller's state in the demo workspace: construction, batched
// notification, view-state setters, disconnection and disposal.

#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "support/manual_clock.h"
#include "unit/controller/controller_access.h"
#include "unit/controller/sockets_de_prueba.h"

namespace zavilo {
namespace {

using Access = WorkspaceControllerTestAccess;

// Each test gets a fresh demo controller whose clock and sockets belong to the test. The listener
// is attached only after construction, so `avisos_` counts what the test body causes and not what
// building the controller may have announced.
class EstadoTest : public ::testing::Test {
 protected:
  EstadoTest() {
    WorkspaceController::Opciones opciones;
    opciones.clock = &clock_;
    opciones.crearCliente = sockets_.fabrica();
    controller_ = std::make_unique<WorkspaceController>(std::move(opciones));
    escucha_ = controller_->addListener([this] { ++avisos_; });
  }

  // Declaration order matters: `sockets_` is built from `clock_`, and members are destroyed in
  // reverse, so the listener goes first, then the controller, and only then the sockets and the
  // clock it was given.
  testing::ManualClock clock_;
  testing::SocketsDePrueba sockets_{clock_};
  std::unique_ptr<WorkspaceController> controller_;
  ScopedConnection escucha_;
  int avisos_ = 0;
};

TEST_F(EstadoTest, TheDemoWorkspaceHoldsItsDataAndHasOpenedItsSocket) {
  EXPECT_EQ(Access::chats(*controller_).size(), 3u);
  EXPECT_EQ(controller_->contacts().size(), 8u);
  EXPECT_TRUE(controller_->chatsListos());
  EXPECT_EQ(controller_->activeChat()["id"], "1");
  ASSERT_TRUE(sockets_.abierto());
  EXPECT_EQ(sockets_.uris[0], "ws://127.0.0.1:8080/ws");
  EXPECT_EQ(avisos_, 0);
}

struct CasoDeLote {
  // Becomes the suffix of the generated test's name, so it must be unique within its list and hold
  // only letters, digits and underscores.
  const char* nombre;
  std::function<void(WorkspaceController&)> pasos;
  int avisos;
};

class Lotes : public EstadoTest, public ::testing::WithParamInterface<CasoDeLote> {};

// Runs one case against a new controller, so the expected count covers that case's steps alone. An
// empty batch gives 0, since closing a batch does not notify unless something asked for it.
TEST_P(Lotes, GiveAtMostOneNotification) {
  GetParam().pasos(*controller_);
  EXPECT_EQ(avisos_, GetParam().avisos);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Lotes,
    ::testing::Values(
        CasoDeLote{"vacio", [](WorkspaceController& c) { c.agrupar([] {}); }, 0},
        CasoDeLote{"tres_avisos",
                   [](WorkspaceController& c) {
                     c.agrupar([&] {
                       c.notifyListeners();
                       c.notifyListeners();
                       c.notifyListeners();
                     });
                   },
                   1},
        CasoDeLote{"anidados",
                   [](WorkspaceController& c) {
                     // The three requests are made at depths one, two and three. Only the end of
                     // the outermost batch may notify, so the total is 1; notifying at the end of
                     // each inner batch would give more.
                     c.agrupar([&] {
                       c.notifyListeners();
                       c.agrupar([&] { c.notifyListeners(); });
                       c.agrupar([&] { c.agrupar([&] { c.notifyListeners(); }); });
                     });
                   },
                   1},
        CasoDeLote{"fuera_de_lote", [](WorkspaceController& c) { c.notifyListeners(); }, 1},
        CasoDeLote{"abrir_un_chat", [](WorkspaceController& c) { c.openChat("2"); }, 1},
        CasoDeLote{"cerrar_dos_veces",
                   [](WorkspaceController& c) {
                     // The first close changes the state and notifies; the second finds the chat
                     // already closed and adds nothing, so the count stays at 1.
                     c.cerrarChat();
                     c.cerrarChat();
                   },
                   1},
        CasoDeLote{"despues_de_dispose",
                   [](WorkspaceController& c) {
                     // Disposal happens inside an open batch, so the end of that batch must stay
                     // silent too, as must the later call outside it.
                     c.agrupar([&] {
                       c.dispose();
                       c.notifyListeners();
                     });
                     c.notifyListeners();
                   },
                   0}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(EstadoTest, ABatchWhoseActionThrowsStillNotifiesOnceAndRethrows) {
  EXPECT_THROW(controller_->agrupar([&] {
    controller_->notifyListeners();
    throw std::runtime_error("falla");
  }),
               std::runtime_error);
  EXPECT_EQ(avisos_, 1);
  // Proves that the throw left no batch open. If the depth had stayed raised, this request would
  // still be held back and the count would remain 1 instead of reaching 2.
  controller_->agrupar([&] { controller_->notifyListeners(); });
  EXPECT_EQ(avisos_, 2);
}

struct CasoDeSetter {
  const char* nombre;
  std::function<void(WorkspaceController&)> poner;
  int avisos;
};

class Setters : public EstadoTest, public ::testing::WithParamInterface<CasoDeSetter> {};

// Pins which setters compare before notifying. Passing false to either mobile flag gives 0 and
// passing true to the chat flag gives 1, so the chat flag starts as false and an equal value is
// ignored. The other setters listed here notify once on the call made.
TEST_P(Setters, NotifyByTheirRule) {
  GetParam().poner(*controller_);
  EXPECT_EQ(avisos_, GetParam().avisos);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Setters,
    ::testing::Values(
        CasoDeSetter{"chat_en_movil_igual", [](WorkspaceController& c) { c.setShowChatOnMobile(false); }, 0},
        CasoDeSetter{"chat_en_movil_distinto", [](WorkspaceController& c) { c.setShowChatOnMobile(true); }, 1},
        CasoDeSetter{"panel_derecho_igual", [](WorkspaceController& c) { c.setShowRightPanelOnMobile(false); }, 0},
        CasoDeSetter{"panel_izquierdo_igual", [](WorkspaceController& c) { c.setLeftPanelMode("chats"); }, 1},
        CasoDeSetter{"barra_derecha_igual", [](WorkspaceController& c) { c.setShowRightSidebar(false); }, 1},
        CasoDeSetter{"busqueda_de_contactos", [](WorkspaceController& c) { c.setSearchContactQuery(""); }, 1},
        CasoDeSetter{"busqueda_de_chats", [](WorkspaceController& c) { c.setChatSearchQuery("a"); }, 1},
        CasoDeSetter{"filtro", [](WorkspaceController& c) { c.setChatFilter("todos"); }, 1},
        CasoDeSetter{"info_del_perfil", [](WorkspaceController& c) { c.setProfileInfo("x"); }, 1}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(EstadoTest, WorkspaceInfoOpensTheSidebarAndClosesBackToTheList) {
  controller_->openWorkspaceInfo();
  EXPECT_EQ(controller_->rightPanelMode, "info");
  EXPECT_TRUE(controller_->showRightSidebar());
  // Closing puts the panel mode back to "list" but leaves the sidebar open. Opening and closing
  // notify once each, which makes the 2 below.
  controller_->closeWorkspaceInfo();
  EXPECT_EQ(controller_->rightPanelMode, "list");
  EXPECT_TRUE(controller_->showRightSidebar());
  EXPECT_EQ(avisos_, 2);
}

TEST_F(EstadoTest, DisconnectingNotifiesOnlyWhenItWasConnected) {
  // The fixture's socket was opened but not accepted, so there is no connected state to lose: the
  // client is dropped without a notification.
  controller_->desconectar();
  EXPECT_EQ(avisos_, 0);
  EXPECT_EQ(Access::cliente(*controller_), nullptr);

  WorkspaceController::Opciones opciones;
  opciones.clock = &clock_;
  // A second set of sockets keeps this connection apart from the fixture's. The listener is added
  // before `aceptar`, so the count goes to 1 on connecting and to 2 on disconnecting.
  testing::SocketsDePrueba otros(clock_);
  opciones.crearCliente = otros.fabrica();
  WorkspaceController conectado(std::move(opciones));
  int avisos = 0;
  ScopedConnection escucha = conectado.addListener([&] { ++avisos; });
  otros.aceptar();
  EXPECT_TRUE(conectado.isConnected);
  EXPECT_EQ(avisos, 1);
  conectado.desconectar();
  EXPECT_FALSE(conectado.isConnected);
  EXPECT_EQ(avisos, 2);
  EXPECT_TRUE(otros.conector.last().closed);
}

TEST_F(EstadoTest, ActiveChatFallsBackToTheFirstChatThenToOneSharedEmptyChat) {
  controller_->activeChatId = "no-existe";
  EXPECT_EQ(controller_->activeChat()["id"], "1");
  Access::chats(*controller_).clear();
  const Json& vacio = controller_->activeChat();
  // Compares addresses, not contents: with no chats left, both calls must return the same object,
  // so a reference held by a caller does not point at a temporary.
  EXPECT_EQ(&vacio, &controller_->activeChat());
  EXPECT_EQ(vacio["id"], "");
  EXPECT_EQ(vacio["messages"], Json::array());
}

TEST_F(EstadoTest, DisposeClosesTheFineNotifiersAndTheSocketAndStaysQuiet) {
  int finos = 0;
  ScopedConnection escucha = controller_->avisoMensajes.addListener([&] { ++finos; });
  // Everything after this line runs on a disposed controller. The fine notifier, the general one
  // and a late disconnect must all be accepted without reaching a listener, and disposing must not
  // notify either.
  controller_->dispose();
  controller_->avisoMensajes.avisar("1");
  controller_->notifyListeners();
  controller_->desconectar();
  EXPECT_EQ(finos, 0);
  EXPECT_EQ(avisos_, 0);
  EXPECT_TRUE(sockets_.conector.last().closed);
}

TEST_F(EstadoTest, ChatNameOnlyForANonBlankTextName) {
  // Two spaces count as blank and the number 7 is not text, so both give no name, just like the
  // unknown id "nada".
  Access::chats(*controller_).push_back({{"id", "blanco"}, {"name", "  "}});
  Access::chats(*controller_).push_back({{"id", "numero"}, {"name", 7}});
  EXPECT_EQ(controller_->chatNameById("1"), "Workspace Alpha");
  EXPECT_EQ(controller_->chatNameById("blanco"), std::nullopt);
  EXPECT_EQ(controller_->chatNameById("numero"), std::nullopt);
  EXPECT_EQ(controller_->chatNameById("nada"), std::nullopt);
}

}  // namespace
}  // namespace zavilo
