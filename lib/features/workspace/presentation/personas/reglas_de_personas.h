#pragma once
// The rules of the workspace screen's people and chat flows, apart from any
// widget: the local chat a contact tap makes in the demo workspace, which
// listed chat a tap finds by name, the texts of deleting or leaving the open
// chat, how an agent's row reads and what a generated access link shows.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/json.h"

namespace zavilo::personas {

// The 1:1 chat the demo workspace makes for a contact with no chat yet; its
// id is the epoch time in milliseconds.
Json chatLocalCon(const std::string& nombre, std::int64_t ahoraMs);

// The first listed chat named `nombre` that is neither a group nor a
// broadcast, or nullptr.
const Json* chatDirectoPorNombre(const std::vector<const Json*>& chats, const std::string& nombre);

// The confirmation of deleting my copy of a 1:1 chat or leaving a group.
struct TextosDeEliminarChat {
  std::string titulo;
  std::string texto;
  std::string confirmar;
};
TextosDeEliminarChat textosDeEliminarChat(bool esGrupo, const std::string& nombre);

// One row of the agents sheet, read from the server's agent map.
struct FilaDeAgente {
  std::string id;                        // empty when missing
  std::string nombre;                    // what the row shows; empty when missing
  std::string letraDe;                   // the avatar's source: "?" when nameless
  std::string nombreDelChat;             // the chat opens under this name
  std::optional<std::string> avatarUrl;  // as the server gave it
};
FilaDeAgente filaDeAgente(const Json& agente);

// The external access flow goes on only with a name that is not blank.
std::optional<std::string> nombreDeAcceso(const std::string& escrito);

// What the generated-link sheet shows of a new access link.
struct LinkGenerado {
  std::string explicacion;
  std::string claimUrl;  // empty when missing
};
LinkGenerado linkGenerado(const Json& link);

}  // namespace zavilo::personas
