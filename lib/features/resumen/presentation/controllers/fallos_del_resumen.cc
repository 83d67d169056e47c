/*
 * Picks the text for a failed call: a status below 500 goes through textoParaMostrar, while 500
 * and above, or no status, gives the caller's own text.
 */
#include "features/resumen/presentation/controllers/fallos_del_resumen.h"

#include "features/workspace/presentation/controllers/fallos_de_accion.h"

namespace zavilo {
namespace {

constexpr int kPrimerErrorDelServidor = 500;

}  // namespace

std::string textoDeFalloDelServidor(const std::exception_ptr& fallo, const std::string& propio) {
  const std::optional<int> estado = estadoDelError(fallo);
  return estado && *estado < kPrimerErrorDelServidor ? textoParaMostrar(fallo, propio) : propio;
}

}  // namespace zavilo
