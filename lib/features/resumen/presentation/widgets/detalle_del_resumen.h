#pragma once
// A task of the overview opened from any of its boards: inside its group
// when the workspace can show it there, else on the overview's own page.
// The page always shows the controller's live copy (optimistic changes
// included); its state, subtasks and copy go through the controller, the
// answer of a question straight to the server.

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/togglebutton.h>

#include "core/runtime/alive.h"
#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "features/workspace/domain/models/mobile_task.h"

namespace zavilo {

class MobileWorkspaceController;
class SeccionDePregunta;

// Where a task leads out of the overview.
struct SalidasDeTarea {
  std::function<void(const std::string& chatId)> onOpenChat;
  // None: no way to the group's board.
  std::function<void(const std::string& chatId)> onOpenGroupBoard;
};

// Ends when the task shows inside its group, or when its page is closed.
Task<> openTask(Gtk::Widget& contexto, MobileWorkspaceController& controller, MobileTask tarea,
                SalidasDeTarea salidas);

// Pendiente, Activa, Realizada as three segments; the current one is
// filled and does nothing, the others call `onChanged`.
class WorkflowSelector : public Gtk::Box {
 public:
  WorkflowSelector(TaskWorkflow actual, std::function<void(TaskWorkflow)> onChanged);
};

// The page's content: header, the task's parts and the footer.
class TaskDetail : public Gtk::Box {
 public:
  TaskDetail(MobileWorkspaceController& controller, MobileTask tarea, SalidasDeTarea salidas);
  ~TaskDetail() override;

  const std::optional<std::string>& error() const { return error_; }

 private:
  void construir();
  Gtk::Widget& contenido(const MobileTask& tarea);
  void agregarPregunta(Gtk::Box& lista, const MobileTask& tarea);
  Gtk::Widget& pie(const MobileTask& tarea);
  void correr(std::function<Task<bool>()> cambio);
  Task<> correrCambio(std::function<Task<bool>()> cambio);
  void copiar();
  void salir(const std::function<void(const std::string&)>& accion, const std::string& chatId);

  MobileWorkspaceController& controller_;
  std::string id_;
  SalidasDeTarea salidas_;
  std::optional<std::string> error_;
  Gtk::Box cabecera_{Gtk::ORIENTATION_HORIZONTAL, 4};
  Gtk::ScrolledWindow desplazable_;
  Gtk::Box cuerpo_{Gtk::ORIENTATION_VERTICAL, 0};
  // Kept across rebuilds, so an answer being typed survives a reload.
  SeccionDePregunta* pregunta_ = nullptr;
  ScopedConnection escucha_;
  Alive vida_;
};

}  // namespace zavilo
