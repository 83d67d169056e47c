/*
 * Turns an action's error text into a toast and a yes or no, and passes confirmations on to the
 * adaptive dialog.
 */
#include "core/widgets/avisos.h"

#include "core/widgets/adaptativo.h"
#include "core/widgets/toaster.h"

namespace zavilo {

Task<bool> avisarSiFalla(const Gtk::Widget& contexto, Task<std::optional<std::string>> accion, std::string titulo) {
  const std::optional<Toaster> toaster = Toaster::maybeOf(contexto);
  // `contexto` is not touched after this wait, as its widget may be gone by then.
  const std::optional<std::string> error = co_await accion;
  if (!error) co_return true;
  // With no toaster found beforehand, a failure shows nothing but still answers false.
  if (toaster) {
    toaster->mostrar(std::move(titulo), {.descripcion = *error, .duracion = Millis(6000), .error = true,
                                         .icono = "dialog-error-symbolic"});
  }
  co_return false;
}

Task<bool> confirmarAccion(const Gtk::Widget& contexto, std::string titulo, std::string mensaje,
                           std::string confirmar) {
  return confirmarAdaptativo(contexto, std::move(titulo), std::move(mensaje), std::move(confirmar), true,
                             "confirmar-accion");
}

}  // namespace zavilo
