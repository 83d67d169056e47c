/*
 * Reads task and label maps into typed values and writes tasks back. Every read goes through a
 * StrictMapReader that remembers a value of the wrong kind, so defaults can be filled in along the
 * way and the result is judged once at the end. The lists of parts are read by one template that
 * reports its failures to the same reader, and a second template writes them back.
 */
#include "features/workspace/domain/models/milestone.h"

#include <array>

#include "features/workspace/domain/models/strict_map_reader.h"

namespace zavilo {
namespace {

// Indexed by the value of MilestoneStatus, so the order here must follow the enum.
constexpr std::array<std::string_view, 3> kStatusCodes{"active", "critical", "completed"};

// The map elements of a list key, each read as a part; other elements are
// skipped and a key that holds no list reads as empty. A part that cannot be
// read fails the task.
template <typename Part>
std::vector<Part> readParts(const Json& map, std::string_view key, StrictMapReader& reader) {
  std::vector<Part> out;
  for (const Json& item : json::list(map, key)) {
    if (!item.is_object()) continue;
    auto part = Part::fromMap(item);
    if (!part) {
      // The failure is only recorded here; the task is rejected when fromMap asks ok() at its end.
      reader.fail();
      continue;
    }
    out.push_back(std::move(*part));
  }
  return out;
}

// Starts from an explicit array, so a task without parts writes an empty list and not null.
template <typename Part>
Json partMaps(const std::vector<Part>& parts) {
  Json out = Json::array();
  for (const Part& part : parts) out.push_back(part.toMap());
  return out;
}

}  // namespace

std::string_view wireCode(MilestoneStatus status) { return kStatusCodes[static_cast<std::size_t>(status)]; }

// Comparing an absent optional with a text gives false, so no separate check for a missing status
// is needed.
MilestoneStatus milestoneStatusFromString(std::optional<std::string_view> text) {
  if (text == "critical") return MilestoneStatus::critical;
  if (text == "completed") return MilestoneStatus::completed;
  return MilestoneStatus::active;
}

std::optional<Milestone> Milestone::fromMap(const Json& map) {
  StrictMapReader reader(map);
  Milestone task;
  task.title = reader.text("title").value_or("");
  task.dueDate = reader.text("dueDate").value_or("");
  task.dueAt = reader.integer("dueAt");
  task.dueHasTime = reader.boolean("dueHasTime");
  task.progress = reader.real("progress").value_or(0.0);
  task.status = milestoneStatusFromString(reader.text("status"));
  // Parsed only when the key holds a text, so a task without a workflow state stays distinct from
  // one in a given state and toMap leaves the key out again.
  if (auto workflow = reader.text("workflowState")) task.workflowState = parseTaskWorkflow(*workflow);
  // Elements of other kinds are turned into text instead of being skipped, unlike the parts below.
  for (const Json& assignee : json::list(map, "assignees")) task.assignees.push_back(textForm(assignee));
  task.derivedFrom = reader.text("derivedFrom");
  task.notes = reader.text("notes");
  task.checklist = readParts<ChecklistItem>(map, "checklist", reader);
  task.activityLog = readParts<ActivityLogEntry>(map, "activityLog", reader);
  task.attachments = readParts<Attachment>(map, "attachments", reader);
  task.messageId = reader.text("messageId");
  task.id = reader.text("id");
  task.labelId = reader.text("labelId");
  task.position = reader.integer("position");
  // Read outside the reader, so this key has no effect on ok().
  task.closed = json::flag(map, "closed");
  task.resolution = reader.text("resolution");
  // This check has to follow the last read, since each read, readParts included, can still record
  // a failure.
  if (!reader.ok()) return std::nullopt;
  return task;
}

Json Milestone::toMap() const {
  Json out{{"title", title}, {"dueDate", dueDate}};
  if (dueAt) out["dueAt"] = *dueAt;
  if (dueHasTime) out["dueHasTime"] = *dueHasTime;
  out["progress"] = progress;
  out["status"] = wireCode(status);
  if (workflowState) out["workflowState"] = wireCode(*workflowState);
  out["assignees"] = assignees;
  // Written even when unset, as an explicit null, while the optional keys around it are left out.
  out["derivedFrom"] = derivedFrom ? Json(*derivedFrom) : Json();
  if (notes) out["notes"] = *notes;
  out["checklist"] = partMaps(checklist);
  out["activityLog"] = partMaps(activityLog);
  out["attachments"] = partMaps(attachments);
  if (messageId) out["messageId"] = *messageId;
  if (id) out["id"] = *id;
  if (labelId) out["labelId"] = *labelId;
  if (position) out["position"] = *position;
  if (closed) out["closed"] = true;
  if (resolution) out["resolution"] = *resolution;
  return out;
}

std::optional<MilestoneLabel> MilestoneLabel::fromMap(const Json& map) {
  StrictMapReader reader(map);
  MilestoneLabel label;
  label.id = reader.text("id").value_or("");
  label.name = reader.text("name").value_or("");
  label.color = reader.text("color");
  label.position = reader.integer("position").value_or(0);
  if (!reader.ok()) return std::nullopt;
  return label;
}

}  // namespace zavilo
