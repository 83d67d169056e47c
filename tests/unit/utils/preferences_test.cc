/*
 * Exercises the preferences store against real files in a temporary directory. Values are written
 * through one Preferences object and read through another on the same path, so the checks see what
 * reached the disk and not what the first object holds in memory. The other tests put damaged
 * content on disk first and check what the store makes of it.
 */
#include "core/preferences/preferences.h"

#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace zavilo {
namespace {

TEST(Preferences, ValuesSurviveARestartAndTheFileIsOwnerOnly) {
  testing::TempDir dir;
  const auto file = dir / "config" / "preferences.json";
  {
    Preferences prefs(file);
    EXPECT_TRUE(prefs.setString("zavilo_token_user", "u1"));
    EXPECT_TRUE(prefs.setBool("zavilo_tray", true));
    EXPECT_TRUE(prefs.setNumber("zavilo_audio_speed", 1.5));
    EXPECT_TRUE(prefs.setStringList("zavilo_recent_boards", {"a", "b"}));
    EXPECT_TRUE(prefs.setString("otra", "x"));
    EXPECT_TRUE(prefs.remove("otra"));
  }
  Preferences reread(file);
  EXPECT_EQ(reread.getString("zavilo_token_user"), "u1");
  EXPECT_EQ(reread.getBool("zavilo_tray"), true);
  EXPECT_EQ(reread.getNumber("zavilo_audio_speed"), 1.5);
  EXPECT_EQ(reread.getStringList("zavilo_recent_boards"), (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(reread.getString("otra"));
  EXPECT_FALSE(reread.getBool("zavilo_token_user"));  // a value of another kind reads as absent
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask drops the file type bits. What remains must be read and write for the owner and
  // nothing for group or others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(Preferences, AnInterruptedWriteLeavesThePreviousFileIntact) {
  testing::TempDir dir;
  const auto file = dir / "preferences.json";
  {
    Preferences prefs(file);
    prefs.setString("zavilo_theme", "dark");
  }
  // A crash between writing the temporary file and renaming it.
  std::ofstream(file.string() + ".tmp") << "{\"zavilo_theme\":\"li";
  // The half-written temporary file lies beside the real one. It must be neither read as the store
  // nor an obstacle to the next write.
  Preferences afterCrash(file);
  EXPECT_EQ(afterCrash.getString("zavilo_theme"), "dark");
  EXPECT_TRUE(afterCrash.setString("zavilo_theme", "light"));
  EXPECT_EQ(Preferences(file).getString("zavilo_theme"), "light");
}

TEST(Preferences, UnreadableFileIsAnEmptyStore) {
  testing::TempDir dir;
  const auto file = dir / "preferences.json";
  // The unnamed stream closes at the end of this statement, so its content is on disk before the
  // store opens the file.
  std::ofstream(file) << "[roto";
  Preferences prefs(file);
  EXPECT_TRUE(prefs.keys().empty());
}

}  // namespace
}  // namespace zavilo
