/*
 * Checks where the device token is kept: in a keyring when one can be reached, else in a file only
 * its owner can read. Most tests join a keyring, real or in memory, to a file store in a temporary
 * folder, then run each task to its end on the main loop and look at the file system or the
 * keyring's value. One test instead compares look-ups of the real service with one made ahead on
 * another thread.
 */
#include "core/auth/secret_store.h"

#include <sys/stat.h>

#include <thread>

#include <gtest/gtest.h>

#include "support/main_loop_pump.h"
#include "support/task_outcome.h"
#include "support/temp_dir.h"
#include "core/runtime/error_text.h"

namespace zavilo {
namespace {

using testing::pumpUntil;
using testing::TempDir;
using testing::watch;

// A keyring kept in memory that can be told to be out of reach.
class MemoryKeyring : public SecretStore {
 public:
  explicit MemoryKeyring(bool reachable) : reachable_(reachable) {}
  Task<std::optional<std::string>> lookup() override {
    // Runs inside the coroutine, so an unreachable keyring fails through the returned task, not at
    // the call itself.
    check();
    co_return value_;
  }
  Task<> store(std::string secret) override {
    check();
    value_ = secret;
    co_return;
  }
  Task<> clear() override {
    check();
    value_.reset();
    co_return;
  }
  // Public so that a test can read what the keyring holds without going through the store under
  // test.
  std::optional<std::string> value_;

 private:
  void check() const {
    if (!reachable_) throw std::runtime_error("sin servicio de secretos");
  }
  bool reachable_;
};

class SecretStoreTest : public ::testing::Test {
 protected:
  // Pumps the main loop until the task is done and expects no error. The pumping happens inside
  // the call, so a temporary store in the same expression outlives its task.
  template <typename T>
  std::shared_ptr<testing::Outcome<T>> finish(Task<T> task) {
    auto outcome = watch(std::move(task));
    EXPECT_TRUE(pumpUntil([&] { return outcome->done; }));
    EXPECT_FALSE(outcome->error);
    return outcome;
  }

  // The outcome holds an optional within an optional: the outer one is empty when the look-up gave
  // no result, the inner one when nothing is stored. The marker text keeps a failure from passing
  // as null.
  std::optional<std::string> lookedUp(SecretStore& store) { return finish(store.lookup())->value.value_or("(falló)"); }

  std::filesystem::path file() const { return dir_ / "config/zavilo/device_token"; }

  // Keeps only the permission bits. A path that cannot be read gives 0, which matches none of the
  // modes expected here.
  static unsigned modeOf(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
  }

  std::unique_ptr<SecretStore> withKeyring(std::unique_ptr<SecretStore> keyring) {
    return std::make_unique<KeyringWithFileFallback>(std::move(keyring), std::make_unique<OwnerOnlyFileStore>(file()));
  }

  TempDir dir_;
};

TEST_F(SecretStoreTest, WithoutSecretServiceTheTokenGoesToAnOwnerOnlyFile) {
  auto store = withKeyring(std::make_unique<SecretServiceStore>());
  finish(store->store("tok-1"));
  EXPECT_EQ(modeOf(file()), 0600u);
  EXPECT_EQ(modeOf(file().parent_path()), 0700u);
  EXPECT_EQ(lookedUp(*store), "tok-1");

  finish(store->store("tok-2"));
  EXPECT_EQ(lookedUp(*store), "tok-2");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file().parent_path()), {}), 1)
      << "no temporary file is left behind";

  finish(store->clear());
  EXPECT_FALSE(std::filesystem::exists(file()));
  EXPECT_EQ(lookedUp(*store), std::nullopt);
}

// What a look-up of the real Secret Service ends with, the service there or
// not: the token, or the service's own words.
std::string answerOf(Task<std::optional<std::string>> lookup) {
  auto outcome = watch(std::move(lookup));
  EXPECT_TRUE(pumpUntil([&] { return outcome->done; }));
  if (outcome->error) return "falló: " + describeError(outcome->error);
  // Folds the two levels of optional into one, so no result and no token both read as "nada".
  const std::optional<std::string> token = outcome->value.value_or(std::nullopt);
  return token ? "token: " + *token : "nada";
}

// The look-up made ahead on another thread answers the process's first
// look-up as the service would; later ones, and another made ahead after
// them, go to the service as before.
TEST_F(SecretStoreTest, TheLookupMadeAheadAnswersTheFirstOneOnly) {
  // Joined at once, so the call on the other thread has returned before the first look-up starts.
  std::thread(SecretServiceStore::lookUpAhead).join();
  SecretServiceStore keyring;
  const std::string first = answerOf(keyring.lookup());
  const std::string second = answerOf(keyring.lookup());
  std::thread(SecretServiceStore::lookUpAhead).join();
  const std::string third = answerOf(SecretServiceStore().lookup());

  EXPECT_EQ(first, second);
  EXPECT_EQ(third, second);
}

TEST_F(SecretStoreTest, AFolderMadeOpenBeforeIsClosedToOthers) {
  // The preferences, stored first, made the folder with the usual 0755.
  std::filesystem::create_directories(file().parent_path());
  // Set explicitly because the mode given by create_directories depends on the process's umask.
  std::filesystem::permissions(file().parent_path(), static_cast<std::filesystem::perms>(0755));
  finish(OwnerOnlyFileStore(file()).store("tok-1"));
  EXPECT_EQ(modeOf(file().parent_path()), 0700u);
  EXPECT_EQ(modeOf(file()), 0600u);
}

TEST_F(SecretStoreTest, AReachableKeyringKeepsTheTokenAndRemovesAnOldFile) {
  finish(OwnerOnlyFileStore(file()).store("de-antes"));
  auto keyring = std::make_unique<MemoryKeyring>(true);
  // The store takes ownership of the keyring next; this pointer stays valid only while the store
  // lives.
  MemoryKeyring* held = keyring.get();
  auto store = withKeyring(std::move(keyring));

  finish(store->store("tok-1"));
  EXPECT_EQ(held->value_, "tok-1");
  // The file held "de-antes"; a successful store in the keyring must also remove it, or an
  // outdated token would stay on disk.
  EXPECT_FALSE(std::filesystem::exists(file()));
  EXPECT_EQ(lookedUp(*store), "tok-1");

  finish(store->clear());
  EXPECT_EQ(held->value_, std::nullopt);
}

TEST_F(SecretStoreTest, AnEmptyKeyringFallsBackToTheFile) {
  finish(OwnerOnlyFileStore(file()).store("del-archivo"));
  auto store = withKeyring(std::make_unique<MemoryKeyring>(true));
  // The keyring answers without error but has nothing, and that alone is enough to make the file
  // be read.
  EXPECT_EQ(lookedUp(*store), "del-archivo");
}

TEST_F(SecretStoreTest, NothingStoredReadsAsNothing) {
  auto store = withKeyring(std::make_unique<MemoryKeyring>(false));
  // An unreachable keyring and a missing file together read as null, not as an error, and clearing
  // them succeeds as well.
  EXPECT_EQ(lookedUp(*store), std::nullopt);
  finish(store->clear());
}

TEST_F(SecretStoreTest, AFileThatCannotBeWrittenFails) {
  // A plain file where the directory should be.
  finish(OwnerOnlyFileStore(dir_ / "config").store("x"));
  auto outcome = watch(withKeyring(std::make_unique<MemoryKeyring>(false))->store("tok-1"));
  ASSERT_TRUE(pumpUntil([&] { return outcome->done; }));
  // The keyring refuses and the file's folder cannot be made under a plain file, so no place is
  // left and the error must reach the caller.
  EXPECT_TRUE(outcome->error);
}

}  // namespace
}  // namespace zavilo
