/*
 * Builds a member from its map field by field; an id or name that cannot be read becomes empty,
 * while an unreadable avatar stays unset.
 */
#include "features/workspace/domain/models/member.h"

#include "features/workspace/domain/models/tolerant_reading.h"

namespace zavilo {

Member Member::fromMap(const Json& map) {
  Member m;
  m.id = reading::plainString(json::find(map, "id")).value_or("");
  m.name = reading::displayString(json::find(map, "name")).value_or("");
  m.isAdmin = json::flag(map, "isAdmin");
  m.isResponsable = json::flag(map, "isResponsable");
  m.avatarUrl = reading::plainString(json::find(map, "avatarUrl"));
  return m;
}

}  // namespace zavilo
