#pragma once
// The message pinned at the top of a chat for a limited time (the chat map's
// "pinnedMessage"), and the durations a pin can be given.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/utils/json.h"

namespace zavilo {

// How long a pin lasts; the wire code is the pin request's "duration".
enum class PlazoDeFijado { horas24, dias7, dias30 };

std::string_view wireCode(PlazoDeFijado plazo);         // "24h", "7d", "30d"
std::string_view label(PlazoDeFijado plazo);            // "24 horas", "7 días", "30 días"
std::chrono::seconds duracion(PlazoDeFijado plazo);

// The pin of a chat.
struct MensajeFijado {
  std::string messageId;
  std::string text;
  std::int64_t expiresAt = 0;  // epoch ms at which the pin ends
  std::optional<std::string> type;
  std::optional<std::string> sender;
  std::optional<std::string> pinnedBy;
  std::optional<std::int64_t> pinnedAt;

  // Nothing unless the value is a map with a non-empty text "messageId" and
  // a number "expiresAt".
  static std::optional<MensajeFijado> fromMap(const Json& value);
  // messageId, text, expiresAt, then type, sender, pinnedBy, pinnedAt when set.
  Json toMap() const;

  // In force while `nowMs` is before the end.
  bool vigente(std::int64_t nowMs) const { return nowMs < expiresAt; }

  bool operator==(const MensajeFijado&) const = default;
};

}  // namespace zavilo
