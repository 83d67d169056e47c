/*
 * Keeps one process-wide list of pointers to open details and questions them before the user
 * leaves. The list owns nothing: whoever registers a detail must call olvidarDetalle before that
 * detail is destroyed, or later rounds would follow a dangling pointer.
 */
#include "features/tareas/domain/detalles_abiertos.h"

#include <algorithm>
#include <vector>

namespace zavilo {
namespace {

std::vector<DetalleConBorrador*>& detallesAbiertos() {
  static std::vector<DetalleConBorrador*> detalles;
  return detalles;
}

bool sigueAbierto(const DetalleConBorrador* detalle) {
  const auto& todos = detallesAbiertos();
  return std::find(todos.begin(), todos.end(), detalle) != todos.end();
}

}  // namespace

void registrarDetalle(DetalleConBorrador& detalle) { detallesAbiertos().push_back(&detalle); }

void olvidarDetalle(const DetalleConBorrador& detalle) {
  auto& todos = detallesAbiertos();
  // Drops each occurrence of the address; a detail that was not registered changes nothing.
  todos.erase(std::remove(todos.begin(), todos.end(), &detalle), todos.end());
}

Task<bool> confirmarSalidaDeTarea() {
  // The round walks a reversed copy because details may register or close during co_await, which
  // would invalidate iterators into the live list.
  const std::vector<DetalleConBorrador*> copia(detallesAbiertos().rbegin(), detallesAbiertos().rend());
  for (DetalleConBorrador* detalle : copia) {
    // A detail closed while an earlier one was asking is not asked.
    if (!sigueAbierto(detalle) || !detalle->tieneCambiosSinGuardar()) continue;
    if (!co_await detalle->confirmarSalida()) co_return false;
  }
  co_return true;
}

bool hayTareaConCambiosSinGuardar() {
  const auto& todos = detallesAbiertos();
  return std::any_of(todos.begin(), todos.end(),
                     [](const DetalleConBorrador* d) { return d->tieneCambiosSinGuardar(); });
}

}  // namespace zavilo
