#pragma once
// What the pickers and the new-chat pages list, without widgets: the chats a
// message can be forwarded or a share sent to, the contacts that can be
// shared or started a chat with, their searches, the chosen lists toggled by
// identity, the texts of the confirm buttons and the rules of the people
// search. People sort by lower-cased name in UTF-16 code units, not by locale.

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/json.h"

namespace zavilo::selectores {

// The field's text lower-cased as typed, and trimmed then lower-cased.
std::string consultaSinRecortar(std::string_view texto);
std::string consultaRecortada(std::string_view texto);

// Whether the lower-cased "name" contains `consulta` (an empty one matches
// everything; a missing name matches only the empty query).
bool nombreContiene(const Json& mapa, std::string_view consulta);

// The chats to forward to: every chat in order, archived included, less the
// one left out and less those whose name does not contain the query.
std::vector<const Json*> chatsParaReenviar(const std::vector<const Json*>& chats,
                                           const std::optional<std::string>& excluido, std::string_view consulta);
// "Elegí uno o más chats", "Enviar a 1 chat", "Enviar a <n> chats".
std::string textoDeReenvio(std::size_t elegidos);

// Contacts that can be shared: a non-blank name and not an agent; copies,
// sorted by lower-cased name.
std::vector<Json> compartibles(const std::vector<Json>& contactos);
// Whether a contact matches a trimmed, lower-cased query: its name contains
// it, its user name contains it without a leading "@", or its phone contains
// it with spaces removed on both sides.
bool coincide(const Json& contacto, std::string_view consulta);
// A contact's identity in the chosen list: its "id", else its name.
std::string claveDeContacto(const Json& contacto);
// "Elegí uno o más contactos", "Enviar contacto", "Enviar <n> contactos".
std::string textoDeEnvioDeContactos(std::size_t elegidos);

// Removes every entry with the item's key when it is chosen, else appends it.
template <typename Clave>
void alternar(std::vector<Json>& elegidos, const Json& item, Clave clave) {
  const std::string suya = clave(item);
  const auto antes = elegidos.size();
  std::erase_if(elegidos, [&](const Json& otro) { return clave(otro) == suya; });
  if (elegidos.size() == antes) elegidos.push_back(item);
}
template <typename Clave>
bool estaElegido(const std::vector<Json>& elegidos, const Json& item, Clave clave) {
  const std::string suya = clave(item);
  for (const Json& otro : elegidos)
    if (clave(otro) == suya) return true;
  return false;
}
// A chat's "id" as text.
std::string idDe(const Json& mapa);

// Every map whose name contains the query, in the given order.
std::vector<const Json*> conNombre(const std::vector<Json>& mapas, std::string_view consulta);
std::vector<const Json*> conNombre(const std::vector<const Json*>& mapas, std::string_view consulta);
// The fields `campos` of each map, one text per map: what a picker's rows
// show and filter by, so that a notice of the controller that changed none
// of it leaves the picker's list alone.
std::vector<std::string> huellaDe(const std::vector<const Json*>& mapas, std::initializer_list<std::string_view> campos);
std::vector<std::string> huellaDe(const std::vector<Json>& mapas, std::initializer_list<std::string_view> campos);
// Those of a chat row ("id", "name", "avatarUrl", "isGroup") and of a
// contact row (besides, what the contact searches read).
inline constexpr std::initializer_list<std::string_view> kCamposDeChat = {"id", "name", "avatarUrl", "isGroup"};
inline constexpr std::initializer_list<std::string_view> kCamposDeContacto = {
    "id", "name", "username", "phone", "avatarUrl", "info", "isAgent"};

// The last chat with the id, or nullptr.
const Json* ultimoConId(const std::vector<const Json*>& chats, const std::optional<std::string>& id);

// The people search runs once the trimmed text has at least this many
// characters.
inline constexpr std::size_t kMinimoParaBuscar = 2;
bool alcanzaParaBuscar(std::string_view texto);
// The name a direct chat is opened with: "name", else "username", else "".
std::string nombreParaAbrir(const Json& persona);

}  // namespace zavilo::selectores
