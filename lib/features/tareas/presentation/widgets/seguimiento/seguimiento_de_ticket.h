#pragma once
// The work log of one task, as the task page shows it under the task: the
// form "Registrar trabajo" (only where the user may log work on an open
// task) above the history. It gathers, for as long as it is shown, what was
// registered, edited, deleted and fetched here (`EstadoDelSeguimiento`),
// follows the controller's copy of the task, and reaches the server only
// through the controller's work log operations.

#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "core/runtime/alive.h"
#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "features/tareas/domain/estado_del_seguimiento.h"
#include "features/tareas/presentation/widgets/seguimiento/historial_de_trabajo.h"
#include "features/tareas/presentation/widgets/seguimiento/registrar_trabajo.h"

namespace zavilo {

class WorkspaceController;

class SeguimientoDeTicket : public Gtk::Box {
 public:
  // `tarea` the task map as the caller has it; `puedeRegistrar` the
  // controller's `puedeRegistrarEnTarea` for its id.
  SeguimientoDeTicket(WorkspaceController& controller, Json tarea, bool puedeRegistrar);
  ~SeguimientoDeTicket() override;

  // A newer copy of the task, or another task: another id starts afresh,
  // with a new form.
  void ponerTarea(Json tarea, bool puedeRegistrar);

  // The form shown now, or null.
  RegistrarTrabajo* formulario() const { return formulario_; }
  HistorialDeTrabajo& historial() { return historial_; }

 private:
  // The controller's current copy of the task, else the one given.
  Json tareaViva() const;
  // Brings the form and the history in line with the state.
  void construir();
  Task<> registrar(std::string texto, std::vector<RegistrarTrabajo::Adjunto> adjuntos,
                   std::function<void(double)> alProgreso);
  void verAnteriores();
  Task<> cargarAnteriores(std::string taskId, std::optional<std::int64_t> antes);
  Task<bool> editar(EntradaDeHistorial entrada, std::string texto);
  Task<bool> borrar(EntradaDeHistorial entrada);

  WorkspaceController& controller_;
  Json tarea_;
  bool puedeRegistrar_;
  EstadoDelSeguimiento estado_;
  RegistrarTrabajo* formulario_ = nullptr;  // managed
  std::string tareaDelFormulario_;
  HistorialDeTrabajo historial_;
  ScopedConnection escucha_;
  Alive vida_;
};

}  // namespace zavilo
