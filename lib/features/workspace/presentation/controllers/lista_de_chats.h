#pragma once
// The rules of the chat list on plain chat maps: the per-chat marks, the
// order (newest first, pinned chats on top), the search and the keys of the
// filter bar. Nothing here holds state; the controller applies them to its
// chats.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/json.h"

namespace zavilo::lista_de_chats {

// How many chats may be pinned at once.
inline constexpr int kLimiteDeFijados = 3;

// The built-in keys of the filter bar and of `chatFilter`.
inline constexpr std::string_view kTodos = "todos";
inline constexpr std::string_view kNoLeidos = "no_leidos";
inline constexpr std::string_view kGrupos = "grupos";
// A custom filter's key is this prefix followed by its id.
inline constexpr std::string_view kPrefijoDeFiltro = "filtro:";

bool esFijado(const Json& chat);     // "pinnedAt" is present
bool esArchivado(const Json& chat);  // "archivedAt" is present
// A positive "unreadCount", or "markedUnread" true.
bool tieneNoLeidos(const Json& chat);

// "lastMessageAtMs", else "createdAtMs", else 0, truncated.
std::int64_t claveDeOrden(const Json& chat);
// Newest first; chats with equal keys by id, so the same chats come out in
// one order whatever order they came in (the cache's, the server's).
void ordenar(std::vector<Json>& chats);

// Before the server's copy `nuevo` of a chat replaces `anterior`: when the
// newest message this device holds is its own copy not sent yet (sending or
// failed), the server has never seen it, so the chat keeps this device's
// preview, time and tick unless the server's copy holds later activity.
void conservarVistaPreviaSinEnviar(const Json& anterior, Json& nuevo);

// The pinned chats, most recently pinned first, then the others in list
// order.
std::vector<const Json*> enOrden(const std::vector<Json>& chats);

// Whether the chat's name or the readable form of its preview contains
// `busqueda` (already lower-cased); the empty search matches every chat.
bool coincideConBusqueda(const Json& chat, std::string_view busqueda);

// The "pinnedAt" of a new pin: now, or one more than the newest pin when
// that is not older, so a new pin is always the newest.
std::int64_t momentoDeNuevoFijado(const std::vector<Json>& chats, std::int64_t ahoraMs);

// The ordered keys of the filter bar for the custom filters (maps with an
// "id") and the saved order, when there is one.
std::vector<std::string> clavesDeLaBarra(const std::vector<Json>& filtros,
                                         const std::optional<std::vector<std::string>>& orden);

// A custom filter's id, taken from its bar key ("filtro:<id>"), or the key
// itself when it has no prefix.
std::string_view idDeClave(std::string_view clave);

}  // namespace zavilo::lista_de_chats
