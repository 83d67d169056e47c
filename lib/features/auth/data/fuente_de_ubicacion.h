#pragma once
// Where the location sheet gets the user's current position from: a
// position, or the reason why there is none, and a way to open the settings
// that fix that reason. The desktop has no location service, so its source
// always ends in `ProblemaDeUbicacion::error`.

#include <optional>
#include <string>

#include "core/runtime/task.h"
#include "features/workspace/domain/models/ubicacion.h"

namespace zavilo {

// Why there is no position, in the order the location sheet keys its texts.
enum class ProblemaDeUbicacion {
  permisoNegado,             // not granted; it may be asked again
  permisoNegadoParaSiempre,  // only the settings can change it
  gpsApagado,                // the device's location service is off
  tiempoAgotado,             // no position within the time limit
  error,                     // any other failure, or a position out of range
};

// "ProblemaDeUbicacion." followed by the member's name.
std::string toString(ProblemaDeUbicacion problema);

// The answer of one request: exactly one of the two is set.
struct ResultadoDeUbicacion {
  std::optional<Ubicacion> ubicacion;
  std::optional<ProblemaDeUbicacion> problema;

  static ResultadoDeUbicacion de(Ubicacion ubicacion) { return {std::move(ubicacion), std::nullopt}; }
  static ResultadoDeUbicacion fallo(ProblemaDeUbicacion problema) { return {std::nullopt, problema}; }
};

// None of the operations throws: failures become a problem or no address.
class FuenteDeUbicacion {
 public:
  virtual ~FuenteDeUbicacion() = default;
  virtual Task<ResultadoDeUbicacion> obtener() = 0;
  virtual Task<std::optional<std::string>> direccionDe(const Ubicacion& ubicacion) = 0;
  // Opens the location settings for `gpsApagado`, the application's settings
  // for any other problem.
  virtual Task<> resolver(ProblemaDeUbicacion problema) = 0;
};

// The platform's source. On this desktop no geolocation service, geocoder or
// settings page is registered: every operation logs its failure under
// "[ubicacion] " and answers `error`, no address, or nothing opened.
class FuenteDeUbicacionDelSistema : public FuenteDeUbicacion {
 public:
  Task<ResultadoDeUbicacion> obtener() override;
  Task<std::optional<std::string>> direccionDe(const Ubicacion& ubicacion) override;
  Task<> resolver(ProblemaDeUbicacion problema) override;
};

}  // namespace zavilo
