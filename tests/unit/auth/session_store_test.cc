/*
 * Checks that saving, loading and clearing a session keep the stored token, the preferences, the
 * media headers and the two panels in step. The first group works on the fixture's storage and
 * builds a second SessionStore over the same folder to stand for a restart. The second group uses
 * a storage whose writes are released by hand, to show that the last call made decides what stays
 * stored, whatever order the writes are let go in.
 */
#include "core/auth/session_store.h"

#include <gtest/gtest.h>

#include <map>

#include "auth_fixture.h"

namespace zavilo {
namespace {

using testing::AuthFixture;

class SessionStoreTest : public AuthFixture {
 protected:
  Preferences& prefs() { return Preferences::instance(); }
};

TEST_F(SessionStoreTest, FirstStartIsLoggedOutAndClearsThePanels) {
  finish(session_.load());
  EXPECT_EQ(session_.token(), std::nullopt);
  EXPECT_FALSE(session_.isLoggedIn());
  // Loading with no token still tells both panels to close, so nothing from an earlier run stays
  // on show.
  EXPECT_EQ(estado_.calls, std::vector<std::string>{"cerrar"});
  EXPECT_EQ(tareas_.calls, std::vector<std::string>{"cerrar"});
  EXPECT_TRUE(ApiConfig::mediaHeaders().empty());
}

TEST_F(SessionStoreTest, SaveKeepsTheTokenOutOfThePreferences) {
  finish(session_.save("tok-1", "u-7", std::string("ana")));
  EXPECT_TRUE(session_.isLoggedIn());
  EXPECT_EQ(tokenFile(), "tok-1");
  EXPECT_EQ(prefs().getString("zavilo_user_id"), "u-7");
  EXPECT_EQ(prefs().getString("zavilo_username"), "ana");
  EXPECT_EQ(prefs().getString("zavilo_device_token"), std::nullopt);
  EXPECT_EQ(ApiConfig::mediaHeaders().at("Authorization"), "Bearer tok-1");
  EXPECT_EQ(estado_.calls, std::vector<std::string>{"guardar:tok-1"});

  // Reads the raw file as well, since the check by key above would miss a token written under
  // another name.
  std::ifstream in(prefs().file());
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str().find("tok-1"), std::string::npos);
}

TEST_F(SessionStoreTest, SaveWithoutUserNameKeepsTheOldOne) {
  prefs().setString("zavilo_username", "vieja");
  finish(session_.save("tok-1", "u-7"));
  EXPECT_EQ(prefs().getString("zavilo_username"), "vieja");
  EXPECT_EQ(prefs().getString("zavilo_user_id"), "u-7");
}

TEST_F(SessionStoreTest, ASavedSessionIsThereAfterARestart) {
  finish(session_.save("tok-1", "u-7"));
  // Shares nothing in memory with session_, so the token it loads can only come from storage.
  SessionStore restarted(testing::storageIn(dir_), estado_, tareas_);
  finish(restarted.load());
  EXPECT_EQ(restarted.token(), "tok-1");
  EXPECT_EQ(ApiConfig::mediaHeaders().at("Authorization"), "Bearer tok-1");
  EXPECT_EQ(estado_.calls.back(), "guardar:tok-1");
}

TEST_F(SessionStoreTest, ClearRemovesEveryZaviloKeyAndTheSecretOnly) {
  finish(session_.save("tok-1", "u-7", std::string("ana")));
  prefs().setString("zavilo_theme_mode", "oscuro");
  prefs().setString("tableros_recientes", "c-producto");
  finish(session_.clear());
  EXPECT_EQ(session_.token(), std::nullopt);
  EXPECT_EQ(tokenFile(), std::nullopt);
  for (const char* key : {"zavilo_user_id", "zavilo_username", "zavilo_theme_mode"})
    EXPECT_EQ(prefs().getString(key), std::nullopt) << key;
  // This key lacks the zavilo_ prefix, so it survives a clear that removes the theme along with
  // the user's own keys.
  EXPECT_EQ(prefs().getString("tableros_recientes"), "c-producto");
  EXPECT_TRUE(ApiConfig::mediaHeaders().empty());
  EXPECT_EQ(estado_.calls.back(), "cerrar");
  EXPECT_EQ(tareas_.calls, std::vector<std::string>{"cerrar"});
}

TEST_F(SessionStoreTest, AStoredEmptyTokenIsLoggedOut) {
  finish(session_.save("", "u-7"));
  SessionStore restarted(testing::storageIn(dir_), estado_, tareas_);
  // Drops what the save recorded, so that only the load's calls are compared.
  estado_.calls.clear();
  finish(restarted.load());
  // An empty token is read back as empty, not as null, yet it counts as logged out: the panel
  // closes and no header is set.
  EXPECT_EQ(restarted.token(), "");
  EXPECT_FALSE(restarted.isLoggedIn());
  EXPECT_EQ(estado_.calls, std::vector<std::string>{"cerrar"});
  EXPECT_TRUE(ApiConfig::mediaHeaders().empty());
}

// Storage whose writes wait until the test lets each one finish, so the
// order in which slow writes end can be chosen.
class HeldStorage : public TokenStorage {
 public:
  Task<std::optional<std::string>> read(std::string key) override {
    auto found = values.find(key);
    co_return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
  }
  Task<> write(std::string key, std::string value) override {
    Completion<> release;
    // The copy kept in held and the local one share a single completion, so resolving the copy
    // wakes this write. The map changes only after that.
    held.push_back(release);
    co_await release.task();
    values[key] = value;
  }
  Task<> deleteAll() override {
    Completion<> release;
    held.push_back(release);
    co_await release.task();
    values.clear();
  }

  // Lets every held write finish, the newest first, until none is left.
  void releaseNewestFirst() {
    // Waits up to 50 ms for a further write, because finishing one may start the next; a wait that
    // times out ends the loop.
    while (testing::pumpUntil([this] { return !held.empty(); }, std::chrono::milliseconds(50))) {
      Completion<> last = held.back();
      // Taken off the list before it is resolved, since what resolving sets going may push onto
      // held again.
      held.pop_back();
      last.resolve();
    }
  }

  std::map<std::string, std::string> values;
  std::vector<Completion<>> held;
};

class SessionOrderTest : public ::testing::Test {
 protected:
  // Owned by session_ below. It must be declared first, because members are initialised in order
  // and session_ is built from it.
  HeldStorage* storage_ = new HeldStorage;
  SessionStore session_{std::unique_ptr<TokenStorage>(storage_)};
};

TEST_F(SessionOrderTest, OfTwoSavesTheLaterOneIsWhatStays) {
  auto first = testing::watch(session_.save("t-1", "u-1"));
  auto second = testing::watch(session_.save("t-2", "u-2"));
  // The token in memory changes at once, while both saves are still waiting on storage.
  EXPECT_EQ(session_.token(), "t-2");
  storage_->releaseNewestFirst();
  ASSERT_TRUE(testing::pumpUntil([&] { return first->done && second->done; }));
  // If both saves had a write waiting together, releasing the newest first would let t-1 land
  // last. The expected t-2 therefore requires the saves to be put in order.
  EXPECT_EQ(storage_->values["device_token"], "t-2");
  EXPECT_EQ(storage_->values["user_id"], "u-2");
}

TEST_F(SessionOrderTest, ALogoutDuringASaveLeavesNothingStored) {
  auto saving = testing::watch(session_.save("t-1", "u-1"));
  auto clearing = testing::watch(session_.clear());
  EXPECT_EQ(session_.token(), std::nullopt);
  storage_->releaseNewestFirst();
  ASSERT_TRUE(testing::pumpUntil([&] { return saving->done && clearing->done; }));
  // Nothing from the save may land after the clear, even though the clear was asked for while the
  // save was still waiting.
  EXPECT_TRUE(storage_->values.empty());
}

}  // namespace
}  // namespace zavilo
