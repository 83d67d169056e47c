#include "features/resumen/presentation/widgets/vista_por_estado.h"

#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/resumen/presentation/widgets/inicio_del_resumen.h"
#include "features/tableros/presentation/widgets/dialogos_de_columnas.h"

namespace zavilo {

// Until the board by state has screens of its own, its tasks show in the
// list view, by their states.
Gtk::Widget& vistaPorEstado(const ContextoDeMiTablero& contexto, const EleccionDeVista&) {
  return vistaLista(contexto.controller, contexto.entradas, {});
}

Task<> nuevaColumnaPorEstado(Gtk::Widget& contexto, MobileWorkspaceController& controller) {
  AccionesDeColumnas acciones;
  acciones.crear = [&controller](std::string nombre, TaskWorkflow estado) {
    return controller.crearColumnaEnEstado(std::move(nombre), estado);
  };
  co_await accionNuevaColumna(contexto, std::move(acciones), TaskWorkflow::active);
}

}  // namespace zavilo
