/*
 * Checks what happens to listeners that come and go, above all while a notification is running. A
 * listener lasts as long as its ScopedConnection, so the tests keep, drop or reset that object and
 * count the calls.
 */
#include "core/runtime/notifier.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zavilo {
namespace {

TEST(Notifier, ListenerRemovingItselfMidNotificationLeavesTheOthers) {
  Notifier notifier;
  std::vector<std::string> calls;
  std::optional<ScopedConnection> self;
  ScopedConnection first = notifier.addListener([&] { calls.push_back("a"); });
  self = notifier.addListener([&] {
    calls.push_back("b");
    // Drops the connection of the listener that is running: c must still be called in this round,
    // and b is missing from the next.
    self.reset();
  });
  ScopedConnection last = notifier.addListener([&] { calls.push_back("c"); });
  notifier.notifyListeners();
  notifier.notifyListeners();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "a", "c"}));
}

TEST(Notifier, ListenerRemovingALaterOneSkipsIt) {
  Notifier notifier;
  int laterCalls = 0;
  ScopedConnection later;
  // Takes later by reference while it is still empty; by the time of the notification it holds the
  // second listener.
  ScopedConnection first = notifier.addListener([&] { later.disconnect(); });
  later = notifier.addListener([&] { ++laterCalls; });
  notifier.notifyListeners();
  EXPECT_EQ(laterCalls, 0);
}

TEST(Notifier, DroppedConnectionStopsListening) {
  Notifier notifier;
  int calls = 0;
  { ScopedConnection scoped = notifier.addListener([&] { ++calls; }); }
  notifier.notifyListeners();
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(notifier.hasListeners());
}

TEST(ValueNotifier, NotifiesOnlyOnChange) {
  ValueNotifier<double> progress(0.0);
  int calls = 0;
  ScopedConnection c = progress.addListener([&] { ++calls; });
  progress.setValue(0.5);
  // The value is already 0.5, so this call tells nobody; the two counted are 0.5 and 0.99.
  progress.setValue(0.5);
  progress.setValue(0.99);
  EXPECT_EQ(calls, 2);
  EXPECT_DOUBLE_EQ(progress.value(), 0.99);
}

}  // namespace
}  // namespace zavilo
