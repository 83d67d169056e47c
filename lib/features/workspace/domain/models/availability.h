#pragma once
// Availability: the statuses a person can choose and the people of the
// availability list, as the overview endpoints return them.

#include <cstdint>
#include <optional>
#include <string>

#include "core/utils/json.h"

namespace zavilo {

// An availability status a person can choose.
struct AvailabilityOption {
  std::string id;
  std::string name;
  std::string color;  // normally "#RRGGBB"
  bool custom = false;
  std::optional<std::int64_t> updatedAt;

  // Nothing when "id", "name" or "color" is missing or not a text, or
  // "updatedAt" is present and not a number.
  static std::optional<AvailabilityOption> fromJson(const Json& map);

  // The colour as 0xAARRGGBB with full alpha, only for exactly "#RRGGBB".
  std::optional<std::uint32_t> argb() const;
  // The person never chose a status.
  bool isUnset() const;
  // What to show for a person: "Disponible" for an online person who never
  // chose, else the option itself.
  AvailabilityOption shownWhen(bool online) const;
};

// One person of the availability list.
struct AvailabilityPerson {
  std::string userId;
  std::string name;
  std::optional<std::string> avatarUrl;
  bool isSelf = false;  // the user's own entry
  AvailabilityOption availability;
  std::optional<bool> online;  // only when the server sent a boolean

  // Nothing when a required text is missing, "avatarUrl" is not a text, or
  // "availability" is not a readable option.
  static std::optional<AvailabilityPerson> fromJson(const Json& map);
};

}  // namespace zavilo
