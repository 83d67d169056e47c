#pragma once
// What the reactions panel reads of a message while it is open: the summary
// built from the chat that was open when the panel opened, with the names
// and pictures of its members, and the filter that still applies.

#include <optional>
#include <string>
#include <vector>

#include "core/utils/json.h"
#include "features/workspace/domain/models/reacciones_de_mensaje.h"

namespace zavilo {

// The message `messageId` of the chat `chatId` (the first of `chats` with
// that id): none when either is missing, the message is deleted, has no
// reactions, or its summary has no group.
std::optional<ReaccionesDeMensaje> reaccionesParaElPanel(const std::vector<const Json*>& chats,
                                                         const std::string& chatId, const std::string& messageId,
                                                         std::optional<std::string> miId);

// The members of a chat map by id: trimmed names, pictures when texts; a
// later entry with the same id wins.
DirectorioDeMiembros directorioDeMiembros(const Json& chat);

// The stored filter while one of the groups has its emoji, else none (all).
std::optional<std::string> filtroEfectivo(const ReaccionesDeMensaje& reacciones,
                                          const std::optional<std::string>& guardado);

}  // namespace zavilo
