/*
 * Reads a connection request, taking the name and host from the nested "cliente" map, or from an
 * empty map when that is absent, and the write flag from the outer map.
 */
#include "features/workspace/domain/models/solicitud_de_conexion.h"

#include "features/workspace/domain/models/strict_map_reader.h"

namespace zavilo {

std::optional<SolicitudDeConexion> SolicitudDeConexion::fromMap(const Json& map) {
  StrictMapReader reader(map);
  const Json* cliente = reader.map("cliente");
  if (!reader.ok()) return std::nullopt;
  const Json& datos = cliente ? *cliente : json::emptyMap();
  return SolicitudDeConexion{textFormOf(datos, "nombre", "Agente"), textFormOf(datos, "host"),
                             json::flag(map, "pideEscritura")};
}

}  // namespace zavilo
