#pragma once
// The open task details of the process, in the order they were created.
// Every way of leaving a task (Esc, closing the panel or the page, another
// chat, closing the window) asks them first, so unsaved work is never lost
// without a question.

#include "core/runtime/task.h"

namespace zavilo {

// What the registry asks of a task detail.
class DetalleConBorrador {
 public:
  virtual ~DetalleConBorrador() = default;
  virtual bool tieneCambiosSinGuardar() const = 0;
  // True when the detail may be left (after saving or discarding).
  virtual Task<bool> confirmarSalida() = 0;
};

void registrarDetalle(DetalleConBorrador& detalle);
void olvidarDetalle(const DetalleConBorrador& detalle);

// Asks every open detail with unsaved changes, the newest first; the first
// that does not let go ends the round with false.
Task<bool> confirmarSalidaDeTarea();
bool hayTareaConCambiosSinGuardar();

}  // namespace zavilo
