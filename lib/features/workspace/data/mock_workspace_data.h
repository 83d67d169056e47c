#pragma once
// The built-in demo workspace that a controller without a server shows: three
// chats and eight contacts.

#include <vector>

#include "core/utils/json.h"

namespace zavilo {

class WorkspaceController;

// Fresh maps on every call, so that the controller may change them freely.
class MockWorkspaceData {
 public:
  // Eight contact maps {"name", "phone", "info"}.
  static std::vector<Json> contacts();
  // The chat maps of the group "1" (three tasks, four messages) and the direct
  // chats "2" and "3". The controller is not used.
  static std::vector<Json> chats(const WorkspaceController* controller = nullptr);
};

}  // namespace zavilo
