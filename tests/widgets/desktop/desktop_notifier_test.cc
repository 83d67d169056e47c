/*
 * Feeds messages, clicks and focus changes to a DesktopNotifier and checks what comes out at its
 * edges: the lines a recording service logs, the tray icons it sets and the chats it opens. The
 * fixture installs the icon and tap handlers, but each test calls init itself, because some must
 * first change the service or the stored preference. The later tests need no window: they check
 * the static helpers that turn a chat into a number and a click payload into a destination.
 */
#include "core/desktop/desktop_notifier.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "core/preferences/preferences.h"
#include "support/fake_window_plugins.h"
#include "support/task_outcome.h"
#include "support/temp_dir.h"

namespace zavilo {
namespace {

// Records what the notifier asks of the notification service.
struct RecordingService : NotificationService {
  // Keeps the click callback before failing or answering, so a test can play the user's click by
  // calling onClick.
  bool init(OnClick click) override {
    onClick = std::move(click);
    if (initFails) throw std::runtime_error("sin bus");
    return accepts;
  }
  void show(int id, const std::string& title, const std::string& body,
            const std::optional<std::string>& payload) override {
    // Throws before anything is logged, so a failed show leaves no line. The two cancel methods
    // ignore this flag and log even then.
    if (showFails) throw std::runtime_error("sin servicio");
    // One line per call, with "-" for a missing payload: id 0, title "t" and body "b" give "show 0
    // t | b | -".
    log.push_back("show " + std::to_string(id) + " " + title + " | " + body + " | " + payload.value_or("-"));
  }
  void cancel(int id) override { log.push_back("cancel " + std::to_string(id)); }
  void cancelAll() override { log.push_back("cancelAll"); }

  OnClick onClick;
  bool accepts = true;
  bool initFails = false;
  bool showFails = false;
  std::vector<std::string> log;
};

class DesktopNotifierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    notifier.setIconoDeBandeja([this](const std::string& asset) { icons.push_back(asset); });
    notifier.setTapHandler([this](const std::string& chat, const std::optional<std::string>& message) {
      taps.push_back(chat + "/" + message.value_or("-"));
    });
  }
  // The task must be finished as soon as watch returns. That lets a test read the log on the next
  // line without running a main loop.
  void incoming(MensajeEntrante mensaje) { EXPECT_TRUE(testing::watch(notifier.onIncoming(mensaje))->done); }
  // The message id is derived from the text, so de("c") carries "m-hola", and two calls with the
  // same arguments give equal messages.
  static MensajeEntrante de(std::string chat, std::string text = "hola") {
    return {.chatId = chat, .chatName = "Chat " + chat, .messageId = "m-" + text, .sender = "Ana", .text = text};
  }

  testing::TempDir dir;
  Preferences preferences{dir / "prefs.json"};
  RecordingService service;
  testing::FakeWindowManager window;
  // Built from the service and the preferences, so it has to stay below them: members are
  // constructed in the order they are declared. The window reaches it only through init.
  DesktopNotifier notifier{service, preferences};
  std::vector<std::string> icons;
  std::vector<std::string> taps;
};

// The title is compared only when shown is true; the hidden rows leave it empty.
struct FilterCase {
  const char* name;
  MensajeEntrante mensaje;
  bool shown;
  const char* title;
};

TEST_F(DesktopNotifierTest, OnlyMessagesOfOthersInChatsNotMutedOrMentioningMeNotify) {
  notifier.init(window);
  const FilterCase cases[] = {
      {"of another", {.chatId = "c", .chatName = "Equipo", .sender = "Ana"}, true, "Equipo"},
      {"mine", {.chatId = "c", .chatName = "Equipo", .esMio = true}, false, ""},
      {"muted", {.chatId = "c", .chatName = "Equipo", .silenciado = true}, false, ""},
      {"muted, mentions me",
       {.chatId = "c", .chatName = "Equipo", .meMenciona = true, .sender = "Ana", .silenciado = true},
       true,
       "Ana te mencionó · Equipo"},
  };
  for (const auto& c : cases) {
    // The rows share one notifier and one service, so the log has to start empty for the count to
    // be this row's alone.
    service.log.clear();
    incoming(c.mensaje);
    // Has to be an ASSERT: the next line reads log[0], which does not exist if nothing was shown.
    ASSERT_EQ(service.log.size(), c.shown ? 1u : 0u) << c.name;
    if (c.shown) EXPECT_NE(service.log[0].find(std::string(" ") + c.title + " | "), std::string::npos) << c.name;
  }
}

TEST_F(DesktopNotifierTest, SystemLinesAndMyOwnMessagesAreNotCandidates) {
  // Only a real true in isMe makes a message mine. The string "true" in the last line does not,
  // and a missing type is not taken for a system line.
  EXPECT_TRUE(DesktopNotifier::avisaPorMensaje({{"type", "text"}, {"isMe", false}}));
  EXPECT_FALSE(DesktopNotifier::avisaPorMensaje({{"type", "system"}}));
  EXPECT_FALSE(DesktopNotifier::avisaPorMensaje({{"isMe", true}}));
  EXPECT_TRUE(DesktopNotifier::avisaPorMensaje({{"isMe", "true"}}));
}

TEST_F(DesktopNotifierTest, TheBodyIsEscapedForMarkupAndThePayloadNamesTheChat) {
  notifier.init(window);
  // Sender and text are both escaped in the body, while the title keeps its "<b>" as it came. "Ana
  // & Co" and "<i>x</i>" become "Ana &amp; Co: &lt;i&gt;x&lt;/i&gt;".
  incoming({.chatId = "c1", .chatName = "<b>Eq</b>", .messageId = "m9", .sender = "Ana & Co", .text = "<i>x</i>"});
  EXPECT_EQ(service.log, (std::vector<std::string>{"show " + std::to_string(DesktopNotifier::idDeChat("c1")) +
                                                   " <b>Eq</b> | Ana &amp; Co: &lt;i&gt;x&lt;/i&gt; | "
                                                   "{\"chatId\":\"c1\",\"messageId\":\"m9\"}"}));
}

TEST_F(DesktopNotifierTest, NothingShowsWhileTheWindowIsSeenAndQueryFailuresCountAsNotSeen) {
  notifier.init(window);
  // Seen means focused and visible together. The first message is dropped, and the next two, one
  // with the window hidden and one with the queries failing, make the 2 lines counted at the end.
  window.enfocada = window.visible = true;
  incoming(de("c"));
  EXPECT_TRUE(service.log.empty());
  window.visible = false;
  incoming(de("c"));
  window.consultasFallan = true;
  incoming(de("c"));
  EXPECT_EQ(service.log.size(), 2u);
}

TEST_F(DesktopNotifierTest, TheBadgeFollowsShownNotificationsAndFocusClearsAll) {
  notifier.init(window);
  incoming(de("a"));
  incoming(de("b"));
  // Two notifications but one icon change: the badge is already up when the second chat arrives.
  EXPECT_EQ(icons, (std::vector<std::string>{DesktopNotifier::kIconoConInsignia}));
  EXPECT_TRUE(testing::watch(notifier.borrarChat("a"))->done);
  EXPECT_TRUE(notifier.insigniaVisible());
  // With "a" gone, "b" was the last chat holding the badge up. The unknown "zz" in the list does
  // no harm.
  EXPECT_TRUE(testing::watch(notifier.borrarChats({"b", "zz"}))->done);
  EXPECT_FALSE(notifier.insigniaVisible());
  incoming(de("a"));
  service.log.clear();
  window.ganarFoco();
  EXPECT_EQ(service.log, (std::vector<std::string>{"cancelAll"}));
  window.ganarFoco();
  EXPECT_EQ(service.log.size(), 1u) << "clear acts only while the badge is shown";
  EXPECT_EQ(icons.back(), DesktopNotifier::kIconoPlano);
}

TEST_F(DesktopNotifierTest, AChatWithoutANotificationIsCancelledBlindlyOnlyOnce) {
  notifier.init(window);
  // The notifier has shown nothing for "x", yet it cancels once, since the service may still hold
  // a notification from an earlier run. The second call adds no line.
  EXPECT_TRUE(testing::watch(notifier.borrarChat("x"))->done);
  EXPECT_TRUE(testing::watch(notifier.borrarChat("x"))->done);
  EXPECT_EQ(service.log, (std::vector<std::string>{"cancel " + std::to_string(DesktopNotifier::idDeChat("x"))}));
}

TEST_F(DesktopNotifierTest, APlainNoticeUsesIdZeroAndLeavesTheBadgeAlone) {
  notifier.init(window);
  notifier.avisar("Zavilo sigue abierto", "a < b");
  EXPECT_EQ(service.log, (std::vector<std::string>{"show 0 Zavilo sigue abierto | a &lt; b | -"}));
  EXPECT_FALSE(notifier.insigniaVisible());
}

TEST_F(DesktopNotifierTest, WithoutTheServiceShowingFailsQuietlyAndStillSetsTheBadge) {
  // The service declines at init and would also throw on show. Neither avisar nor onIncoming lets
  // that out, and as cancel would have been logged, the empty log also proves that borrarChat
  // never called it. The badge is still set afterwards, and the window listener is still
  // registered.
  service.accepts = false;
  service.showFails = true;
  notifier.init(window);
  notifier.avisar("t", "b");
  incoming(de("c"));
  EXPECT_TRUE(testing::watch(notifier.borrarChat("c"))->done);
  EXPECT_TRUE(service.log.empty());
  EXPECT_TRUE(notifier.insigniaVisible());
  EXPECT_EQ(window.oyentes.size(), 1u);
}

TEST_F(DesktopNotifierTest, TheEnabledFlagIsStoredAndReadAtInit) {
  notifier.setActivadas(false);
  EXPECT_EQ(preferences.getBool(DesktopNotifier::kPreferencia), false);
  // A second notifier over the same preferences stands for the next start of the program: it
  // learns the flag from the store, not from the first object.
  DesktopNotifier otro(service, preferences);
  otro.init(window);
  EXPECT_FALSE(otro.activadas());
  EXPECT_TRUE(testing::watch(otro.onIncoming(de("c")))->done);
  EXPECT_TRUE(service.log.empty());
}

TEST_F(DesktopNotifierTest, AClickBringsTheWindowForwardAndOpensTheChat) {
  notifier.init(window);
  service.onClick(DesktopNotifier::payloadDe("c7", "m1"));
  // A click without a payload still shows and focuses the window, hence four steps, but opens no
  // chat, hence one tap.
  service.onClick(std::nullopt);
  EXPECT_EQ(window.pasos, (std::vector<std::string>{"show", "focus", "show", "focus"}));
  EXPECT_EQ(taps, (std::vector<std::string>{"c7/m1"}));
}

// Notifications are replaced and cancelled by this number, also those of an earlier run, so it
// must depend on the chat id alone. The order of the letters counts: "ab" and "ba" differ.
TEST(DesktopNotifierIds, AChatAlwaysHasTheSameNonNegativeId) {
  // FNV-1a over UTF-16 units: "a" is 0xE40C292C, masked to 31 bits.
  EXPECT_EQ(DesktopNotifier::idDeChat("a"), 0x640C292C);
  EXPECT_EQ(DesktopNotifier::idDeChat(""), 0x011C9DC5);
  EXPECT_EQ(DesktopNotifier::idDeChat("ñ"), DesktopNotifier::idDeChat("ñ"));
  EXPECT_NE(DesktopNotifier::idDeChat("ab"), DesktopNotifier::idDeChat("ba"));
}

struct PayloadCase {
  const char* name;
  std::optional<std::string> payload;
  std::optional<DestinoDeAviso> destino;
};

TEST(DesktopNotifierPayloads, ReadsTheDestinationTolerantly) {
  const PayloadCase cases[] = {
      {"missing", std::nullopt, std::nullopt},
      {"empty", "", std::nullopt},
      {"chat and message", R"({"chatId":"c1","messageId":"m1"})", DestinoDeAviso{"c1", "m1"}},
      {"empty message id", R"({"chatId":"c1","messageId":""})", DestinoDeAviso{"c1", std::nullopt}},
      {"empty object", "{}", std::nullopt},
      {"chat id not text", R"({"chatId":5})", std::nullopt},
      {"bare chat id", "abc", DestinoDeAviso{"abc", std::nullopt}},
      {"broken JSON", "{chatId", std::nullopt},
      {"control character", "ab\ncd", std::nullopt},
  };
  // Plain text such as "abc" is taken as a chat id, but text that starts like JSON and does not
  // parse is not, nor is text with a control character. An empty message id reads as none.
  for (const auto& c : cases) EXPECT_EQ(DesktopNotifier::destinoDePayload(c.payload), c.destino) << c.name;
  EXPECT_EQ(DesktopNotifier::payloadDe("c", std::nullopt), R"({"chatId":"c"})");
  EXPECT_EQ(DesktopNotifier::payloadDe("c", ""), R"({"chatId":"c"})");
}

}  // namespace
}  // namespace zavilo
