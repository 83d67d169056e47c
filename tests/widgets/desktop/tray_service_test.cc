/*
 * Checks how the tray service ties a tray icon to the window's close button: once the icon is up,
 * closing hides the window, and without a tray the close button keeps quitting. The first group of
 * tests drives the service through a fake tray whose listener is called by hand. The second group
 * uses the real StatusNotifierItem tray and sends it D-Bus calls, as a desktop panel would. In
 * both, the fake window records its steps in order, and tests clear that record before the part
 * they check.
 */
#include "core/desktop/tray_service.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "core/preferences/preferences.h"
#include "core/runtime/debug_log.h"
#include "plugins/system_tray/status_notifier_tray.h"
#include "support/fake_status_notifier_watcher.h"
#include "support/fake_window_plugins.h"
#include "support/private_bus.h"
#include "support/task_outcome.h"
#include "support/temp_dir.h"

namespace zavilo {
namespace {

using plugins::ItemDeBandeja;
using plugins::OyenteDeBandeja;
using plugins::StatusNotifierTray;
using plugins::SystemTray;

// A tray whose failures the test chooses.
struct FakeTray : SystemTray {
  // As a coroutine, a failure here travels in the task and reaches whoever awaits it, unlike
  // setToolTip, which throws straight at its caller. A failed call records no icon.
  Task<> setIcon(std::string asset) override {
    if (iconFails) throw std::runtime_error("sin bandeja");
    icons.push_back(asset);
    co_return;
  }
  void setToolTip(const std::string& text) override {
    if (toolTipFails) throw std::runtime_error("sin tooltips");
    toolTip = text;
  }
  void setContextMenu(const std::vector<ItemDeBandeja>& items) override { menu = items; }
  void popUpContextMenu() override { ++popUps; }
  void destroy() override { destroyed = true; }
  void setListener(OyenteDeBandeja l) override { listener = std::move(l); }

  bool iconFails = false;
  bool toolTipFails = false;
  std::vector<std::string> icons;
  std::string toolTip;
  std::vector<ItemDeBandeja> menu;
  int popUps = 0;
  bool destroyed = false;
  OyenteDeBandeja listener;
};

class TrayServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    service.setAviso([this](const std::string& title, const std::string&) { notices.push_back(title); });
    setDebugLogSink([this](std::string_view line) { logs.emplace_back(line); });
  }
  void TearDown() override { setDebugLogSink(nullptr); }
  // The task must be done as soon as it is started, with no main loop turning, which holds because
  // nothing in the fake tray suspends.
  void init() { ASSERT_TRUE(testing::watch(service.init(window))->done); }

  testing::TempDir dir;
  Preferences preferences{dir / "prefs.json"};
  FakeTray tray;
  testing::FakeWindowManager window;
  // Declared after the tray, preferences and window it works with, so it is destroyed before them.
  TrayService service{tray, preferences};
  std::vector<std::string> notices;
  std::vector<std::string> logs;
};

TEST_F(TrayServiceTest, SetsIconTooltipAndTheTwoItemMenuThenTakesOverTheCloseButton) {
  // A tray that rejects tooltips must not stop the rest: icon, menu and close handling are all
  // still expected below.
  tray.toolTipFails = true;
  init();
  EXPECT_EQ(tray.icons, (std::vector<std::string>{"assets/logo/tray_mono.png"}));
  EXPECT_EQ(tray.menu, (std::vector<ItemDeBandeja>{{"show", "Abrir Zavilo"}, {"", "", true},
                                                    {"quit", "Salir de Zavilo"}}));
  EXPECT_TRUE(window.impideCierre);
  EXPECT_TRUE(service.enLaBandeja());
  init();
  EXPECT_EQ(window.oyentes.size(), 1u) << "a second init does nothing";
}

TEST_F(TrayServiceTest, OnlyTheFirstCloseTellsTheUserAndThePreferenceIsStoredFirst) {
  init();
  // Replaces the notice callback from SetUp so the preference can be read at the very moment of
  // the notice. Storing it first means a notice that was shown is already remembered.
  service.setAviso([this](const std::string& title, const std::string&) {
    EXPECT_EQ(preferences.getBool(TrayService::kPreferencia), true);
    notices.push_back(title);
  });
  window.visible = true;
  window.pulsarCerrar();
  // The second close hides the window again but adds no title, so the list still holds one.
  window.pulsarCerrar();
  EXPECT_FALSE(window.visible);
  EXPECT_EQ(notices, (std::vector<std::string>{"Zavilo sigue abierto"}));
}

TEST_F(TrayServiceTest, ClosingWithTheNoticeAlreadyGivenHidesSilently) {
  preferences.setBool(TrayService::kPreferencia, true);
  init();
  window.pulsarCerrar();
  EXPECT_EQ(window.pasos.back(), "hide");
  EXPECT_TRUE(notices.empty());
}

TEST_F(TrayServiceTest, TrayEventsRestoreOpenTheMenuAndQuitInOrder) {
  init();
  // init leaves its own steps in the record, so they are dropped before the tray's events are
  // fired.
  window.pasos.clear();
  tray.listener.primaryPress();
  tray.listener.secondaryPress();
  tray.listener.menuClick("unknown");
  tray.listener.menuClick("show");
  // The primary press and the "show" item give one show and focus pair each; the secondary press
  // opens the menu and the unknown key does nothing, so there are four steps.
  EXPECT_EQ(window.pasos, (std::vector<std::string>{"show", "focus", "show", "focus"}));
  EXPECT_EQ(tray.popUps, 1);
  window.pasos.clear();
  tray.listener.menuClick("quit");
  // Close prevention is lifted before the window is destroyed, and the order is part of the check.
  EXPECT_EQ(window.pasos, (std::vector<std::string>{"preventClose:off", "destroy"}));
  EXPECT_TRUE(tray.destroyed);
}

TEST_F(TrayServiceTest, WithoutATrayTheCloseButtonStillQuits) {
  tray.iconFails = true;
  init();
  EXPECT_FALSE(window.impideCierre);
  EXPECT_TRUE(window.oyentes.empty());
  ASSERT_EQ(logs.size(), 1u);
  // The text in parentheses is the message of the exception thrown by setIcon.
  EXPECT_EQ(logs[0], "Sin bandeja del sistema: la X cierra Zavilo. (sin bandeja)");
}

// The tray as a StatusNotifierItem on a private bus.
class StatusNotifierTrayTest : public ::testing::Test {
 protected:
  testing::PrivateSessionBus& bus = testing::PrivateSessionBus::shared();
  testing::TempDir dir;
  Preferences preferences{dir / "prefs.json"};
  testing::FakeWindowManager window;
};

TEST_F(StatusNotifierTrayTest, RegistersWithTheWatcherAndAPrimaryClickRestoresTheWindow) {
  // The watcher has to be on the bus before init, which is when the tray registers with it.
  testing::FakeStatusNotifierWatcher watcher(bus.connection());
  StatusNotifierTray tray(dir.path());
  TrayService service(tray, preferences);
  testing::await(service.init(window));
  ASSERT_EQ(watcher.items(), (std::vector<std::string>{tray.busName()}));
  EXPECT_TRUE(window.impideCierre);

  // Hides the window first so that Activate has something to restore, then forgets those steps.
  window.pulsarCerrar();
  window.pasos.clear();
  // The two integers are the screen position of the click.
  ASSERT_TRUE(testing::callOnBus(bus.connection(), tray.busName(), StatusNotifierTray::kItemPath,
                                 "org.kde.StatusNotifierItem", "Activate", g_variant_new("(ii)", 0, 0)));
  EXPECT_EQ(window.pasos, (std::vector<std::string>{"show", "focus"}));
}

TEST_F(StatusNotifierTrayTest, TheMenusQuitEndsTheWindow) {
  testing::FakeStatusNotifierWatcher watcher(bus.connection());
  StatusNotifierTray tray(dir.path());
  TrayService service(tray, preferences);
  testing::await(service.init(window));
  // Items are numbered from 1 in menu order: "quit" is the third.
  ASSERT_TRUE(testing::pumpUntil([&] {
    // The call is repeated until the menu answers. Its arguments are the item's id, the event, its
    // data and a timestamp; the separator takes number 2, between "show" and "quit".
    return testing::callOnBus(bus.connection(), tray.busName(), StatusNotifierTray::kMenuPath,
                              "com.canonical.dbusmenu", "Event",
                              g_variant_new("(isvu)", 3, "clicked", g_variant_new_int32(0), 0u));
  }));
  ASSERT_TRUE(testing::pumpUntil([&] { return !window.pasos.empty() && window.pasos.back() == "destroy"; }));
  EXPECT_FALSE(window.impideCierre);
}

// No watcher is created, so init has to finish without a tray and leave the close button alone.
TEST_F(StatusNotifierTrayTest, WithoutAWatcherTheCloseButtonQuits) {
  StatusNotifierTray tray(dir.path());
  TrayService service(tray, preferences);
  testing::await(service.init(window));
  EXPECT_FALSE(service.enLaBandeja());
  EXPECT_FALSE(window.impideCierre);
}

}  // namespace
}  // namespace zavilo
