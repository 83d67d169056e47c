#pragma once
// The parts of a task: its subtasks, its files and its activity lines, each
// read from and written back to the maps inside a task map.

#include <cstdint>
#include <optional>
#include <string>

#include "core/utils/json.h"

namespace zavilo {

// A subtask.
struct ChecklistItem {
  std::optional<std::string> id;
  std::string title;
  bool isDone = false;
  std::optional<std::string> assignee;

  // Nothing when a key holds a value of the wrong kind.
  static std::optional<ChecklistItem> fromMap(const Json& map);
  // "id" when set, "title", "isDone", "assignee" (null when none).
  Json toMap() const;
};

// A file of a task.
struct Attachment {
  std::string type = "archivo";
  std::string name;
  std::string date;  // as shown
  std::optional<std::string> id;
  std::optional<std::string> mediaUrl;
  std::optional<std::string> size;  // as shown to people
  std::optional<std::int64_t> duration;
  std::optional<std::string> path;  // local file not uploaded yet

  static std::optional<Attachment> fromMap(const Json& map);
  // "type", "name", "date", "id", "mediaUrl", "size" when set, then
  // "duration" and "path" (null when none).
  Json toMap() const;
};

// One line of a task's activity.
struct ActivityLogEntry {
  std::string user;
  std::string details;
  std::string time;  // as shown, such as "Ahora"
  std::optional<std::int64_t> createdAtMs;

  static std::optional<ActivityLogEntry> fromMap(const Json& map);
  Json toMap() const;  // "user", "details", "time", "createdAtMs" when set
};

}  // namespace zavilo
