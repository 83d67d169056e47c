/*
 * Orders, searches and labels chats straight from their maps. ordenar rearranges the vector by
 * activity, and enOrden then builds a view of pointers over it with the pinned chats in front; the
 * view does not sort the rest, so ordenar has to run first for them to come newest first.
 * momentoDeNuevoFijado produces the times by which that view ranks pins. clavesDeLaBarra and
 * idDeClave add and remove the same prefix.
 */
#include "features/workspace/presentation/controllers/lista_de_chats.h"

#include <algorithm>
#include <limits>
#include <set>

#include "features/workspace/domain/models/tolerant_reading.h"
#include "features/workspace/domain/models/vista_previa.h"
#include "features/workspace/presentation/controllers/envio/marcas_de_fallo.h"

namespace zavilo::lista_de_chats {

namespace {

// A key holding null counts as missing, so a chat whose "pinnedAt" is null is not pinned.
bool presente(const Json& chat, std::string_view key) {
  const Json* value = json::find(chat, key);
  return value && !value->is_null();
}

std::int64_t momentoDeFijado(const Json& chat) { return json::integer(chat, "pinnedAt"); }

}  // namespace

bool esFijado(const Json& chat) { return presente(chat, "pinnedAt"); }

bool esArchivado(const Json& chat) { return presente(chat, "archivedAt"); }

bool tieneNoLeidos(const Json& chat) {
  return json::integer(chat, "unreadCount") > 0 || json::flag(chat, "markedUnread");
}

std::int64_t claveDeOrden(const Json& chat) {
  if (auto last = json::optionalInteger(chat, "lastMessageAtMs")) return *last;
  return json::integer(chat, "createdAtMs");
}

// Keys (5, "b"), (9, "c") and (5, "a") come out as c, a, b. The chats are moved into a new vector,
// so pointers obtained from enOrden before this call no longer hold.
void ordenar(std::vector<Json>& chats) {
  struct Clave {
    std::int64_t momento;
    std::string id;
    std::size_t indice;
  };
  std::vector<Clave> claves;
  claves.reserve(chats.size());
  for (std::size_t i = 0; i < chats.size(); ++i) claves.push_back({claveDeOrden(chats[i]), json::text(chats[i], "id"), i});
  // Sorting keys first keeps the big chat maps from being compared and
  // moved more than once each. Chats without an id keep their order.
  std::stable_sort(claves.begin(), claves.end(), [](const Clave& a, const Clave& b) {
    return a.momento != b.momento ? a.momento > b.momento : a.id < b.id;
  });
  std::vector<Json> ordenados;
  ordenados.reserve(chats.size());
  // Each index appears once among the keys, so no chat is moved from twice.
  for (const Clave& clave : claves) ordenados.push_back(std::move(chats[clave.indice]));
  chats = std::move(ordenados);
}

void conservarVistaPreviaSinEnviar(const Json& anterior, Json& nuevo) {
  const Json& mensajes = json::list(anterior, "messages");
  // Only the last message of the old list is looked at, so `anterior` must still hold its messages
  // when this is called.
  if (mensajes.empty() || !esMensajeNoEnviado(mensajes.back()) || !nuevo.is_object()) return;
  // Compared before copying, since "lastMessageAtMs" is itself among the copied keys. With the old
  // chat at 2000, a server copy at 1500 or 2000 takes the local preview and one at 2500 keeps its
  // own.
  if (claveDeOrden(nuevo) > claveDeOrden(anterior)) return;
  for (const char* clave : {"lastMessage", "lastMessageTime", "lastMessageAtMs", "lastMessageIsMine", "lastMessageId",
                            "lastMessageStatus"}) {
    if (const Json* valor = json::find(anterior, clave)) {
      nuevo[clave] = *valor;
    } else {
      // A key the old chat lacks is removed as well, so the preview never mixes fields of both
      // copies.
      nuevo.erase(clave);
    }
  }
}

// The pointers aim into `chats` and last only while that vector is not resized, reordered or
// destroyed.
std::vector<const Json*> enOrden(const std::vector<Json>& chats) {
  std::vector<const Json*> fijados;
  std::vector<const Json*> resto;
  resto.reserve(chats.size());
  for (const Json& chat : chats) (esFijado(chat) ? fijados : resto).push_back(&chat);
  // The sort is stable, so chats pinned at the same time keep their list order.
  std::stable_sort(fijados.begin(), fijados.end(),
                   [](const Json* a, const Json* b) { return momentoDeFijado(*a) > momentoDeFijado(*b); });
  fijados.insert(fijados.end(), resto.begin(), resto.end());
  return fijados;
}

bool coincideConBusqueda(const Json& chat, std::string_view busqueda) {
  if (busqueda.empty()) return true;
  const Json* nombre = json::find(chat, "name");
  std::string texto = nombre ? json::asText(*nombre).value_or("") : "";
  // The name is tried first; the preview is converted to its searchable form only when the name
  // does not match.
  if (reading::lowerCase(texto).find(busqueda) != std::string::npos) return true;
  std::string vista = textoBuscableDeEtiqueta(json::text(chat, "lastMessage"));
  return reading::lowerCase(vista).find(busqueda) != std::string::npos;
}

std::int64_t momentoDeNuevoFijado(const std::vector<Json>& chats, std::int64_t ahoraMs) {
  std::optional<std::int64_t> masNuevo;
  for (const Json& chat : chats) {
    if (!esFijado(chat)) continue;
    std::int64_t momento = momentoDeFijado(chat);
    if (!masNuevo || momento > *masNuevo) masNuevo = momento;
  }
  // With the newest pin at 5000, now = 6000 gives 6000, while now = 4000 or 5000 gives 5001.
  if (!masNuevo || *masNuevo < ahoraMs) return ahoraMs;
  // A server time at the top of the range cannot be passed; it is shared.
  return *masNuevo < std::numeric_limits<std::int64_t>::max() ? *masNuevo + 1 : *masNuevo;
}

std::vector<std::string> clavesDeLaBarra(const std::vector<Json>& filtros,
                                         const std::optional<std::vector<std::string>>& orden) {
  std::vector<std::string> propias;
  for (const Json& filtro : filtros) {
    const Json* id = json::find(filtro, "id");
    propias.push_back(std::string(kPrefijoDeFiltro) + (id ? json::asText(*id).value_or("") : ""));
  }
  std::vector<std::string> claves;
  if (!orden) {
    claves = {std::string(kNoLeidos), std::string(kGrupos)};
    claves.insert(claves.end(), propias.begin(), propias.end());
    return claves;
  }
  // With filters 1, 2 and 3 and the saved order "grupos", "filtro:3", "filtro:9", the result is
  // "grupos", "filtro:3", "filtro:1", "filtro:2". The key without a filter drops out, filters not
  // yet saved go last, and a built-in key absent from the saved order stays absent.
  std::set<std::string> vigentes(propias.begin(), propias.end());
  std::set<std::string> guardadas;
  for (const std::string& clave : *orden) {
    if (clave == kNoLeidos || clave == kGrupos || vigentes.count(clave)) {
      claves.push_back(clave);
      guardadas.insert(clave);
    }
  }
  for (const std::string& clave : propias) {
    if (!guardadas.count(clave)) claves.push_back(clave);
  }
  return claves;
}

// The result is a view into the caller's text and must not outlive it.
std::string_view idDeClave(std::string_view clave) {
  if (clave.substr(0, kPrefijoDeFiltro.size()) == kPrefijoDeFiltro) clave.remove_prefix(kPrefijoDeFiltro.size());
  return clave;
}

}  // namespace zavilo::lista_de_chats
