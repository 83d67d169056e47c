#pragma once
// Delegated accesses of the user's personal AI agents, as the agents
// endpoints return them, with the Spanish texts every screen shows for their
// permission and state; and the answers to creating a one-time code or a
// connection link, which carry the new access. Times are epoch milliseconds.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/json.h"

namespace zavilo {

// One agent's access.
struct AccesoDelegado {
  std::string id;
  std::string etiqueta;               // the name the user gave the agent
  std::vector<std::string> alcance;   // scopes; "escritura" grants writing
  std::string estado;                 // "pendiente", "activo", "revocado", "vencido", ...
  std::int64_t creadoEn = 0;
  std::optional<std::int64_t> canjeadoEn;
  std::optional<std::int64_t> ultimoUso;
  std::optional<std::int64_t> revocadoEn;
  std::optional<std::int64_t> codigoVenceEn;
  std::optional<std::string> clienteHost;
  std::optional<std::string> motivo;  // "sin_uso": not used for 90 days
  std::int64_t chats = 0;             // chats chosen for the agent to read
  bool chatsDisponible = false;       // the server offers chat access
  bool chatsTodos = false;
  bool chatsDirectos = false;
  bool chatsTodosDisponible = false;  // the server offers the all-chats choice
  std::string origen = "codigo";      // "codigo", "link" or "oauth"

  // Nothing when a time or "chats" is present and not a number,
  // "clienteHost" or "motivo" is present and not a text, or "alcance" is
  // present and not a list.
  static std::optional<AccesoDelegado> fromMap(const Json& map);
  AccesoDelegado copyWith(std::optional<std::string> estado, std::optional<std::int64_t> chats = std::nullopt,
                          std::optional<bool> chatsDisponible = std::nullopt) const;

  bool puedeEscribir() const;
  bool activo() const;
  bool pendiente() const;      // made, and no agent used it yet
  bool desconectable() const;  // pending or active
  std::string permisoLegible() const;  // "Lee y modifica tareas" or "Solo lee"
  std::string estadoLegible() const;   // "Conectado", "Código vencido", ...
};

// The answer to creating a one-time code.
struct CodigoDeAgente {
  AccesoDelegado acceso;
  std::string codigo;
  std::int64_t venceEn = 0;

  // Nothing unless "acceso" is a readable map and "venceEn" a number.
  static std::optional<CodigoDeAgente> fromMap(const Json& map);
};

// The answer to creating or renewing a connection link.
struct LinkDeAgente {
  AccesoDelegado acceso;
  std::string link;  // copied by the user and handed to the agent

  // Nothing unless "acceso" is a readable map.
  static std::optional<LinkDeAgente> fromMap(const Json& map);
};

}  // namespace zavilo
