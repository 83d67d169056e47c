#pragma once
// A request of an agent client to connect, shown to the user for approval.

#include <optional>
#include <string>

#include "core/utils/json.h"

namespace zavilo {

// An agent client asking to connect.
struct SolicitudDeConexion {
  std::string nombre = "Agente";  // the client's name
  std::string host;
  bool pideEscritura = false;  // the client asks for write access

  // Nothing when "cliente" is present and not a map.
  static std::optional<SolicitudDeConexion> fromMap(const Json& map);
};

}  // namespace zavilo
