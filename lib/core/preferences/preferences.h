#pragma once
// The key-value preferences store: strings, booleans, numbers and string
// lists in one JSON file in the user's config directory. Every change is
// written at once, to a temporary file that then replaces the old one, so a
// crash mid-write leaves the previous settings whole. The file is readable by
// its owner only.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/json.h"

namespace zavilo {

class Preferences {
 public:
  // Reads the store at `file`; a missing or unreadable file is an empty store.
  explicit Preferences(std::filesystem::path file);

  // The process-wide store in "$XDG_CONFIG_HOME/zavilo/preferences.json".
  static Preferences& instance();
  // Points the process-wide store at another file (tests use a temp dir).
  static void useFileForTesting(std::filesystem::path file);

  std::optional<std::string> getString(std::string_view key) const;
  std::optional<bool> getBool(std::string_view key) const;
  std::optional<double> getNumber(std::string_view key) const;
  std::optional<std::vector<std::string>> getStringList(std::string_view key) const;

  // Each setter writes the file; it answers false when that failed (the value
  // is kept in memory all the same).
  bool setString(std::string_view key, std::string_view value);
  bool setBool(std::string_view key, bool value);
  bool setNumber(std::string_view key, double value);
  bool setStringList(std::string_view key, const std::vector<std::string>& value);
  bool remove(std::string_view key);

  std::vector<std::string> keys() const;
  const std::filesystem::path& file() const { return file_; }

 private:
  bool set(std::string_view key, Json value);
  bool save() const;

  std::filesystem::path file_;
  Json values_ = Json::object();
};

}  // namespace zavilo
