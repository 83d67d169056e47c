#pragma once
// What the fake server program keeps between runs, so that a demo lasts: the
// workspace and the state of each route area, registered here as named parts
// of plain values, and written to a folder after every request and every
// frame that changed any of them. Tests run without a folder, and then
// nothing is written.
//
// The folder holds "estado.json" (every part under its name) and the bytes of
// each upload in "subidas/<n>". Each file is written to a temporary name,
// flushed to the disk and renamed over the old one, an upload's bytes before
// the state that names it: a server killed at any moment finds, at its next
// start, the state of its last completed write, which is its last answer.
// The folder is the user's alone (0700, files 0600): it holds device tokens.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/json.h"

namespace zavilo::fake {

class FakeWorkspace;

class KeptState {
 public:
  // One member of a part: written under `key`, read back into the member.
  struct Field {
    std::string key;
    std::function<Json()> save;
    std::function<void(const Json&)> restore;
  };
  // A member that nlohmann's conversions write and read (texts, numbers,
  // Json, and maps, sets and lists of them, or types with their own
  // to_json/from_json). It must outlive the server.
  template <typename T>
  static Field field(std::string key, T& member) {
    return {std::move(key), [&member] { return Json(member); }, [&member](const Json& saved) { saved.get_to(member); }};
  }

  // The uploads' bytes are written beside the state, not inside it.
  explicit KeptState(FakeWorkspace& workspace);

  // Registers a part, before `keepIn`.
  void keep(std::string part, std::vector<Field> fields);

  // From now on the state lives in `folder` (created when missing). A folder
  // that holds a state brings it back, part by part over the seeded one
  // (a part it lacks keeps its seed), unless `forget`; the state is then
  // written at once. Throws std::runtime_error, saying what to do, when the
  // folder cannot be made or its state cannot be read.
  void keepIn(const std::filesystem::path& folder, bool forget = false);

  // Writes what changed since the last write; nothing without a folder. A
  // failed write is said on stderr and tried again at the next change.
  void save();

 private:
  struct Part {
    std::string name;
    std::vector<Field> fields;
  };

  Json snapshot() const;
  void restore(const Json& state);

  FakeWorkspace& workspace_;
  std::vector<Part> parts_;
  std::optional<std::filesystem::path> folder_;
  std::string written_;              // the state last written
  std::size_t uploadsWritten_ = 0;   // uploads whose bytes are on disk
};

}  // namespace zavilo::fake
