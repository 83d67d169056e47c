#include "features/auth/data/fuente_de_ubicacion.h"

#include "core/runtime/debug_log.h"

namespace zavilo {
namespace {

constexpr std::string_view kTag = "[ubicacion] ";
constexpr std::string_view kSinServicio = "no hay un servicio de ubicación en este equipo";

}  // namespace

std::string toString(ProblemaDeUbicacion problema) {
  switch (problema) {
    case ProblemaDeUbicacion::permisoNegado:
      return "ProblemaDeUbicacion.permisoNegado";
    case ProblemaDeUbicacion::permisoNegadoParaSiempre:
      return "ProblemaDeUbicacion.permisoNegadoParaSiempre";
    case ProblemaDeUbicacion::gpsApagado:
      return "ProblemaDeUbicacion.gpsApagado";
    case ProblemaDeUbicacion::tiempoAgotado:
      return "ProblemaDeUbicacion.tiempoAgotado";
    case ProblemaDeUbicacion::error:
      break;
  }
  return "ProblemaDeUbicacion.error";
}

Task<ResultadoDeUbicacion> FuenteDeUbicacionDelSistema::obtener() {
  debugLog(kTag, "no se pudo obtener: " + std::string(kSinServicio));
  co_return ResultadoDeUbicacion::fallo(ProblemaDeUbicacion::error);
}

Task<std::optional<std::string>> FuenteDeUbicacionDelSistema::direccionDe(const Ubicacion&) {
  debugLog(kTag, "sin dirección: " + std::string(kSinServicio));
  co_return std::nullopt;
}

Task<> FuenteDeUbicacionDelSistema::resolver(ProblemaDeUbicacion) {
  debugLog(kTag, "no se pudieron abrir los ajustes: " + std::string(kSinServicio));
  co_return;
}

}  // namespace zavilo
