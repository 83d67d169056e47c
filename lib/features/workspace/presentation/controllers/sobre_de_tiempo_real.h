#pragma once
// The realtime envelope as the dispatcher reads it, and the small readers
// that every event handler shares.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/json.h"

namespace zavilo {

// One incoming frame: {"type", "chatId", "clientTempId", "payload"}.
struct SobreDeTiempoReal {
  std::string type;  // empty when absent
  std::optional<std::string> chatId;
  std::optional<std::string> clientTempId;  // only when it is a text
  Json payload;                             // null when absent
};

// Nothing when the text is not a JSON object, or when its "type" or
// "chatId" is there but not a text.
std::optional<SobreDeTiempoReal> leerSobre(std::string_view text);

// Whether an event of this type raises the controller's change counter.
bool cuentaComoCambio(std::string_view type);

// The maps of a list value, in order; any other value reads as no maps.
std::vector<Json> asMapList(const Json& value);

// A text of the demo server as an incoming message in the active chat.
Json mensajeDeTexto(std::string text, std::int64_t ahoraMs);

}  // namespace zavilo
