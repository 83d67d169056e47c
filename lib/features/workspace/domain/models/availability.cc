/*
 * Reads statuses and people out of JSON and derives what the list shows for them. Both readers
 * collect their typed fields first and ask the StrictMapReader once at the end, so a single
 * unreadable field drops the whole record. A person's nested option is read the same way, and a
 * failure there drops the person too.
 */
#include "features/workspace/domain/models/availability.h"

#include "core/utils/zavilo_colors.h"
#include "features/workspace/domain/models/strict_map_reader.h"

namespace zavilo {
std::optional<AvailabilityOption> AvailabilityOption::fromJson(const Json& map) {
  StrictMapReader reader(map);
  auto id = reader.text("id");
  auto name = reader.text("name");
  auto color = reader.text("color");
  auto updatedAt = reader.integer("updatedAt");
  if (!reader.ok() || !id || !name || !color) return std::nullopt;
  return AvailabilityOption{*id, *name, *color, json::flag(map, "custom"), updatedAt};
}

std::optional<std::uint32_t> AvailabilityOption::argb() const { return colorDeTexto(color); }

// "offline" together with an "updatedAt" counts as a real choice, so shownWhen leaves it alone
// even for an online person.
bool AvailabilityOption::isUnset() const { return id == "offline" && !updatedAt; }

AvailabilityOption AvailabilityOption::shownWhen(bool online) const {
  if (isUnset() && online) return AvailabilityOption{"available", "Disponible", "#53F745", false, std::nullopt};
  return *this;
}

std::optional<AvailabilityPerson> AvailabilityPerson::fromJson(const Json& map) {
  StrictMapReader reader(map);
  auto userId = reader.text("userId");
  auto name = reader.text("name");
  auto avatarUrl = reader.text("avatarUrl");
  const Json* availability = reader.map("availability");
  auto option = availability ? AvailabilityOption::fromJson(*availability) : std::nullopt;
  if (!reader.ok() || !userId || !name || !option) return std::nullopt;
  AvailabilityPerson person{*userId, *name, avatarUrl, json::flag(map, "isSelf"), *option, std::nullopt};
  // An absent or non-boolean "online" leaves the field empty instead of failing the record, so
  // unknown stays distinct from false.
  if (const Json* online = json::find(map, "online"); online && online->is_boolean()) person.online = online->get<bool>();
  return person;
}

}  // namespace zavilo
