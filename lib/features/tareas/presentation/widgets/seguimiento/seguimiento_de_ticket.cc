/*
 * Joins the form and the history of one task and carries their requests to the controller. Each
 * operation follows the same path: a coroutine awaits the controller, records the result in
 * `estado_`, and calls `construir`, which redraws both parts from that state and the current task.
 * Controller notifications lead to `construir` as well. A coroutine may resume after the widget is
 * gone or has moved to another task, so it checks a token of `vida_` and keeps the id of the task
 * it started with.
 */
#include "features/tareas/presentation/widgets/seguimiento/seguimiento_de_ticket.h"

#include "core/navegacion/navegador.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"
#include "core/widgets/toaster.h"
#include "features/tareas/domain/registro_de_trabajo.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {
namespace {

constexpr const char* kTag = "[trabajo] ";

std::string idDe(const Json& tarea) { return json::text(tarea, "id"); }

}  // namespace

SeguimientoDeTicket::SeguimientoDeTicket(WorkspaceController& controller, Json tarea, bool puedeRegistrar)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16),
      controller_(controller),
      tarea_(std::move(tarea)),
      puedeRegistrar_(puedeRegistrar),
      historial_(AccionesDelHistorial{
          [this] { verAnteriores(); },
          [this](const EntradaDeHistorial& entrada) {
            // Evaluated each time the history asks, so a change of capability or user counts from
            // the next redraw.
            return EstadoDelSeguimiento::puedeEditar(entrada, controller_.puedeRegistrarTrabajo,
                                                     controller_.myUserId());
          },
          [this](EntradaDeHistorial entrada, std::string texto) { return editar(std::move(entrada), std::move(texto)); },
          [this](EntradaDeHistorial entrada) { return borrar(std::move(entrada)); }}) {
  set_name("ticket-seguimiento");
  // The state must know its task before the first `construir`, which looks the task up by the id
  // held there.
  estado_.usarTarea(idDe(tarea_));
  pack_start(historial_, Gtk::PACK_SHRINK);
  escucha_ = controller_.addListener([this] { construir(); });
  construir();
  show_all();
}

SeguimientoDeTicket::~SeguimientoDeTicket() { vida_.dispose(); }

void SeguimientoDeTicket::ponerTarea(Json tarea, bool puedeRegistrar) {
  tarea_ = std::move(tarea);
  puedeRegistrar_ = puedeRegistrar;
  // Set before `construir`, which compares this id with `tareaDelFormulario_` to decide whether
  // the form can stay.
  estado_.usarTarea(idDe(tarea_));
  construir();
}

Json SeguimientoDeTicket::tareaViva() const {
  return controller_.tareas().tareaPorId(estado_.tarea()).value_or(tarea_);
}

// Can be called at any time and as often as needed: while the task stays the same and may be
// logged on, the existing form is kept, along with whatever is being written in it.
void SeguimientoDeTicket::construir() {
  const Json tarea = tareaViva();
  const bool capacidad = controller_.puedeRegistrarTrabajo;
  const bool conFormulario = EstadoDelSeguimiento::muestraFormulario(tarea, capacidad, puedeRegistrar_);
  // Each task has a form of its own.
  if (formulario_ && (!conFormulario || tareaDelFormulario_ != estado_.tarea())) {
    remove(*formulario_);
    destruirLuego(*formulario_);
    // Cleared so that the next block can create a replacement. Going from task A to task B runs
    // both blocks in one call; losing the permission runs only this one.
    formulario_ = nullptr;
  }
  if (conFormulario && !formulario_) {
    formulario_ = Gtk::make_managed<RegistrarTrabajo>(
        [this](std::string texto, std::vector<RegistrarTrabajo::Adjunto> adjuntos, std::function<void(double)> avance) {
          return registrar(std::move(texto), std::move(adjuntos), std::move(avance));
        },
        controller_.reloj());
    tareaDelFormulario_ = estado_.tarea();
    pack_start(*formulario_, Gtk::PACK_SHRINK);
    // `pack_start` places the new form after the history, which was packed in the constructor, so
    // it is moved to the top.
    reorder_child(*formulario_, 0);
    formulario_->show();
  }
  historial_.mostrar({estado_.entradas(tarea), estado_.hayMas(tarea, capacidad), estado_.cargandoAnteriores(),
                      estado_.ultimaRegistrada()});
}

// Has no catch on purpose of the caller: a failure travels up to `RegistrarTrabajo::correr`, which
// awaits this task and shows the error in the form.
Task<> SeguimientoDeTicket::registrar(std::string texto, std::vector<RegistrarTrabajo::Adjunto> adjuntos,
                                      std::function<void(double)> alProgreso) {
  auto vivo = vida_.token();
  // Copied before waiting, because `ponerTarea` can change the task in `estado_` while the upload
  // runs.
  const std::string taskId = estado_.tarea();
  EntradaDeHistorial entrada =
      co_await controller_.tareas().registrarTrabajo(taskId, std::move(adjuntos), std::move(alProgreso), std::move(texto));
  if (!vivo) co_return;
  estado_.registrada(taskId, std::move(entrada));
  construir();
}

// Does nothing when the state refuses to start a load. Otherwise the limit is taken from the
// entries held now, and `construir` shows the loading state before the request goes out.
void SeguimientoDeTicket::verAnteriores() {
  if (!estado_.empezarAnteriores()) return;
  const auto antes = EstadoDelSeguimiento::limiteDeAnteriores(estado_.entradas(tareaViva()));
  construir();
  spawn(cargarAnteriores(estado_.tarea(), antes), kTag);
}

Task<> SeguimientoDeTicket::cargarAnteriores(std::string taskId, std::optional<std::int64_t> antes) {
  auto vivo = vida_.token();
  std::exception_ptr error;
  try {
    PaginaDeHistorial pagina = co_await controller_.tareas().cargarHistorial(taskId, antes);
    if (vivo) estado_.llegaronAnteriores(taskId, std::move(pagina));
  } catch (...) {
    error = std::current_exception();
  }
  if (error) {
    debugLog(kTag, "no se pudo traer el historial anterior: " + describeError(error));
    if (vivo)
      mostrarAviso(*this, "No se pudo traer el historial anterior", true, "dialog-error-symbolic",
                   "Revisá la conexión e intentá de nuevo.");
  }
  if (!vivo) co_return;
  // Reached after success and failure alike; skipping it on an error would leave the history
  // marked as loading.
  estado_.terminaronAnteriores();
  construir();
}

// The result tells the card whether the change was saved; a failure is logged and announced here,
// so it reaches the caller as false and not as an exception.
Task<bool> SeguimientoDeTicket::editar(EntradaDeHistorial entrada, std::string texto) {
  auto vivo = vida_.token();
  const std::string taskId = estado_.tarea();
  std::exception_ptr error;
  try {
    EntradaDeHistorial nueva = co_await controller_.tareas().editarTrabajo(taskId, entrada.id, texto);
    // The server has already accepted the edit, so the answer is still true although there is no
    // widget left to update.
    if (!vivo) co_return true;
    estado_.editada(taskId, entrada, std::move(nueva), texto, controller_.reloj().nowMs());
    construir();
    co_return true;
  } catch (...) {
    error = std::current_exception();
  }
  debugLog(kTag, "no se pudo editar: " + describeError(error));
  if (vivo)
    mostrarAviso(*this, "No se pudo guardar el cambio", true, "dialog-error-symbolic",
                 mensajeDeFallaAlRegistrar(error));
  co_return false;
}

// Answers like `editar`: true once the server has deleted the entry, even if the widget has closed
// meanwhile, and false after a failure.
Task<bool> SeguimientoDeTicket::borrar(EntradaDeHistorial entrada) {
  auto vivo = vida_.token();
  const std::string taskId = estado_.tarea();
  std::exception_ptr error;
  try {
    co_await controller_.tareas().borrarTrabajo(taskId, entrada.id);
  } catch (...) {
    error = std::current_exception();
  }
  if (!error) {
    if (vivo) {
      estado_.borrada(taskId, entrada.id);
      construir();
    }
    co_return true;
  }
  debugLog(kTag, "no se pudo borrar: " + describeError(error));
  if (vivo) mostrarAviso(*this, "No se pudo borrar la entrada", true, "dialog-error-symbolic");
  co_return false;
}

}  // namespace zavilo
