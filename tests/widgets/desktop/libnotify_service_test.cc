#include "core/desktop/libnotify_service.h"

#include <gtest/gtest.h>

#include "support/main_loop_pump.h"
#include "support/private_bus.h"
#include "support/temp_dir.h"

namespace zavilo {
namespace {

// What the notification daemon was asked to show.
struct Shown {
  // The daemon's id of the notification to replace; 0 asks for a new one.
  unsigned replaces;
  std::string summary;
  std::string body;
  std::vector<std::string> actions;
  // In milliseconds; -1 leaves the time to the daemon.
  int timeout;
};

// Picks the arguments by their position in the Notify call: 1 is the replaced id, 3 the summary, 4
// the body, 5 the actions and 7 the timeout. Each one arrives wrapped in a variant, which has to
// be opened before its value can be read.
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
    // The bus is shared by the whole test program. Starting the daemon forgets the calls of
    // earlier tests, so the counts below begin at zero.
    bus.startNotificationDaemon();
    ASSERT_TRUE(service.init([this](const std::optional<std::string>& payload) {
      clicks.push_back(payload.value_or("-"));
    }));
  }

  // The daemon's ids of the CloseNotification calls so far.
  std::vector<unsigned> closed() {
    std::vector<unsigned> ids;
    for (GVariant* args : bus.callsOf("CloseNotification"))
      // The stand-in daemon declares the id signed.
      ids.push_back(
          static_cast<unsigned>(g_variant_get_int32(g_variant_get_variant(g_variant_get_child_value(args, 0)))));
    return ids;
  }

  testing::PrivateSessionBus& bus = testing::PrivateSessionBus::shared();
  testing::TempDir runtime;
  // Takes the path of the directory above, so it must be declared after it. A fresh directory for
  // each test keeps the ids of one test from reaching the next.
  LibnotifyService service{runtime.path()};
  std::vector<std::string> clicks;
};

// Ends without withdrawing what it showed, as a program that quits does.
std::vector<unsigned> anEarlierRunShows(const std::filesystem::path& runtime, testing::PrivateSessionBus& bus,
                                        const std::vector<int>& ids) {
  LibnotifyService earlier(runtime);
  EXPECT_TRUE(earlier.init(nullptr));
  std::vector<unsigned> daemonIds;
  for (int id : ids) {
    earlier.show(id, "Equipo", "Ana: hola", std::nullopt);
    // Read right after each show, while the last id is still that of this notification, so the
    // result is in the order of ids.
    daemonIds.push_back(bus.lastNotificationId());
  }
  return daemonIds;
}

TEST_F(LibnotifyServiceTest, AChatsNotificationIsShownThenReplacedThenClosed) {
  service.show(7, "Equipo", "Ana: hola", R"({"chatId":"c"})");
  service.show(7, "Equipo", "Ana: chau", R"({"chatId":"c"})");
  auto shown = shownOn(bus);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].replaces, 0u);
  EXPECT_NE(shown[1].replaces, 0u) << "the second message replaces the first notification";
  EXPECT_EQ(shown[1].body, "Ana: chau");
  // Actions are a flat list of key and label pairs; "default" is the key of a click on the
  // notification itself.
  EXPECT_EQ(shown[1].actions, (std::vector<std::string>{"default", "Abrir"}));
  EXPECT_EQ(shown[1].timeout, -1);

  service.cancel(7);
  EXPECT_EQ(bus.callsOf("CloseNotification").size(), 1u);
  // Once closed, the id is forgotten, so the count of close calls stays at 1.
  service.cancel(7);
  EXPECT_EQ(bus.callsOf("CloseNotification").size(), 1u);
}

TEST_F(LibnotifyServiceTest, AClickReportsThePayloadOfTheClickedNotification) {
  service.show(1, "Uno", "a", std::string("uno"));
  service.show(2, "Dos", "b", std::string("dos"));
  // Shown a second time only to learn the daemon's id of notification 2, which show does not
  // return: the repeated call has to name it as the one to replace.
  service.show(2, "Dos", "c", std::string("dos"));
  auto shown = shownOn(bus);
  ASSERT_EQ(shown.size(), 3u);
  // Showing it again names the daemon's id of the second notification.
  bus.clickNotification(shown[2].replaces);
  // The click comes back as a signal over the bus, so it arrives only while the main loop runs.
  ASSERT_TRUE(testing::pumpUntil([&] { return !clicks.empty(); }));
  EXPECT_EQ(clicks, (std::vector<std::string>{"dos"}));
}

TEST_F(LibnotifyServiceTest, CancelAllClosesEveryShownNotification) {
  service.show(1, "Uno", "a", std::nullopt);
  service.show(0, "Aviso", "b", std::nullopt);
  service.cancelAll();
  EXPECT_EQ(bus.callsOf("CloseNotification").size(), 2u);
}

TEST_F(LibnotifyServiceTest, ANotificationLeftByAnEarlierRunIsWithdrawnOrReplacedByThisOne) {
  // Holds the daemon's ids for 7, 9 and 11, in that order; each is then used in a different way:
  // cancelled, replaced, and left for cancelAll.
  const std::vector<unsigned> left = anEarlierRunShows(runtime.path(), bus, {7, 9, 11});
  bus.startNotificationDaemon();  // forgets the calls so far
  LibnotifyService later(runtime.path());
  ASSERT_TRUE(later.init(nullptr));

  later.cancel(7);
  EXPECT_EQ(closed(), (std::vector<unsigned>{left[0]}));
  later.cancel(7);
  EXPECT_EQ(closed(), (std::vector<unsigned>{left[0]})) << "withdrawn once";

  later.show(9, "Equipo", "Ana: chau", std::nullopt);
  ASSERT_EQ(shownOn(bus).size(), 1u);
  EXPECT_EQ(shownOn(bus)[0].replaces, left[1]) << "a newer message replaces the earlier run's notification";

  // Closes 9, which kept the daemon's id left[1] when it was replaced, and also 11, which this run
  // never touched itself. The first entry is the earlier cancel of 7.
  later.cancelAll();
  EXPECT_EQ(closed(), (std::vector<unsigned>{left[0], left[1], left[2]}));
}

TEST_F(LibnotifyServiceTest, IdsOfAnotherNotificationDaemonAreNeverUsed) {
  anEarlierRunShows(runtime.path(), bus, {7});
  // The desktop's shell started again; its new daemon numbers from 1 and
  // may have given the earlier run's number to another program.
  bus.restartNotificationDaemon();
  LibnotifyService later(runtime.path());
  ASSERT_TRUE(later.init(nullptr));
  // The stored id belongs to the daemon that is gone, so nothing is closed, and the show that
  // follows starts a new notification with 0.
  later.cancel(7);
  EXPECT_TRUE(closed().empty());
  later.show(7, "Equipo", "Ana: chau", std::nullopt);
  ASSERT_EQ(shownOn(bus).size(), 1u);
  EXPECT_EQ(shownOn(bus)[0].replaces, 0u);
}

}  // namespace
}  // namespace zavilo
