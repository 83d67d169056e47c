/*
 * Reduces the window's flags to one state and turns that state into calls on the controller. The
 * reload of the chats runs as a spawned task, so aplicarCicloDeVida returns without waiting for
 * it.
 */
#include "features/workspace/presentation/pantalla/ciclo_de_vida.h"

#include "core/runtime/task.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo::pantalla {

// The order matters: a destroyed window is detached whatever its other flags say, and activa
// counts only for a visible, non-minimized one. paused is not produced here.
EstadoDeLaApp estadoDeVentana(bool destruida, bool visible, bool minimizada, bool activa) {
  if (destruida) return EstadoDeLaApp::detached;
  if (!visible || minimizada) return EstadoDeLaApp::hidden;
  return activa ? EstadoDeLaApp::resumed : EstadoDeLaApp::inactive;
}

namespace {

Task<> refrescar(WorkspaceController& controller, std::weak_ptr<bool> vivo, std::function<void()> alRefrescar) {
  co_await controller.refreshChats();
  // Checked after the wait, because the screen may go away during the refresh; alRefrescar may
  // also be empty.
  if (!vivo.expired() && alRefrescar) alRefrescar();
}

}  // namespace

void aplicarCicloDeVida(WorkspaceController& controller, EstadoDeLaApp estado, std::weak_ptr<bool> vivo,
                        std::function<void()> alRefrescar) {
  switch (estado) {
    case EstadoDeLaApp::resumed:
      controller.appEnPrimerPlano(true);
      if (controller.trabajaConServidor()) spawn(refrescar(controller, std::move(vivo), std::move(alRefrescar)), "[workspace] ");
      return;
    case EstadoDeLaApp::inactive:
      return;
    case EstadoDeLaApp::hidden:
    case EstadoDeLaApp::paused:
    case EstadoDeLaApp::detached:
      controller.appEnPrimerPlano(false);
      controller.mandarLeidosPendientes();
      return;
  }
}

}  // namespace zavilo::pantalla
