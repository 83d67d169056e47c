/*
 * Follows a link from its raw text to the route inside the app, and from the route to what it
 * opens: a chat, the board with or without a task, or a pushed page. Links arrive both in the
 * arguments of the first start and in those forwarded by later starts. A second group of tests
 * covers the device's time zone, which is read, trimmed and posted to a fake server with a saved
 * session. The pending chat and board targets, the base URL, the log sink and the plugin registry
 * are reached through free or static functions, so the tests that replace the last three put them
 * back.
 */
#include "core/desktop/deep_links.h"

#include <gtest/gtest.h>

#include "core/auth/session_store.h"
#include "core/config/api_config.h"
#include "core/desktop/device_timezone.h"
#include "core/desktop/plugins_del_proceso.h"
#include "core/network/api_client.h"
#include "core/runtime/debug_log.h"
#include "engine/view.h"
#include "fake_server/fake_workspace_server.h"
#include "features/auth/data/pending_push_chat.h"
#include "plugins/time_zone_name/time_zone_name.h"
#include "support/manual_clock.h"
#include "support/memory_token_storage.h"
#include "support/task_outcome.h"

namespace zavilo {
namespace {

// An empty `route` means the link is refused, and the other two fields are then not looked at. A
// `destino` with no task or chat is the board itself.
struct LinkCase {
  const char* link;
  std::optional<std::string> route;
  std::optional<std::string> chat;            // what `chatIdDeRuta` reads in the route
  std::optional<DestinoDelWidget> destino;    // what `destinoDelWidgetDeRuta` reads in it
};

TEST(DeepLinks, EveryLinkMapsToItsRouteAndWhatTheRouteOpens) {
  const DestinoDelWidget tablero{};
  const LinkCase cases[] = {
      {"zavilo://chat/abc", "/chat/abc", "abc", std::nullopt},
      {"zavilo:///chat/abc", "/chat/abc", "abc", std::nullopt},
      {"zavilo://activar/K3Y", "/activar/K3Y", std::nullopt, std::nullopt},
      {"zavilo://tablero", "/tablero", std::nullopt, tablero},
      {"zavilo://tarea/t1?chat=c9", "/tarea/t1?chat=c9", std::nullopt, DestinoDelWidget{"t1", "c9"}},
      {"zavilo://tarea/t1?chat=", "/tarea/t1", std::nullopt, DestinoDelWidget{"t1", std::nullopt}},
      {"zavilo:///tarea/t1", "/tarea/t1", std::nullopt, DestinoDelWidget{"t1", std::nullopt}},
      {"zavilo://otro/x", std::nullopt, std::nullopt, std::nullopt},
      {"zavilo://chat/a/b", std::nullopt, std::nullopt, std::nullopt},
      {"https://zavilo.app/chat/abc", "/chat/abc", "abc", std::nullopt},
      {"https://zavilo.app/activar/code", "/activar/code", std::nullopt, std::nullopt},
      {"https://zavilo.app/chat", std::nullopt, std::nullopt, std::nullopt},
      {"https://zavilo.app/chat/a%2Fb", "/chat/a%2Fb", "a/b", std::nullopt},
      {"zavilo://chat/%0A", "/chat/%0A", std::nullopt, std::nullopt},
      {"--verbose", std::nullopt, std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto route = rutaDeEnlace(c.link);
    EXPECT_EQ(route, c.route) << c.link;
    // A refused link has no route to read a chat or a board target from.
    if (!route) continue;
    EXPECT_EQ(chatIdDeRuta(*route), c.chat) << c.link;
    EXPECT_EQ(destinoDelWidgetDeRuta(*route), c.destino) << c.link;
  }
  EXPECT_EQ(chatIdDeRuta("#/chat/abc"), "abc");
  EXPECT_EQ((DestinoDelWidget{"t1", std::nullopt}).toString(), "DestinoDelWidget(t1, null)");
}

// Only the activation route reaches `push`. The board and chat routes leave their target in a
// pending value instead, so `pushed` must hold a single entry after all three calls.
TEST(DeepLinks, FollowingARouteOpensTheBoardTheChatOrPushesTheRoute) {
  std::vector<std::string> pushed;
  auto push = [&](const std::string& route) { pushed.push_back(route); };
  irA("/tarea/t1?chat=c9", push);
  EXPECT_EQ(pendingWidgetDestino().value(), (DestinoDelWidget{"t1", "c9"}));
  irA("/chat/abc", push);
  EXPECT_EQ(pendingPushChatId().value(), "abc");
  // A chat route names no message, so none may be left pending beside the chat.
  EXPECT_EQ(pendingPushMessageId().value(), std::nullopt);
  irA("/activar/K3Y", push);
  EXPECT_EQ(pushed, (std::vector<std::string>{"/activar/K3Y"}));
}

TEST(DeepLinks, LinksComeFromTheFirstStartAndFromLaterStartsOfTheProgram) {
  sigc::signal<void(const std::vector<std::string>&)> forwarded;
  // The service gets its source of later starts as a function that connects a listener and returns
  // the connection, which lets a plain signal play the part of the running program.
  DeepLinkService service({"--flag", "zavilo://chat/uno"}, [&](auto listener) {
    return ScopedConnection(forwarded.connect(std::move(listener)));
  });
  // The first argument that is a link wins; "--flag" is passed over. This link is only read here
  // and never reaches the listener: "/chat/uno" is absent from the routes below.
  EXPECT_EQ(service.initialLink(), "zavilo://chat/uno");
  std::vector<std::string> routes;
  service.listen([&](const std::string& route) { routes.push_back(route); });
  // One start can bring several arguments: each link becomes a route, in order, and "nada" is
  // dropped. After dispose() the same signal must reach nobody.
  forwarded.emit({"zavilo://tablero", "nada", "zavilo://chat/dos"});
  service.dispose();
  forwarded.emit({"zavilo://chat/tres"});
  EXPECT_EQ(routes, (std::vector<std::string>{"/tablero", "/chat/dos"}));
}

class DeviceTimezoneTest : public ::testing::Test {
 protected:
  DeviceTimezoneTest() {
    server.start();
    original = ApiConfig::baseUrl();
    ApiConfig::useBaseUrlForTesting(server.baseUrl());
    // Awaited so that the session is stored before a test makes its first request through `api`.
    testing::await(session.save(server.workspace().issueToken("u-ana", "desktop"), "u-ana"));
    setDebugLogSink([this](std::string_view line) { logs.emplace_back(line); });
  }
  ~DeviceTimezoneTest() override {
    // The sink holds `this`, so it has to be removed before `logs` is destroyed.
    setDebugLogSink(nullptr);
    ApiConfig::useBaseUrlForTesting(original);
  }

  testing::ManualClock clock;
  fake::FakeWorkspaceServer server{clock};
  std::string original;
  SessionStore session{std::make_unique<testing::MemoryTokenStorage>()};
  ApiClient api{session, clock};
  std::vector<std::string> logs;
};

// The blank name goes first: once a post has been made, lastRequest would find one and the null
// check would say nothing.
TEST_F(DeviceTimezoneTest, TheTrimmedNameIsPostedAndABlankOneIsNot) {
  testing::await(DeviceTimezone::report(api, [] { return "   "; }));
  EXPECT_EQ(server.lastRequest("POST", "/api/devices/timezone"), nullptr);
  testing::await(DeviceTimezone::report(api, [] { return " America/Argentina/Cordoba\n"; }));
  const auto* request = server.lastRequest("POST", "/api/devices/timezone");
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->body, R"({"timezone":"America/Argentina/Cordoba"})");
}

// Two places can fail: reading the name, which ends before any request, and the post, answered
// here with a 500. Both reports must still finish normally and leave one log line each. Only the
// start of the second line is compared, as the rest depends on the error.
TEST_F(DeviceTimezoneTest, FailuresAreOnlyLogged) {
  testing::await(DeviceTimezone::report(api, []() -> std::string { throw std::runtime_error("sin zona"); }));
  server.addFault("POST", "/api/devices/timezone", fake::Fault::failWith(500, "caído"));
  testing::await(DeviceTimezone::report(api, [] { return "UTC"; }));
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0], "[tz] no se pudo leer la zona del dispositivo: sin zona");
  EXPECT_TRUE(logs[1].starts_with("[tz] no se pudo informar la zona (UTC): ")) << logs[1];
}

// A time-zone plugin that answers what the test says.
struct ZonaFija : plugins::TimeZoneName {
  std::string localTimeZone() const override { return zona; }
  std::string zona;
};

TEST_F(DeviceTimezoneTest, ThePlatformsNameComesFromTheTimeZonePlugin) {
  engine::View view{engine::Project(".", {})};
  // Points the process at this view's registry. The view dies with the test, so the pointer is
  // cleared at the end; the checks in between are expectations and not asserts, so a failed one
  // doesn't skip that step.
  usarPluginsDe(&view.registry());
  EXPECT_EQ(DeviceTimezone::read(), std::nullopt) << "no plugin yet";
  EXPECT_EQ(logs.back(), "[tz] no se pudo leer la zona del dispositivo: falta el plugin time_zone_name");

  auto zona = std::make_shared<ZonaFija>();
  // Set before publishing, with a newline at the end to show that read() trims what the plugin
  // answers.
  zona->zona = "Europe/Madrid\n";
  view.registry().registrarFor(engine::PluginKind::TimeZoneName).publish(zona);
  EXPECT_EQ(DeviceTimezone::read(), "Europe/Madrid");
  usarPluginsDe(nullptr);
}

}  // namespace
}  // namespace zavilo
