/*
 * Chooses the widget for the board by state: the phone form takes the shared `estadoVisible`
 * notifier, while any other view value falls through to the desktop form, which takes its options
 * from the choice. The new-column action passes the controller's board actions to the shared
 * column dialog.
 */
#include "features/resumen/presentation/widgets/vista_por_estado.h"

#include "features/resumen/domain/mi_tablero_por_estado.h"
#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/resumen/presentation/widgets/inicio_del_resumen.h"
#include "features/resumen/presentation/widgets/mi_tablero_por_estado.h"
#include "features/resumen/presentation/widgets/mi_tablero_por_estado_movil.h"
#include "features/tableros/presentation/widgets/dialogos_de_columnas.h"

namespace zavilo {

Gtk::Widget& vistaPorEstado(const ContextoDeMiTablero& contexto, const EleccionDeVista& eleccion) {
  if (eleccion.vista == VistaDelTablero::porEstadoMovil)
    return *Gtk::make_managed<MiTableroPorEstadoMovil>(contexto.controller, contexto.abrirTarea,
                                                        contexto.estadoVisible);
  MiTableroPorEstadoEscritorio::Opciones o;
  o.onOpen = contexto.abrirTarea;
  if (eleccion.nuevaTareaPorColumna) {
    // Copies the callback, because `contexto` is only a reference and may be gone by the time a
    // column uses it. An empty callback makes the press do nothing.
    o.onNewTask = [nueva = contexto.entradas.onNewTask](TaskWorkflow estado) {
      if (nueva) nueva(estado, std::nullopt);
    };
  }
  o.margen = eleccion.margen;
  o.panoramico = eleccion.panoramico;
  return *Gtk::make_managed<MiTableroPorEstadoEscritorio>(contexto.controller, std::move(o));
}

Task<> nuevaColumnaPorEstado(Gtk::Widget& contexto, MobileWorkspaceController& controller) {
  co_await accionNuevaColumna(contexto, accionesDeMiTablero(controller), TaskWorkflow::active);
}

}  // namespace zavilo
