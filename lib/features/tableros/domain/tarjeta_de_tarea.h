#pragma once
// What a task card shows, the same on every board: the group boards build it
// from a task map, the overview from its own task records.

#include <optional>
#include <string>
#include <vector>

#include "core/utils/json.h"
#include "features/workspace/domain/models/equipos.h"

namespace zavilo {

struct TaskCardPerson {
  std::string name;
  std::optional<std::string> avatarUrl;  // absolute
  bool operator==(const TaskCardPerson&) const = default;
};

struct TaskCardData {
  std::string title;
  std::optional<EquipoRef> desdeEquipo;
  std::optional<TaskCardPerson> creator;
  std::string description;
  std::optional<Json> coverPhoto;
  int photoCount = 0;
  std::optional<std::string> originLabel;
  std::string dueText;
  bool overdue = false;
  std::vector<TaskCardPerson> assignees;
  double progress = 0;
  int checklistDone = 0;
  int checklistTotal = 0;
  bool critical = false;
  bool isQuestion = false;
  bool answered = false;

  // "38%" from the progress without subtasks, else "2/5".
  std::string progressLabel() const;
};


// The card of a task of the group `chat`; assignees take the avatar of the
// member of the same name (case and surrounding blanks aside). `ahora`
// decides whether the deadline has passed.
TaskCardData milestoneCardData(const Json& chat, const Json& task, std::optional<std::int64_t> ahora = {});

}  // namespace zavilo
