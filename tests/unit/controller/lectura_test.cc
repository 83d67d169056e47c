// Opening chats, the unread divider and read marks in a connected
// workspace.

#include <gtest/gtest.h>

#include "unit/controller/controller_fixture.h"

namespace zavilo::testing {
namespace {

// By default the message is an ordinary one from someone else, the kind that counts as unread;
// tests override `isMe` or `type` to build the exceptions.
Json mensaje(std::string id, std::int64_t ms, bool isMe = false, std::string type = "user") {
  return {{"id", std::move(id)}, {"createdAtMs", ms}, {"isMe", isMe}, {"type", std::move(type)}, {"text", "hola"}};
}

class LecturaTest : public ControllerFixture {
 protected:
  // The chat list is scripted before the controller is created and loaded, so both chats are there
  // when a test starts: "a" with 5 unread and "b" with 3. Notifications from loading are then
  // cleared from the count.
  LecturaTest() {
    repo_->responderSiempre("fetchChats",
                            Json::array({{{"id", "a"}, {"lastMessageAtMs", 20}, {"unreadCount", 5}},
                                         {{"id", "b"}, {"lastMessageAtMs", 10}, {"unreadCount", 3}}}));
    crear();
    terminar(controller_->loadFromBackend());
    avisos_ = 0;
  }

  int leidos(const std::string& chatId) const {
    int n = 0;
    for (const auto& llamada : repo_->llamadas) {
      // The method is checked first, so `args[0]` is read only on `markRead` entries. Others, such
      // as `fetchChats`, have no arguments at all.
      n += llamada->metodo == "markRead" && llamada->args[0] == chatId ? 1 : 0;
    }
    return n;
  }
};

TEST_F(LecturaTest, TheDividerCountsOnlyOthersVisibleMessages) {
  repo_->responderSiempre("fetchMessages",
                          Json::array({mensaje("o1", 1), mensaje("o2", 2), mensaje("o3", 3), mensaje("yo1", 4, true),
                                       mensaje("o4", 5), mensaje("sis", 6, false, "system"), mensaje("o5", 7),
                                       mensaje("yo2", 8, true)}));
  controller_->openChat("a");
  // Chat "a" has 5 unread. Going back from the newest and skipping the two own messages and the
  // system one, the five are o5, o4, o3, o2 and o1, so the divider lands on o1. Counting every
  // message would have stopped at yo1.
  EXPECT_EQ(controller_->unreadAlAbrir, 5);
  EXPECT_EQ(controller_->primerNoLeidoId, "o1");
  EXPECT_EQ((*Access::chat(*controller_, "a"))["unreadCount"], 0);
}

TEST_F(LecturaTest, TheDividerShrinksToWhatIsInMemory) {
  repo_->responderSiempre("fetchMessages", Json::array({mensaje("yo", 1, true), mensaje("o1", 2)}));
  controller_->openChat("b");
  // The server said 3 unread, but only one message from someone else was loaded, so the count
  // drops to 1 to agree with the divider.
  EXPECT_EQ(controller_->unreadAlAbrir, 1);
  EXPECT_EQ(controller_->primerNoLeidoId, "o1");
}

TEST_F(LecturaTest, AHistoryThatArrivesAfterTheUserMovedOnLeavesTheNewChatAlone) {
  repo_->retenidos = {"fetchMessages"};
  controller_->openChat("a");
  controller_->openChat("b");
  auto llamadas = repo_->esperando("fetchMessages");
  ASSERT_EQ(llamadas.size(), 2u);
  // The oldest waiting call belongs to "a", while "b" is now open. Applying its answer would
  // change the count to 1 and put the divider on o1; instead "b" keeps its 3 and has no divider
  // until its own history arrives.
  llamadas[0]->responder(Json::array({mensaje("o1", 1)}));
  EXPECT_EQ(controller_->unreadAlAbrir, 3);
  EXPECT_EQ(controller_->primerNoLeidoId, std::nullopt);
}

TEST_F(LecturaTest, OpeningIsOneNotificationAndOneReadAtOnce) {
  // Holding the history isolates the opening itself: the notification, the read mark and the
  // callback must not wait for messages.
  repo_->retenidos = {"fetchMessages"};
  std::vector<std::string> abiertos;
  controller_->alAbrirChat = [&](const std::string& chatId) { abiertos.push_back(chatId); };
  controller_->openChat("a");
  EXPECT_EQ(avisos_, 1);
  EXPECT_EQ(leidos("a"), 1);
  EXPECT_EQ(repo_->cuantas("fetchChatLinks"), 1);
  EXPECT_EQ(abiertos, (std::vector<std::string>{"a"}));
  EXPECT_FALSE(controller_->chatCerrado);
}

TEST_F(LecturaTest, MessagesReadWhileViewedAreCoalescedPerSecond) {
  controller_->openChat("a");
  ASSERT_EQ(leidos("a"), 1);
  // The opening has sent read 1. The arrival at 0 ms sends read 2 at once; those at 300 and 600 ms
  // wait, so at 900 ms the count is still 2. At 1000 ms one read covers both, giving 3. After a
  // quiet second, the next arrival is sent at once.
  for (int i = 0; i < 3; ++i) {
    Access::llegaMensaje(*controller_, "a");
    clock_.advance(Millis(300));
  }
  EXPECT_EQ(leidos("a"), 2);
  clock_.advance(Millis(100));
  EXPECT_EQ(leidos("a"), 3);
  clock_.advance(Millis(1000));
  Access::llegaMensaje(*controller_, "a");
  EXPECT_EQ(leidos("a"), 4);
}

TEST_F(LecturaTest, GoingToTheBackgroundSendsThePendingReadAndStopsReading) {
  controller_->openChat("a");
  Access::llegaMensaje(*controller_, "a");
  Access::llegaMensaje(*controller_, "a");
  ASSERT_EQ(leidos("a"), 2);
  // The second arrival is still waiting for its second to pass. Hiding the app sends it now, and
  // the 5000 ms that follow must not send it again.
  controller_->appEnPrimerPlano(false);
  EXPECT_EQ(leidos("a"), 3);
  clock_.advance(Millis(5000));
  EXPECT_EQ(leidos("a"), 3);

  // Hidden, nothing counts as read: neither arrivals nor a refresh.
  Access::llegaMensaje(*controller_, "a");
  EXPECT_EQ(leidos("a"), 3);
  repo_->responderSiempre("fetchChats", Json::array({{{"id", "a"}, {"unreadCount", 2}}}));
  terminar(controller_->refreshChats());
  EXPECT_EQ((*Access::chat(*controller_, "a"))["unreadCount"], 2);

  // The server still reports 2 unread, but with the app visible again the same refresh brings the
  // open chat to 0.
  controller_->appEnPrimerPlano(true);
  terminar(controller_->refreshChats());
  EXPECT_EQ((*Access::chat(*controller_, "a"))["unreadCount"], 0);
}

struct CasoDeVuelta {
  const char* nombre;
  std::function<void(WorkspaceController&)> preparar;
  bool seLee;
};

class Vueltas : public LecturaTest, public ::testing::WithParamInterface<CasoDeVuelta> {};

TEST_P(Vueltas, ComingBackReadsWhatArrivedWhileHiddenOnlyWhenTheChatIsOnScreen) {
  controller_->openChat("a");
  GetParam().preparar(*controller_);
  // The case's setup runs before hiding, so on return the controller has to decide from the state
  // it was left in.
  controller_->appEnPrimerPlano(false);
  // A message of someone else arrived while the window was hidden.
  (*Access::chat(*controller_, "a"))["unreadCount"] = 1;
  // Taken after hiding, so a read sent by hiding is not mistaken for one sent by coming back. The
  // callback and the notification count also start here, leaving out the opening.
  const int antes = leidos("a");
  std::vector<std::string> abiertos;
  controller_->alAbrirChat = [&](const std::string& chatId) { abiertos.push_back(chatId); };
  avisos_ = 0;

  controller_->appEnPrimerPlano(true);
  const bool seLee = GetParam().seLee;
  EXPECT_EQ((*Access::chat(*controller_, "a"))["unreadCount"], seLee ? 0 : 1);
  EXPECT_EQ(leidos("a"), antes + (seLee ? 1 : 0));
  EXPECT_EQ(abiertos, seLee ? std::vector<std::string>{"a"} : std::vector<std::string>{});
  EXPECT_EQ(avisos_, seLee ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Vueltas,
    ::testing::Values(CasoDeVuelta{"con_el_chat_a_la_vista", [](WorkspaceController&) {}, true},
                      CasoDeVuelta{"con_el_chat_cerrado", [](WorkspaceController& c) { c.cerrarChat(); }, false},
                      CasoDeVuelta{"en_otra_seccion", [](WorkspaceController& c) { c.enSeccionDeChats = false; },
                                   false}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(LecturaTest, ARefreshThatFindsTheViewedChatUnreadTellsTheServer) {
  controller_->openChat("a");
  // Two seconds is longer than the one-second spacing of reads, so no earlier read can delay the
  // one the refresh should send.
  clock_.advance(Millis(2000));
  const int antes = leidos("a");
  repo_->responderSiempre("fetchChats", Json::array({{{"id", "a"}, {"unreadCount", 2}}, {{"id", "b"}, {"unreadCount", 3}}}));
  terminar(controller_->refreshChats());
  EXPECT_EQ((*Access::chat(*controller_, "a"))["unreadCount"], 0);
  EXPECT_EQ(leidos("a"), antes + 1);
  EXPECT_EQ(leidos("b"), 0);
}

struct CasoDeVista {
  const char* nombre;
  std::function<void(WorkspaceController&)> preparar;
  bool viendo;
};

class Vistas : public LecturaTest, public ::testing::WithParamInterface<CasoDeVista> {};

// Being read takes more than being the active chat: the app must be in the foreground, the chats
// section showing and the chat not closed. On the phone layout the chat must also be on screen,
// which `openChat` alone does not bring about.
TEST_P(Vistas, DecideWhetherTheOpenChatIsBeingRead) {
  controller_->openChat("a");
  GetParam().preparar(*controller_);
  EXPECT_EQ(Access::viendo(*controller_, "a"), GetParam().viendo);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Vistas,
    ::testing::Values(CasoDeVista{"escritorio", [](WorkspaceController&) {}, true},
                      CasoDeVista{"telefono_en_la_lista", [](WorkspaceController& c) { c.isDesktopLayout = false; },
                                  false},
                      CasoDeVista{"telefono_en_el_chat",
                                  [](WorkspaceController& c) {
                                    c.isDesktopLayout = false;
                                    c.setShowChatOnMobile(true);
                                  },
                                  true},
                      CasoDeVista{"otra_seccion", [](WorkspaceController& c) { c.enSeccionDeChats = false; }, false},
                      CasoDeVista{"cerrado", [](WorkspaceController& c) { c.cerrarChat(); }, false},
                      CasoDeVista{"en_segundo_plano", [](WorkspaceController& c) { c.appEnPrimerPlano(false); },
                                  false}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(LecturaTest, OpeningTheActiveChatKeepsTheSelectionAndAnotherClearsIt) {
  repo_->responderSiempre("fetchMessages", Json::array({mensaje("m1", 1)}));
  controller_->openChat("a");
  controller_->seleccion.alternar("m1");
  controller_->seleccion.alternar("ya-no-esta");
  controller_->openChat("a");
  // The reload keeps only what is still in the chat.
  EXPECT_TRUE(controller_->seleccion.contiene("m1"));
  EXPECT_FALSE(controller_->seleccion.contiene("ya-no-esta"));
  // The scripted history returns m1 for "b" too, so the selection is cleared by the change of chat
  // and not because the message is missing.
  controller_->openChat("b");
  EXPECT_FALSE(controller_->seleccion.activa());
}

TEST_F(LecturaTest, SelectingDoesNotReadAndClosingTwiceNotifiesOnce) {
  // Selecting changes the active chat but, unlike opening, sends no read mark and leaves the 3
  // unread in place.
  controller_->selectChat("b");
  EXPECT_EQ(controller_->activeChatId, "b");
  EXPECT_EQ(leidos("b"), 0);
  EXPECT_EQ((*Access::chat(*controller_, "b"))["unreadCount"], 3);
  avisos_ = 0;
  controller_->cerrarChat();
  controller_->cerrarChat();
  EXPECT_EQ(avisos_, 1);
}

TEST_F(LecturaTest, DisposeSendsTheReadsStillWaiting) {
  controller_->openChat("a");
  Access::llegaMensaje(*controller_, "a");
  Access::llegaMensaje(*controller_, "a");
  // The opening and the first arrival account for two reads; the second arrival is still waiting.
  // The clock is not advanced, so the third read can only come from disposal.
  controller_->dispose();
  EXPECT_EQ(leidos("a"), 3);
}

}  // namespace
}  // namespace zavilo::testing
