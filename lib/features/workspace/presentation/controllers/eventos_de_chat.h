#pragma once
// What chat, board and link events do to the maps they concern: each
// function changes only the chat map (or link list) it is given and answers
// what the controller still has to do (re-sort, refetch, drop).

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/utils/json.h"

namespace zavilo {

// "chat.updated" on a chat in memory. Takes the preview, the unread count
// (0 while `viendo` it), the name, avatar, members, owner and admin rule,
// the last message's keys and the reload request; other keys have events of
// their own. Answers whether the last message's time changed, which moves
// the chat in the list. Whether the reload request is new is the caller's
// to tell, before this takes it.
bool aplicarChatActualizado(Json& chat, const Json& payload, bool viendo);

// A chat that "chat.updated" brings for the first time, with its own empty
// "messages" when it has none; nothing without an "id".
std::optional<Json> chatNuevoDesde(const Json& payload);

// "chat.pinned": sets or removes "pinnedAt". False, with nothing changed,
// when the time is neither a number nor null.
bool aplicarFijado(Json& chat, const Json& payload);

// "chat.archived" (an archived chat is no longer pinned) or
// "chat.marked_unread" (never marked while `viendo` it). False, with nothing
// changed, when the archive time is neither a number nor null.
bool aplicarArchivoOMarcaRemota(std::string_view type, Json& chat, const Json& payload, bool viendo);

// "milestone.updated": replaces the task or puts it first, and marks the
// message it was made from. Answers that message as changed, when held.
std::optional<Json> aplicarTarea(Json& chat, const Json& task);

// "label.updated" and "label.deleted", by the label's "id".
void aplicarEtiqueta(Json& chat, const Json& label);
void borrarEtiqueta(Json& chat, const Json& payload);

// "board.reordered": the "columnKeys" as texts, when it is a list.
void aplicarOrdenDeTablero(Json& chat, const Json& payload);

// What "link.presence" found.
enum class PresenciaDeEnlace { aplicada, desconocida, ignorada };

// "link.presence": the link's online state and last sighting. An unknown
// link with an id asks for the links to be fetched again.
PresenciaDeEnlace aplicarPresenciaDeEnlace(std::vector<Json>& enlaces, const Json& payload);
// "link.closed": the link with the payload's "id" becomes the payload.
// Answers whether one did.
bool aplicarEnlaceCerrado(std::vector<Json>& enlaces, const Json& payload);

}  // namespace zavilo
