#pragma once
// Keeping a chat map's preview keys ("lastMessage", "lastMessageId",
// "lastMessageIsMine", "lastMessageStatus") consistent with its messages.
// Each routine changes only the chat map it is given.

#include <optional>

#include "core/utils/json.h"
#include "features/workspace/domain/models/message_status.h"

namespace zavilo {

// The status tick the chat row shows, or nothing for no tick. The newest
// message in memory decides, unless the server's preview is newer than it.
std::optional<MessageStatus> tildeDeVistaPrevia(const Json& chat);

// Writes the tick of the newest message in memory onto the chat's preview
// keys, when that message stands for the preview. Run before saving a chat.
void anotarTildeDeVistaPrevia(Json& chat);

// A deleted message that the preview shows turns the preview into
// "Eliminaste este mensaje" / "Se eliminó este mensaje". Answers whether the
// preview changed.
bool aplicarBorradoAVistaPrevia(Json& chat, const Json& message);

// An edited text message that the preview shows puts its new text in the
// preview. Answers whether the preview changed.
bool aplicarEdicionAVistaPrevia(Json& chat, const Json& message);

}  // namespace zavilo
