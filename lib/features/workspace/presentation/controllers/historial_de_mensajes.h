#pragma once
// The rules by which a chat's message list takes in messages from the local
// store, the server's history and realtime events: where a message goes in
// time, when two copies are the same, how a batch is merged without
// duplicates or resurrected removals, and how history is paged. Pure
// functions over the JSON maps; the controller owns the state they read.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/runtime/task.h"
#include "core/utils/json.h"

namespace zavilo {

// Server history pages hold at most this many messages.
inline constexpr int kPaginaDeHistoria = 50;

// The index at which a message created at `t` goes in `lista`: after every
// message not newer than it, before the pending copies that end the list,
// never before a failed copy. No time means the end.
std::size_t posicionCronologica(const Json& lista, std::optional<std::int64_t> t);

// The "id" of a chat or message map when it is a text, read in place: the
// lists are searched by id on every event, so the id is never copied for it.
const std::string* idEnSuLugar(const Json& map);

// Deep equality of JSON-like values: 1 equals 1.0, maps regardless of order.
inline bool igualProfundo(const Json& a, const Json& b) { return json::deepEqual(a, b); }

// The newest, or oldest, "createdAtMs" above 0 in a batch, or nothing.
std::optional<std::int64_t> masNuevoDe(const std::vector<Json>& tanda);
std::optional<std::int64_t> masViejoDe(const std::vector<Json>& tanda);

// The messages of `tanda` whose "id" no map of `mensajes` has.
std::vector<Json> sinLosQueYaEstan(const Json& mensajes, std::vector<Json> tanda);

// A failed attachment restored from disk tells why it can or cannot be sent
// again: its file is gone ("sin_fuente"), or the app was closed mid-send
// ("interrumpido"). The caller skips messages whose upload is still running.
void explicarAdjuntoDelDisco(Json& message);

// What a merge needs to know of the controller.
struct ReglasDeFusion {
  // Ids of unsent messages the user removed; they never come back from disk.
  const std::unordered_set<std::string>* quitadosLocalmente = nullptr;
  // Whether an upload of this run still owns the message with that id.
  std::function<bool(const std::string& id)> tieneEnvio;
  // Strips the reactions of blocked users from a message.
  std::function<void(Json& message)> limpiarReacciones;
  // Whether a message stays out of the chat: one that blocking its sender
  // took out of view.
  std::function<bool(const Json& message)> fueraDeVista;
  // Whether the message's star changed here after the batch was asked for:
  // the held copy's star then stands.
  std::function<bool(const std::string& id)> estrellaPosterior;
};

// Merges a batch into the chat's "messages". Memory wins over disk; the
// server's copy replaces a held copy that differs; the first of two equal
// ids in a batch wins; stored pending copies come back failed. Answers
// whether the list changed.
bool fusionarMensajes(Json& chat, const std::vector<Json>& tanda, bool desdeDisco, const ReglasDeFusion& reglas);

// One request for older messages: the newest `limite` before `antesDe`.
struct TandaAnterior {
  std::int64_t antesDe = 0;
  int limite = kPaginaDeHistoria;
};

// The older request for a chat holding `mensajes`, whose stored history is
// contiguous from `inicioContiguo`; nothing when no held message has a time.
// When few held messages share the boundary millisecond, the request also
// covers that millisecond, so none of its messages is skipped.
std::optional<TandaAnterior> planearTandaAnterior(const Json& mensajes, std::optional<std::int64_t> inicioContiguo);

// Fetches one page of at most `kPaginaDeHistoria` messages created after
// the given time (the newest ones without a time).
using PedirPagina = std::function<Task<std::vector<Json>>(std::optional<std::int64_t> despuesDe)>;

// Every server message after `cursor`, page by page (at most 50 pages). The
// cursor's own millisecond is asked again, and a full page that does not get
// past the cursor is asked once more from the cursor itself before giving
// up. Without a cursor, only the newest page.
Task<std::vector<Json>> pedirDesde(PedirPagina pedir, std::optional<std::int64_t> cursor);

// The newest "createdAtMs" among the chat's messages that the server has
// confirmed (not pending nor failed): the point a resync asks from.
std::optional<std::int64_t> ultimoTsDelServer(const Json& chat);

}  // namespace zavilo
