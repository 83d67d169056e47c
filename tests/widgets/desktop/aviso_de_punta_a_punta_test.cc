// A message from someone else, while the window is hidden, end to end: the
// fake server sends it over the controller's real socket, the new-message
// hook gives one desktop notification through libnotify to the stand-in
// daemon on the test's bus, and a click on it shows the window on that chat.

#include <gtest/gtest.h>

#include "core/desktop/agent_bridge.h"
#include "core/desktop/desktop_notifier.h"
#include "core/desktop/libnotify_service.h"
#include "core/desktop/servicios_de_escritorio.h"
#include "core/preferences/preferences.h"
#include "features/auth/data/pending_push_chat.h"
#include "support/fake_window_plugins.h"
#include "support/private_bus.h"
#include "support/temp_dir.h"
#include "unit/realtime_events/espacio_de_prueba.h"

namespace zavilo::testing {
namespace {

class AvisoDePuntaAPunta : public EspacioDePrueba {
 protected:
  PrivateSessionBus& bus = PrivateSessionBus::shared();
  TempDir dir;
  Preferences preferences{dir / "prefs.json"};
  LibnotifyService service{dir.path()};
  // Before the notifier, which leaves it when it goes.
  FakeWindowManager window;
  DesktopNotifier notifier{service, preferences};
  SoupLinksClient links;
  AgentBridge bridge{clock, links, std::nullopt};
};

TEST_F(AvisoDePuntaAPunta, AMessageWhileHiddenNotifiesOnceAndItsClickOpensTheChat) {
  bus.startNotificationDaemon();
  notifier.setTapHandler([](const std::string& chat, const std::optional<std::string>& message) {
    abrirDesdeAviso(chat, message);
  });
  notifier.init(window);
  pendingPushChatId().setValue(std::nullopt);

  controller = crear(/*socketReal=*/true);
  conectarAvisosDeEscritorio(*controller, bridge, notifier);
  cargar(*controller);
  ASSERT_TRUE(pumpUntil([&] { return controller->isConnected; }));

  const Json sent = events.publicarMensaje("c-lucia", "u-lucia", {{"type", "text"}, {"text", "¿Llegaste <bien>?"}});
  ASSERT_TRUE(pumpUntil([&] { return !bus.callsOf("Notify").empty(); }));
  pumpPending();
  const auto notifies = bus.callsOf("Notify");
  ASSERT_EQ(notifies.size(), 1u);
  const char* body = g_variant_get_string(g_variant_get_variant(g_variant_get_child_value(notifies[0], 4)), nullptr);
  EXPECT_TRUE(std::string(body).ends_with(": ¿Llegaste &lt;bien&gt;?")) << body;
  EXPECT_TRUE(notifier.insigniaVisible());

  window.pasos.clear();
  bus.clickNotification(bus.lastNotificationId());
  ASSERT_TRUE(pumpUntil([&] { return pendingPushChatId().value().has_value(); }));
  EXPECT_EQ(pendingPushChatId().value(), "c-lucia");
  EXPECT_EQ(pendingPushMessageId().value(), json::text(sent, "id"));
  EXPECT_EQ(window.pasos, (std::vector<std::string>{"show", "focus"}));
}

}  // namespace
}  // namespace zavilo::testing
