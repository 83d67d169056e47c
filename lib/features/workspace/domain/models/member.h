#pragma once
// One member of a chat, as the chat map's "members" list holds it.

#include <optional>
#include <string>

#include "core/utils/json.h"

namespace zavilo {

// A person in a chat, with their role in it.
struct Member {
  std::string id;
  std::string name;
  bool isAdmin = false;
  bool isResponsable = false;  // a person in charge
  std::optional<std::string> avatarUrl;

  static Member fromMap(const Json& map);
};

}  // namespace zavilo
