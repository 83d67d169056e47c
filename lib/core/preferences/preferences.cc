/*
 * Keeps settings as one JSON object in memory, loaded once by the constructor; getters read only
 * that copy. Each setter goes through set(), which changes the object and then calls save() to
 * rewrite the whole file. Getters answer nullopt for a key that is absent.
 */
#include "core/preferences/preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include <glib.h>

#include "core/runtime/debug_log.h"

namespace zavilo {
namespace {

constexpr std::string_view kTag = "[prefs] ";

// Holds the one store that instance() creates on first use and useFileForTesting() replaces.
std::unique_ptr<Preferences>& sharedInstance() {
  static std::unique_ptr<Preferences> instance;
  return instance;
}

// Writes all of `data` to a new owner-only file, synced to disk.
bool writeFileSynced(const std::filesystem::path& path, const std::string& data) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const char* p = data.data();
  std::size_t left = data.size();
  // A write may take fewer bytes than asked: if 4 of 10 go out, p moves on by 4 and left becomes
  // 6, so the loop goes round again.
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // The mode given to open counts only when the file is created, so a leftover temporary file gets
  // its owner-only mode here. The sync comes before the caller's rename, so the final name never
  // points at data not yet flushed.
  bool ok = ::fchmod(fd, 0600) == 0 && ::fsync(fd) == 0;
  // Close runs first so that the descriptor is released even when ok is already false.
  return ::close(fd) == 0 && ok;
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
  std::ifstream in(file_);
  if (!in) return;
  std::stringstream buffer;
  buffer << in.rdbuf();
  auto parsed = json::parse(buffer.str());
  // Any other root, such as an array, is dropped, because lookups and erasing by key need an
  // object; values_ then stays the empty object.
  if (parsed && parsed->is_object()) {
    values_ = std::move(*parsed);
  } else {
    debugLog(kTag, "preferencias ilegibles, se empieza de cero: " + file_.string());
  }
}

Preferences& Preferences::instance() {
  auto& instance = sharedInstance();
  if (!instance) {
    instance = std::make_unique<Preferences>(std::filesystem::path(g_get_user_config_dir()) /
                                             "zavilo" / "preferences.json");
  }
  return *instance;
}

void Preferences::useFileForTesting(std::filesystem::path file) {
  // The earlier store is destroyed here, so references taken from instance() before this call must
  // not be used afterwards.
  sharedInstance() = std::make_unique<Preferences>(std::move(file));
}

std::optional<std::string> Preferences::getString(std::string_view key) const {
  const Json* v = json::find(values_, key);
  return v ? json::asString(*v) : std::nullopt;
}

std::optional<bool> Preferences::getBool(std::string_view key) const {
  const Json* v = json::find(values_, key);
  if (!v || !v->is_boolean()) return std::nullopt;
  return v->get<bool>();
}

std::optional<double> Preferences::getNumber(std::string_view key) const {
  const Json* v = json::find(values_, key);
  return v ? json::asReal(*v) : std::nullopt;
}

std::optional<std::vector<std::string>> Preferences::getStringList(std::string_view key) const {
  const Json* v = json::find(values_, key);
  // An absent key or a non-array gives nullopt, which callers can tell apart from a stored empty
  // list.
  if (!v || !v->is_array()) return std::nullopt;
  return json::textList(values_, key);
}

bool Preferences::setString(std::string_view key, std::string_view value) {
  return set(key, std::string(value));
}
bool Preferences::setBool(std::string_view key, bool value) { return set(key, value); }
bool Preferences::setNumber(std::string_view key, double value) { return set(key, value); }
bool Preferences::setStringList(std::string_view key, const std::vector<std::string>& value) {
  return set(key, value);
}

bool Preferences::remove(std::string_view key) {
  // Removing an absent key counts as success and leaves the disk untouched.
  if (!json::find(values_, key)) return true;
  values_.erase(std::string(key));
  return save();
}

std::vector<std::string> Preferences::keys() const {
  std::vector<std::string> out;
  for (auto it = values_.begin(); it != values_.end(); ++it) out.push_back(it.key());
  return out;
}

bool Preferences::set(std::string_view key, Json value) {
  values_[std::string(key)] = std::move(value);
  return save();
}

bool Preferences::save() const {
  std::error_code error;
  std::filesystem::create_directories(file_.parent_path(), error);
  std::filesystem::path temp = file_;
  // The temporary file sits beside the target, as in preferences.json.tmp, so the rename stays
  // within one directory and swaps the file in one step.
  temp += ".tmp";
  bool ok = writeFileSynced(temp, json::dump(values_));
  if (ok) ok = std::rename(temp.c_str(), file_.c_str()) == 0;
  if (!ok) debugLog(kTag, std::string("no se pudieron guardar las preferencias: ") + std::strerror(errno));
  return ok;
}

}  // namespace zavilo
