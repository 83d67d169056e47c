#pragma once
// The phone and tablet personal board with its floating new-task button in
// the bottom right corner: on a phone the "+" with its menu of
// destinations, on a tablet an extended "Nueva tarea" that starts a task at
// once. It owns the visible-state notifier: the board views write into it
// the state of the column in view, and a new task starts in that state when
// the board shows columns (Activa stays Activa, anything else is Pendiente).

#include <functional>
#include <memory>
#include <optional>

#include <gtkmm/overlay.h>

#include "core/runtime/alive.h"
#include "core/runtime/notifier.h"
#include "core/theme/cuadros.h"
#include "features/resumen/domain/boton_mas.h"

namespace zavilo {

class MiTableroConBoton : public Gtk::Overlay {
 public:
  struct Opciones {
    AccionNuevaTarea onNewTask;
    // Whether the user's chat list holds a group, asked at each tap.
    std::function<bool()> hayGrupos;
    // Whether the board is organised by state, asked at each tap.
    std::function<bool()> porEstado;
    // The board's content, given the visible-state notifier.
    std::function<Gtk::Widget&(ValueNotifier<TaskWorkflow>& visible)> builder;
    // The phone button's frames; none uses the window's frame clock.
    std::function<std::unique_ptr<Cuadros>()> cuadros;
  };
  explicit MiTableroConBoton(Opciones opciones);

  // The state a new task starts in now.
  TaskWorkflow estado() const;
  ValueNotifier<TaskWorkflow>& visible() { return visible_; }

 protected:
  void on_size_allocate(Gtk::Allocation& area) override;

 private:
  void ponerBoton(bool telefono);
  std::optional<MenuDelBotonMas<DestinoDeNuevaTarea>> alTocarMas();

  Opciones opciones_;
  ValueNotifier<TaskWorkflow> visible_{TaskWorkflow::pending};
  Gtk::Widget* boton_ = nullptr;
  std::optional<bool> telefono_;
  Alive vida_;
};

}  // namespace zavilo
