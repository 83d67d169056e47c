#pragma once
// The send-location sheet's search, without widgets: one fix asked of the
// location source when the sheet opens and again only when the person asks,
// then its address. Every answer is taken only while the sheet is open and
// the search that asked is still the latest (`intento`), so an old fix or
// address never replaces a newer state. Searching, a problem and a fix are
// exclusive.

#include <optional>
#include <string>

#include "core/runtime/alive.h"
#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "features/auth/data/fuente_de_ubicacion.h"

namespace zavilo::contenidos {

class BusquedaDeUbicacion : public Notifier {
 public:
  explicit BusquedaDeUbicacion(FuenteDeUbicacion& fuente) : fuente_(fuente) {}

  bool buscando() const { return buscando_; }
  const std::optional<Ubicacion>& ubicacion() const { return ubicacion_; }
  const std::optional<ProblemaDeUbicacion>& problema() const { return problema_; }
  bool buscandoDireccion() const { return buscandoDireccion_; }
  int intento() const { return intento_; }

  // A new search; any answer of an earlier one is dropped.
  Task<> buscar();
  // Asks the source to open the settings that fix `problema`.
  Task<> resolver();
  // The sheet closed: nothing is taken from here on, and a fix still
  // awaited is called off at the source.
  void cerrar();

 private:
  FuenteDeUbicacion& fuente_;
  bool buscando_ = true;
  std::optional<Ubicacion> ubicacion_;
  std::optional<ProblemaDeUbicacion> problema_;
  bool buscandoDireccion_ = false;
  int intento_ = 0;
  Alive vida_;
};

// The problem's text, and the label of its resolve button when it has one.
std::string textoDeProblema(ProblemaDeUbicacion problema);
std::optional<std::string> botonParaResolver(ProblemaDeUbicacion problema);
// "ubicacion-problema-<member name>".
std::string claveDeProblema(ProblemaDeUbicacion problema);
// The first line under the map: the address, else "Buscando la dirección…"
// while it is looked up, else "Tu ubicación actual".
std::string lineaDeDireccion(const Ubicacion& ubicacion, bool buscandoDireccion);

}  // namespace zavilo::contenidos
