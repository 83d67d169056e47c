#pragma once
// Where the location sheet gets the user's current position from: a
// position, or the reason why there is none, and a way to open the settings
// that fix that reason. On the desktop the position comes from GeoClue 2 on
// the system bus.

#include <memory>
#include <optional>
#include <string>

#include "core/runtime/clock.h"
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
  // Whether a position can come at all: a location service is there to ask.
  // The attach menu offers "Ubicación" only then.
  virtual Task<bool> puedeDarUbicacion() { co_return true; }
  // The one who asked is gone: a request still running stops, and its answer
  // (`error`) is for nobody.
  virtual void cancelar() {}
};

// The platform's source: one fix of GeoClue 2 per request, over GDBus. A
// request makes its own GeoClue client under the desktop id
// "com.zavilo.zavilo" at the exact accuracy level, starts it and takes the
// first location it announces; the client is stopped and deleted however
// the request ends. A request gives up after `kLimite` on the given clock.
// Only one request runs at a time: a new one (or `cancelar`) ends the one
// before with `error`, and whatever that one's client still says is dropped.
// GeoClue refusing the application gives `permisoNegado`; no GeoClue on the
// bus, or any other failure, logs "[ubicacion] no se pudo obtener: <error>"
// and gives `error`. There is no geocoder and no settings page to open:
// `direccionDe` and `resolver` log that and answer nothing.
class FuenteDeUbicacionDelSistema : public FuenteDeUbicacion {
 public:
  static constexpr Millis kLimite{20000};

  // `direccionDelBus`: the D-Bus address GeoClue is reached on; empty, the
  // system bus (which DBUS_SYSTEM_BUS_ADDRESS may name).
  explicit FuenteDeUbicacionDelSistema(Clock& reloj = Clock::system(), std::string direccionDelBus = {});
  ~FuenteDeUbicacionDelSistema() override;
  FuenteDeUbicacionDelSistema(const FuenteDeUbicacionDelSistema&) = delete;
  FuenteDeUbicacionDelSistema& operator=(const FuenteDeUbicacionDelSistema&) = delete;

  Task<ResultadoDeUbicacion> obtener() override;
  Task<std::optional<std::string>> direccionDe(const Ubicacion& ubicacion) override;
  Task<> resolver(ProblemaDeUbicacion problema) override;
  // GeoClue's name has an owner on the bus, or the bus can start it.
  Task<bool> puedeDarUbicacion() override;
  void cancelar() override;

 private:
  struct Bus;
  struct Pedido;
  static Task<> correr(std::shared_ptr<Bus> bus, std::shared_ptr<Pedido> pedido);
  static Task<> leerPosicion(std::shared_ptr<Pedido> pedido, std::string ruta);

  Clock& reloj_;
  std::shared_ptr<Bus> bus_;
  std::shared_ptr<Pedido> actual_;
};

}  // namespace zavilo
