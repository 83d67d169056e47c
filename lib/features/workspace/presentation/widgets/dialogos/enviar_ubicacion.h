#pragma once
// "Enviar tu ubicación": one fix of the location source shown on a small map
// with its address, coordinates and precision, or the reason why there is
// none with a way to fix it; "Enviar ubicación" answers the fix shown. It
// never follows the device: it asks when it opens and when asked again.

#include <functional>
#include <optional>

#include <gtkmm/box.h>

#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "features/auth/data/fuente_de_ubicacion.h"
#include "features/workspace/presentation/contenidos/busqueda_de_ubicacion.h"

namespace zavilo {

class EnviarUbicacion : public Gtk::Box {
 public:
  EnviarUbicacion(FuenteDeUbicacion& fuente, std::function<void(Ubicacion)> alEnviar);
  ~EnviarUbicacion() override;

 private:
  void dibujar();
  Gtk::Widget& conUbicacion(const Ubicacion& ubicacion);
  Gtk::Widget& conProblema(ProblemaDeUbicacion problema);

  contenidos::BusquedaDeUbicacion busqueda_;
  std::function<void(Ubicacion)> alEnviar_;
  Gtk::Box estado_{Gtk::ORIENTATION_VERTICAL, 8};
  ScopedConnection escucha_;
};

// Opens the sheet as a bottom sheet; answers the location to send, or
// nothing when it is closed any other way.
Task<std::optional<Ubicacion>> mostrarEnviarUbicacion(const Gtk::Widget& contexto, FuenteDeUbicacion& fuente);

}  // namespace zavilo
