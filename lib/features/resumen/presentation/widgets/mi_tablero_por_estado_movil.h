#pragma once
// "Mi tablero" by state on a phone: the shared per-state pager over the
// personal board's columns and tasks. Its cards move as on the wide board
// (a drop, a swipe or "Mover a…"; another state is "para todos"), its tabs
// open the column options, and the page in view tells the new-task button
// in which state a task would start.

#include <functional>
#include <memory>
#include <string>

#include <gtkmm/box.h>

#include "core/runtime/clock.h"
#include "core/runtime/notifier.h"
#include "features/tableros/presentation/widgets/navegador_por_estado.h"
#include "features/workspace/domain/models/mobile_task.h"

namespace zavilo {

class MobileWorkspaceController;

// Keyed "mi-tablero-por-estado-movil"; it follows the controller.
class MiTableroPorEstadoMovil : public Gtk::Box {
 public:
  // `reloj` times long presses and edge page turns; `cuadros` steps the
  // page animations (none: the frame clock).
  MiTableroPorEstadoMovil(MobileWorkspaceController& controller, std::function<void(const MobileTask&)> onOpen,
                          ValueNotifier<TaskWorkflow>& visible, Clock& reloj = Clock::system(),
                          std::unique_ptr<Cuadros> cuadros = nullptr);

  NavegadorPorEstado<MobileTask>& navegador() { return navegador_; }

 private:
  void reconstruir();

  MobileWorkspaceController& controller_;
  std::function<void(const MobileTask&)> onOpen_;
  ValueNotifier<TaskWorkflow>& visible_;
  NavegadorPorEstado<MobileTask>& navegador_;
  std::string firma_;
  ScopedConnection escucha_;
};

}  // namespace zavilo
