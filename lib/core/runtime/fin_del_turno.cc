#include "core/runtime/fin_del_turno.h"

namespace zavilo {

void FinDelTurno::pedir() {
  if (fuente_) return;
  // An idle source of high priority runs at the next iteration, which
  // dispatches no source of a lower priority.
  fuente_ = g_idle_add_full(
      G_PRIORITY_HIGH,
      [](gpointer data) -> gboolean {
        auto* fin = static_cast<FinDelTurno*>(data);
        fin->fuente_ = 0;
        fin->trabajo_();
        return G_SOURCE_REMOVE;
      },
      this, nullptr);
}

void FinDelTurno::cancelar() {
  if (!fuente_) return;
  g_source_remove(fuente_);
  fuente_ = 0;
}

}  // namespace zavilo
