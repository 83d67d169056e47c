/*
 * Keeps the wire code, label and length of each pin duration in one table, and converts a pin from
 * and to its JSON map. Reading refuses a pin that lacks an id or an end time, while the other
 * fields may be missing. Writing leaves unset optional fields out instead of storing nulls.
 */
#include "features/workspace/domain/models/mensaje_fijado.h"

#include <array>

#include "features/workspace/domain/models/tolerant_reading.h"

namespace zavilo {
namespace {

struct PlazoRow {
  std::string_view wire;
  std::string_view label;
  std::chrono::seconds duracion;
};

// `row` indexes this by enum value, so the rows must follow the enum's order. Lengths are in
// seconds: seven days is 7 * 86400 = 604800.
constexpr std::array<PlazoRow, 3> kPlazos{{
    {"24h", "24 horas", std::chrono::seconds(86400)},
    {"7d", "7 días", std::chrono::seconds(604800)},
    {"30d", "30 días", std::chrono::seconds(2592000)},
}};

const PlazoRow& row(PlazoDeFijado plazo) { return kPlazos[static_cast<std::size_t>(plazo)]; }

}  // namespace

std::string_view wireCode(PlazoDeFijado plazo) { return row(plazo).wire; }
std::string_view label(PlazoDeFijado plazo) { return row(plazo).label; }
std::chrono::seconds duracion(PlazoDeFijado plazo) { return row(plazo).duracion; }

std::optional<MensajeFijado> MensajeFijado::fromMap(const Json& value) {
  auto messageId = reading::plainString(json::find(value, "messageId"));
  auto expiresAt = reading::truncatedNumber(json::find(value, "expiresAt"));
  // This check comes before `*messageId` and `*expiresAt` are used below, which need both to hold
  // a value.
  if (!messageId || messageId->empty() || !expiresAt) return std::nullopt;
  MensajeFijado pin;
  pin.messageId = std::move(*messageId);
  pin.text = reading::displayText(json::find(value, "text")).value_or("");
  pin.expiresAt = *expiresAt;
  pin.type = reading::plainString(json::find(value, "type"));
  pin.sender = reading::displayString(json::find(value, "sender"));
  pin.pinnedBy = reading::displayString(json::find(value, "pinnedBy"));
  pin.pinnedAt = reading::truncatedNumber(json::find(value, "pinnedAt"));
  return pin;
}

Json MensajeFijado::toMap() const {
  Json map{{"messageId", messageId}, {"text", text}, {"expiresAt", expiresAt}};
  if (type) map["type"] = *type;
  if (sender) map["sender"] = *sender;
  if (pinnedBy) map["pinnedBy"] = *pinnedBy;
  if (pinnedAt) map["pinnedAt"] = *pinnedAt;
  return map;
}

}  // namespace zavilo
