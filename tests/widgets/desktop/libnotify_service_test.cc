#include "core/desktop/libnotify_service.h"

#include <gtest/gtest.h>

#include "support/main_loop_pump.h"
#include "support/private_bus.h"

namespace zavilo {
namespace {

// What the notification daemon was asked to show.
struct Shown {
  unsigned replaces;
  std::string summary;
  std::string body;
  std::vector<std::string> actions;
  int timeout;
};

std::vector<Shown> shownOn(testing::PrivateSessionBus& bus) {
  std::vector<Shown> result;
  for (GVariant* args : bus.callsOf("Notify")) {
    Shown shown{};
    GVariant* actions = g_variant_get_child_value(args, 5);
    shown.replaces = g_variant_get_uint32(g_variant_get_variant(g_variant_get_child_value(args, 1)));
    shown.summary = g_variant_get_string(g_variant_get_variant(g_variant_get_child_value(args, 3)), nullptr);
    shown.body = g_variant_get_string(g_variant_get_variant(g_variant_get_child_value(args, 4)), nullptr);
    GVariant* list = g_variant_get_variant(actions);
    for (gsize i = 0; i < g_variant_n_children(list); ++i) {
      GVariant* item = g_variant_get_child_value(list, i);
      shown.actions.emplace_back(g_variant_get_string(item, nullptr));
    }
    shown.timeout = g_variant_get_int32(g_variant_get_variant(g_variant_get_child_value(args, 7)));
    result.push_back(shown);
  }
  return result;
}

class LibnotifyServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bus.startNotificationDaemon();
    ASSERT_TRUE(service.init([this](const std::optional<std::string>& payload) {
      clicks.push_back(payload.value_or("-"));
    }));
  }

  testing::PrivateSessionBus& bus = testing::PrivateSessionBus::shared();
  LibnotifyService service;
  std::vector<std::string> clicks;
};

TEST_F(LibnotifyServiceTest, AChatsNotificationIsShownThenReplacedThenClosed) {
  service.show(7, "Equipo", "Ana: hola", R"({"chatId":"c"})");
  service.show(7, "Equipo", "Ana: chau", R"({"chatId":"c"})");
  auto shown = shownOn(bus);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].replaces, 0u);
  EXPECT_NE(shown[1].replaces, 0u) << "the second message replaces the first notification";
  EXPECT_EQ(shown[1].body, "Ana: chau");
  EXPECT_EQ(shown[1].actions, (std::vector<std::string>{"default", "Abrir"}));
  EXPECT_EQ(shown[1].timeout, -1);

  service.cancel(7);
  EXPECT_EQ(bus.callsOf("CloseNotification").size(), 1u);
  service.cancel(7);
  EXPECT_EQ(bus.callsOf("CloseNotification").size(), 1u);
}

TEST_F(LibnotifyServiceTest, AClickReportsThePayloadOfTheClickedNotification) {
  service.show(1, "Uno", "a", std::string("uno"));
  service.show(2, "Dos", "b", std::string("dos"));
  service.show(2, "Dos", "c", std::string("dos"));
  auto shown = shownOn(bus);
  ASSERT_EQ(shown.size(), 3u);
  // Showing it again names the daemon's id of the second notification.
  bus.clickNotification(shown[2].replaces);
  ASSERT_TRUE(testing::pumpUntil([&] { return !clicks.empty(); }));
  EXPECT_EQ(clicks, (std::vector<std::string>{"dos"}));
}

TEST_F(LibnotifyServiceTest, CancelAllClosesEveryShownNotification) {
  service.show(1, "Uno", "a", std::nullopt);
  service.show(0, "Aviso", "b", std::nullopt);
  service.cancelAll();
  EXPECT_EQ(bus.callsOf("CloseNotification").size(), 2u);
}

}  // namespace
}  // namespace zavilo
