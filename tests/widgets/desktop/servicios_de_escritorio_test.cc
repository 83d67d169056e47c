/*
 * Starts the desktop services in one call and checks what the user is left with when some of them
 * cannot start. The window and the notification service are fakes, while the tray talks to a
 * private session bus, so a test decides whether a tray exists by creating a watcher or not. Log
 * lines and shown notices are collected in vectors and compared once the start-up task has been
 * awaited.
 */
#include "core/desktop/servicios_de_escritorio.h"

#include <fstream>

#include <gtest/gtest.h>

#include "core/desktop/agent_bridge.h"
#include "core/desktop/desktop_notifier.h"
#include "core/desktop/tray_service.h"
#include "core/preferences/preferences.h"
#include "core/runtime/debug_log.h"
#include "features/auth/data/pending_push_chat.h"
#include "plugins/system_tray/status_notifier_tray.h"
#include "support/fake_status_notifier_watcher.h"
#include "support/fake_window_plugins.h"
#include "support/manual_clock.h"
#include "support/private_bus.h"
#include "support/task_outcome.h"
#include "support/temp_dir.h"

namespace zavilo {
namespace {

using plugins::StatusNotifierTray;

// Shows nothing; it is here for what the services do around it.
struct QuietService : NotificationService {
  bool init(OnClick click) override {
    onClick = std::move(click);
    return true;
  }
  void show(int id, const std::string& title, const std::string&, const std::optional<std::string>&) override {
    shown.push_back(std::to_string(id) + " " + title);
  }
  void cancel(int) override {}
  void cancelAll() override {}
  OnClick onClick;
  std::vector<std::string> shown;
};

class ServiciosDeEscritorioTest : public ::testing::Test {
 protected:
  ServiciosDeEscritorioTest() {
    setDebugLogSink([this](std::string_view line) { logs.emplace_back(line); });
  }
  // The sink writes into logs, so it is detached here, before the members are destroyed.
  ~ServiciosDeEscritorioTest() override { setDebugLogSink(nullptr); }

  testing::PrivateSessionBus& bus = testing::PrivateSessionBus::shared();
  testing::TempDir home;
  Preferences preferences{home / "prefs.json"};
  testing::ManualClock clock;
  SoupLinksClient links;
  AgentBridge bridge{clock, links, home.path()};
  // Before the services, which leave it when they go.
  testing::FakeWindowManager window;
  StatusNotifierTray systemTray{home.path()};
  TrayService tray{systemTray, preferences};
  QuietService service;
  DesktopNotifier notifier{service, preferences};
  std::vector<std::string> logs;
};

TEST_F(ServiciosDeEscritorioTest, EachFailingStepLogsOneLineAndTheNextStillRuns) {
  // A plain file takes the path where the bridge needs its folder, so that step fails; with no
  // watcher on the bus the tray fails too.
  std::ofstream(home / ".zavilo") << "un archivo donde iría la carpeta";
  testing::await(iniciarServiciosDeEscritorio(window, tray, bridge, notifier));
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_TRUE(logs[0].starts_with("Sin bandeja del sistema: la X cierra Zavilo. (")) << logs[0];
  EXPECT_TRUE(logs[1].starts_with("Puente de agente no disponible: ")) << logs[1];
  EXPECT_TRUE(notifier.aceptadas());

  // The pending chat is reached through a free function, outside the fixture, so it is emptied
  // first to prove the click sets it.
  pendingPushChatId().setValue(std::nullopt);
  service.onClick(DesktopNotifier::payloadDe("c-equipo", std::nullopt));
  EXPECT_EQ(pendingPushChatId().value(), "c-equipo");
}

TEST_F(ServiciosDeEscritorioTest, TheTraysFirstHideNoticeGoesThroughTheNotifier) {
  testing::FakeStatusNotifierWatcher watcher(bus.connection());
  testing::await(iniciarServiciosDeEscritorio(window, tray, bridge, notifier));
  ASSERT_TRUE(tray.enLaBandeja());
  window.pulsarCerrar();
  // QuietService records id, space, title, so the notice was sent with id 0.
  EXPECT_EQ(service.shown, (std::vector<std::string>{"0 Zavilo sigue abierto"}));
}

}  // namespace
}  // namespace zavilo
