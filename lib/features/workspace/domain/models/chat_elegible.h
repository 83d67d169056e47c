#pragma once
// One of the user's chats as offered to an agent: whether it may be opened
// to agents and whether it is chosen for this one.

#include <cstdint>
#include <optional>
#include <string>

#include "core/utils/json.h"

namespace zavilo {

// A chat that may be opened to an agent.
struct ChatElegible {
  std::string id;
  std::string nombre;
  std::string tipo = "grupo";  // "directo" for a direct chat
  std::optional<std::string> equipoNombre;
  std::optional<std::string> equipoColor;
  bool fijado = false;
  std::optional<std::int64_t> ultimoMensajeAt;
  bool permitido = true;  // may be opened to agents
  bool elegido = false;   // chosen for this agent

  // Nothing when "ultimoMensajeAt" is present and not a number, or the
  // "nombre" or "color" of its "equipo" map is present and not a text.
  static std::optional<ChatElegible> fromMap(const Json& map);
  bool esDirecto() const { return tipo == "directo"; }
};

}  // namespace zavilo
