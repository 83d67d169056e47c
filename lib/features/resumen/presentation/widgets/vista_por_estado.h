#pragma once
// What every view of "Mi tablero" is built from, and the entry of the board
// by state: `vistaPorEstado` builds it in the form the view table picked
// (the pager on a phone, the columns side by side elsewhere).

#include <functional>

#include <gtkmm/widget.h>

#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "features/resumen/domain/vista_de_mi_tablero.h"
#include "features/resumen/presentation/widgets/inicio_del_resumen.h"
#include "features/workspace/domain/models/mobile_task.h"

namespace zavilo {

class MobileWorkspaceController;

// What a view of the personal board gets from its host.
struct ContextoDeMiTablero {
  MobileWorkspaceController& controller;
  const EntradasDelResumen& entradas;
  // The state of the column in view, which a new task takes; views that
  // page through columns write it.
  ValueNotifier<TaskWorkflow>& estadoVisible;
  // Opens a task over the host's screen.
  std::function<void(const MobileTask&)> abrirTarea;
};

// The board by state, laid out as `eleccion` says (its view is
// `porEstadoMovil` or `porEstadoEscritorio`). Managed.
Gtk::Widget& vistaPorEstado(const ContextoDeMiTablero& contexto, const EleccionDeVista& eleccion);

// The desktop header's "Columna" on the board by state: asks for a new
// column's name and state (active first) and creates it.
Task<> nuevaColumnaPorEstado(Gtk::Widget& contexto, MobileWorkspaceController& controller);

}  // namespace zavilo
