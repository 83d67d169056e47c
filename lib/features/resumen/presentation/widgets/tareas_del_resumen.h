#pragma once
// How the overview draws and moves the user's tasks: the task row with its
// move gesture and chooser, the state section (limited to three rows in the
// list view), the list view of the personal board, the full page of one
// state, and the three moves that report a refusal. Every view rebuilds
// from the controller; none keeps state of its own.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/overlay.h>

#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "core/widgets/toaster.h"
#include "features/resumen/domain/tareas_del_resumen.h"
#include "features/resumen/presentation/widgets/detalle_del_resumen.h"
#include "features/workspace/domain/models/mobile_task.h"

namespace zavilo {

class ArrastreEnVentana;
class MobileWorkspaceController;

// A row's move gesture: none, a swipe to the next or previous state, or a
// drag to a drop column of a board (through the board's in-window drag).
enum class TaskGesture { none, swipe, drag };

// The style of the overview's column cards (surface, corners of 16).
void instalarEstilosDeSeccion();

// The piece kind a dragged task row carries.
inline constexpr const char* kTareaDelResumen = "tarea-del-resumen";

// The moves, each marking the task so its card pulses where it lands; a
// refusal clears the mark and shows the controller's text while `toaster`
// is still on screen. A move to the task's own state sends nothing.
Task<> moveTaskWithNotice(std::optional<Toaster> toaster, MobileWorkspaceController& controller, MobileTask tarea,
                          TaskWorkflow estado);
// Out of the task's own column first, when it sits in one.
Task<> moverAEstadoConAviso(std::optional<Toaster> toaster, MobileWorkspaceController& controller, MobileTask tarea,
                            TaskWorkflow estado);
Task<> ubicarConAviso(std::optional<Toaster> toaster, MobileWorkspaceController& controller, MobileTask tarea,
                      std::string columnaId);

// "Mover a…" with the three states, or with the own columns too.
Task<> chooseTaskMove(Gtk::Widget& contexto, MobileWorkspaceController& controller, MobileTask tarea);
Task<> elegirColumnaODestino(Gtk::Widget& contexto, MobileWorkspaceController& controller, MobileTask tarea);

struct OpcionesDeFila {
  std::function<void()> onTap;
  // None: a plain card without moves.
  MobileWorkspaceController* controller = nullptr;
  TaskGesture gesture = TaskGesture::none;
  bool showState = false;
  // Where the card stands, for its pulse after a move.
  std::string lugar;
  // The board's drag, for the `drag` gesture.
  ArrastreEnVentana* arrastre = nullptr;
};

// One task's card, keyed "task-<id>".
class TaskRow : public Gtk::Box {
 public:
  TaskRow(const MobileTask& tarea, OpcionesDeFila opciones);
  ~TaskRow() override;

 private:
  // The card inside the shared swipe to the next and previous states.
  Gtk::Widget& deslizable(Gtk::Widget& tarjeta);
  MobileTask tarea_;
  OpcionesDeFila opciones_;
};

struct OpcionesDeSeccion {
  bool limited = false;
  std::function<void(const MobileTask&)> onOpen;
  std::function<void(TaskWorkflow)> onOpenState;
  std::function<void()> onAdd;
  MobileWorkspaceController* controller = nullptr;
  TaskGesture gesture = TaskGesture::none;
  ArrastreEnVentana* arrastre = nullptr;
};

// A state's section: its header with the full count, its rows (three when
// limited, with "Ver las n tareas") or its empty text, and "Nueva tarea".
class TaskSection : public Gtk::Box {
 public:
  TaskSection(TaskWorkflow estado, const std::vector<MobileTask>& tareas, OpcionesDeSeccion opciones);
};

// The personal board as a list of its columns' sections, under its header.
class TaskGroups : public Gtk::Box {
 public:
  struct Opciones {
    // Builds the view bar of the header; none shows none.
    std::function<Gtk::Widget*()> viewBar;
    std::function<void(const MobileTask&)> onOpen;
    std::function<void(TaskWorkflow)> onOpenState;
    // Whether the user has any group board (the empty text says where to go).
    bool hayTablerosDeGrupo = false;
  };
  TaskGroups(MobileWorkspaceController& controller, Opciones opciones);

 private:
  void construir();
  Gtk::Widget& encabezado(bool telefono);

  MobileWorkspaceController& controller_;
  Opciones opciones_;
  Gtk::Box lista_{Gtk::ORIENTATION_VERTICAL, 0};
  std::optional<bool> telefono_;
  ScopedConnection escucha_;
  ScopedConnection escuchaDeOrden_;
};

// The full page of one state, pulled or retried to refresh.
class TaskGroupScreen : public Gtk::Box {
 public:
  TaskGroupScreen(MobileWorkspaceController& controller, TaskWorkflow estado, SalidasDeTarea salidas);

 private:
  void construir();
  MobileWorkspaceController& controller_;
  TaskWorkflow estado_;
  SalidasDeTarea salidas_;
  Gtk::Box cuerpo_{Gtk::ORIENTATION_VERTICAL, 0};
  ScopedConnection escucha_;
};

// Pushes the page of one state.
void abrirPaginaDeEstado(Gtk::Widget& contexto, MobileWorkspaceController& controller, TaskWorkflow estado,
                         SalidasDeTarea salidas);

}  // namespace zavilo
