#pragma once
// The parts of message and receipt events that only transform chat and
// message maps: the chat preview of a new message, the change tests of an
// updated message, and the raising of statuses by receipts.

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "core/utils/json.h"
#include "features/workspace/domain/models/message_status.h"

namespace zavilo {

// Shows `message` as the chat's last one: "lastMessage" (its label),
// "lastMessageTime" ("Ahora" without a time of day) and, when the message
// has a time, "lastMessageAtMs". Answers whether that time was set, which
// moves the chat in the list.
bool ponerEnVistaPrevia(Json& chat, const Json& message);

// Whether two copies of a message differ at most in "reactions" and
// "myReaction".
bool soloCambiaronLasReacciones(const Json& held, const Json& nuevo);
// Whether two copies of an event message differ at most in its attendance.
bool soloCambioLaAsistencia(const Json& held, const Json& nuevo);

// Message ids, looked up without copying the id being tested.
using IdsDeMensaje = std::set<std::string, std::less<>>;

// The "messageIds" of a receipt payload as texts; empty when there are none.
IdsDeMensaje idsDeAcuse(const Json& payload);

// Raises to `status` every held message named in `ids`, and the chat's
// preview tick when its last message is mine and named; a receipt never
// lowers a status. `alSubir` gets each raised message. Answers whether
// anything was raised.
bool aplicarAcuse(Json& chat, const IdsDeMensaje& ids, MessageStatus status,
                  const std::function<void(const Json& message)>& alSubir);

// The notice the message-information view listens to:
// {"chatId", "messageIds": the payload's ids as texts, or null}.
Json avisoDeAcuse(const std::string& chatId, const Json& payload);

}  // namespace zavilo
