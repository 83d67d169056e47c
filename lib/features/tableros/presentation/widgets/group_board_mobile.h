#pragma once
// The open group's board on the phone. With columns by state it is the
// phone board by state (`TableroPorEstadoMovil`) alone; otherwise the
// classic board through the per-state pager: under each state its own
// column and then each label column that holds open tasks of that state
// (states never split), with a floating "Nueva tarea". Moves ask only for a
// new state (`moveMilestoneWithNotice`).

#include <memory>
#include <string>
#include <vector>

#include <gtkmm/overlay.h>
#include <gtkmm/stack.h>

#include "core/runtime/alive.h"
#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "features/tableros/presentation/widgets/navegador_por_estado.h"
#include "features/tableros/presentation/widgets/tablero_por_estado_movil.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

class GroupBoardMobile : public Gtk::Stack {
 public:
  explicit GroupBoardMobile(WorkspaceController& controller, Clock& reloj = Clock::system());
  ~GroupBoardMobile() override;

  // The classic board's pager, once shown.
  NavegadorPorEstado<Json>* navegador() { return navegador_; }
  TableroPorEstadoMovil* porEstado() { return porEstado_; }

 private:
  void reconstruir();
  void mostrarClasico();
  Task<bool> mover(Json tarea, TaskWorkflow estado);
  Task<> nuevaTarea();

  WorkspaceController& controller_;
  Clock& reloj_;
  Gtk::Overlay* clasico_ = nullptr;
  NavegadorPorEstado<Json>* navegador_ = nullptr;
  TableroPorEstadoMovil* porEstado_ = nullptr;
  ScopedConnection escucha_;
  std::string firma_;
  Alive vida_;
};

}  // namespace zavilo
