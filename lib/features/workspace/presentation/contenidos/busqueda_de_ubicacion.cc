/*
 * Runs the location search as a coroutine that publishes its state through notifyListeners, and
 * words that state for the sheet. buscar first resets everything, then awaits the fix and after it
 * the address, notifying at each stage. Both waits can outlast the sheet or a newer search, so
 * each is followed by the same check before any member is written.
 */
#include "features/workspace/presentation/contenidos/busqueda_de_ubicacion.h"

namespace zavilo::contenidos {

Task<> BusquedaDeUbicacion::buscar() {
  // Each search keeps its own number; a later call raises intento_ and so makes this one stale.
  const int este = ++intento_;
  auto vida = vida_.token();
  buscando_ = true;
  problema_.reset();
  ubicacion_.reset();
  buscandoDireccion_ = false;
  notifyListeners();
  const ResultadoDeUbicacion resultado = co_await fuente_.obtener();
  // `vida` is tested first because the object may be gone after the wait, and reading intento_
  // would then touch freed memory.
  if (!vida || intento_ != este) co_return;
  buscando_ = false;
  problema_ = resultado.problema;
  ubicacion_ = resultado.ubicacion;
  // Set together with the fix, so listeners never see a fix without an address before its lookup
  // is marked as running.
  buscandoDireccion_ = resultado.ubicacion.has_value();
  notifyListeners();
  if (!resultado.ubicacion) co_return;
  const std::optional<std::string> direccion = co_await fuente_.direccionDe(*resultado.ubicacion);
  if (!vida || intento_ != este) co_return;
  buscandoDireccion_ = false;
  // Without an address the fix stays as it is, and lineaDeDireccion falls back to its generic
  // text.
  if (direccion && ubicacion_) {
    Ubicacion conDireccion = *resultado.ubicacion;
    conDireccion.address = *direccion;
    ubicacion_ = std::move(conDireccion);
  }
  notifyListeners();
}

void BusquedaDeUbicacion::cerrar() {
  // A second call does nothing.
  if (!vida_.isAlive()) return;
  vida_.dispose();
  // Only a pending fix is cancelled at the source; a pending address lookup runs on and its answer
  // is dropped.
  if (buscando_) fuente_.cancelar();
}

Task<> BusquedaDeUbicacion::resolver() {
  // Nothing is searched afterwards: the person comes back and retries.
  if (problema_) co_await fuente_.resolver(*problema_);
}

std::string textoDeProblema(ProblemaDeUbicacion problema) {
  switch (problema) {
    case ProblemaDeUbicacion::permisoNegado:
      return "Para mandar tu ubicación, Zavilo necesita permiso para usarla.";
    case ProblemaDeUbicacion::permisoNegadoParaSiempre:
      return "El permiso de ubicación está desactivado para Zavilo. Activalo en los ajustes del teléfono.";
    case ProblemaDeUbicacion::gpsApagado:
      return "La ubicación del teléfono está apagada. Activala para mandar dónde estás.";
    case ProblemaDeUbicacion::tiempoAgotado:
      return "No pudimos encontrar tu ubicación a tiempo. Probá de nuevo, mejor cerca de una ventana o al aire "
             "libre.";
    case ProblemaDeUbicacion::error:
      break;
  }
  return "No pudimos obtener tu ubicación. Probá de nuevo.";
}

std::optional<std::string> botonParaResolver(ProblemaDeUbicacion problema) {
  if (problema == ProblemaDeUbicacion::permisoNegadoParaSiempre) return "Abrir ajustes";
  if (problema == ProblemaDeUbicacion::gpsApagado) return "Activar ubicación";
  return std::nullopt;
}

std::string claveDeProblema(ProblemaDeUbicacion problema) {
  // For gpsApagado the key is "ubicacion-problema-gpsApagado".
  const std::string nombre = toString(problema);  // "ProblemaDeUbicacion.<member>"
  return "ubicacion-problema-" + nombre.substr(nombre.find('.') + 1);
}

std::string lineaDeDireccion(const Ubicacion& ubicacion, bool buscandoDireccion) {
  if (ubicacion.address) return *ubicacion.address;
  return buscandoDireccion ? "Buscando la dirección…" : "Tu ubicación actual";
}

}  // namespace zavilo::contenidos
