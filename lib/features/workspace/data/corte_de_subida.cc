/*
 * Wraps one GCancellable and a "by the user" flag in state shared by all copies of the handle,
 * where the first cut decides the reason.
 */
#include "features/workspace/data/corte_de_subida.h"

#include <gio/gio.h>

#include <string>

#include "core/runtime/debug_log.h"
#include "core/runtime/gobject_ptr.h"

namespace zavilo {

struct CorteDeSubida::Estado {
  GObjectPtr<GCancellable> token = adoptGObject(g_cancellable_new());
  bool porUsuario = false;

  // The reason goes only to the log; callers learn of a user's cut through porUsuario().
  void cancelar(const char* motivo) {
    debugLog("[adjunto] ", std::string("subida cortada: ") + motivo);
    g_cancellable_cancel(token.get());
  }
};

CorteDeSubida::CorteDeSubida() : estado_(std::make_shared<Estado>()) {}

void CorteDeSubida::cortar() {
  if (cortado()) return;
  estado_->porUsuario = true;
  estado_->cancelar("cancelado por el usuario");
}

void CorteDeSubida::cortarPorFaltaDeAvance() {
  if (cortado()) return;
  estado_->cancelar("sin avance");
}

bool CorteDeSubida::porUsuario() const { return estado_->porUsuario; }

// Asks the token itself, so a cancellation made directly through cancellable() counts too.
bool CorteDeSubida::cortado() const { return g_cancellable_is_cancelled(estado_->token.get()); }

GCancellable* CorteDeSubida::cancellable() const { return estado_->token.get(); }

}  // namespace zavilo
