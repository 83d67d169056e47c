/*
 * Reads and writes the three kinds of part a task map contains. Each fromMap reads all its keys,
 * filling in defaults for absent ones, and then returns nothing if the reader met a wrong kind.
 * The toMap methods do the reverse and choose, key by key, between leaving out an unset value and
 * writing null.
 */
#include "features/workspace/domain/models/milestone_parts.h"

#include "features/workspace/domain/models/strict_map_reader.h"

namespace zavilo {

std::optional<ChecklistItem> ChecklistItem::fromMap(const Json& map) {
  StrictMapReader reader(map);
  ChecklistItem item;
  item.id = reader.text("id");
  item.title = reader.text("title").value_or("");
  // An absent key reads as not done, but a value of another kind still fails the item through
  // ok().
  item.isDone = reader.boolean("isDone").value_or(false);
  item.assignee = reader.text("assignee");
  if (!reader.ok()) return std::nullopt;
  return item;
}

Json ChecklistItem::toMap() const {
  // An explicit object is needed because the first key is conditional.
  Json out = Json::object();
  if (id) out["id"] = *id;
  out["title"] = title;
  out["isDone"] = isDone;
  out["assignee"] = assignee ? Json(*assignee) : Json();
  return out;
}

std::optional<Attachment> Attachment::fromMap(const Json& map) {
  StrictMapReader reader(map);
  Attachment attachment;
  // The default repeats the member's initial value, since value_or would otherwise have nothing to
  // fall back on when the key is absent.
  attachment.type = reader.text("type").value_or("archivo");
  attachment.name = reader.text("name").value_or("");
  attachment.date = reader.text("date").value_or("");
  attachment.id = reader.text("id");
  attachment.mediaUrl = reader.text("mediaUrl");
  attachment.size = reader.text("size");
  attachment.duration = reader.integer("duration");
  attachment.path = reader.text("path");
  if (!reader.ok()) return std::nullopt;
  return attachment;
}

Json Attachment::toMap() const {
  Json out{{"type", type}, {"name", name}, {"date", date}};
  if (id) out["id"] = *id;
  if (mediaUrl) out["mediaUrl"] = *mediaUrl;
  if (size) out["size"] = *size;
  // Null marks an unset duration or path, so both keys are present in every attachment map.
  out["duration"] = duration ? Json(*duration) : Json();
  out["path"] = path ? Json(*path) : Json();
  return out;
}

std::optional<ActivityLogEntry> ActivityLogEntry::fromMap(const Json& map) {
  StrictMapReader reader(map);
  ActivityLogEntry entry;
  entry.user = reader.text("user").value_or("");
  entry.details = reader.text("details").value_or("");
  entry.time = reader.text("time").value_or("");
  entry.createdAtMs = reader.integer("createdAtMs");
  if (!reader.ok()) return std::nullopt;
  return entry;
}

Json ActivityLogEntry::toMap() const {
  Json out{{"user", user}, {"details", details}, {"time", time}};
  // Left out when unset, so reading the map back gives an unset time and not zero.
  if (createdAtMs) out["createdAtMs"] = *createdAtMs;
  return out;
}

}  // namespace zavilo
