/*
 * Words a failed action's text by handing the error and base text to the function its Redaccion
 * selects.
 */
#include "features/workspace/presentation/controllers/acciones/accion_optimista.h"

namespace zavilo {

std::string redactarFallo(const std::exception_ptr& error, std::string_view base, Redaccion redaccion) {
  return redaccion == Redaccion::conReintento ? motivoConReintento(error, base) : textoParaMostrar(error, base);
}

}  // namespace zavilo
