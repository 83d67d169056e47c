/*
 * Turns a message, a chat or a board into a new task. The entry functions prepare options, await
 * the sheet, and pack the answer with a creation function into a shared record. A common coroutine
 * then creates the task, uploads its photos in turn, runs the caller's refresh and shows a toast.
 * The record is shared because a toast's retry can run long after the first attempt has ended. The
 * controller is held by plain pointer or reference, so its life token must be tested after a wait
 * and before it is used.
 */
#include "features/tareas/presentation/widgets/mensaje_a_hito.h"

#include <memory>

#include "core/navegacion/navegador.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"
#include "core/utils/zavilo_colors.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/proteger_cambios.h"
#include "features/tareas/domain/destinos_de_hito.h"
#include "features/tareas/presentation/widgets/mensaje_a_hito_sheet.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"

namespace zavilo {
namespace {

constexpr const char* kTag = "[tareas] ";
constexpr Millis kDuracionDelError{8000};

// One creation and what follows it: the photos to upload, where the task
// went and how to report. Shared by its toasts' retries.
struct Alta {
  // May be null: then the creation function works alone and no photos are uploaded.
  WorkspaceController* controller = nullptr;
  AliveToken vidaDelControlador;
  CrearHito crear;
  std::vector<FotoParaHito> fotos;
  GrupoDestino destino;
  AbrirTablero abrirTablero;
  std::optional<Toaster> toaster;
  std::function<void()> alCrear;  // after the photos, before the report
  // Starts as the system clock so it is never null; altaDe swaps in the controller's own clock,
  // which then lives only as long as the controller.
  const Clock* reloj = &Clock::system();

  // True only with a controller that is still alive; a null one counts as absent.
  bool conControlador() const { return controller && vidaDelControlador; }
};

Task<> crearYAvisar(std::shared_ptr<Alta> alta);

void mostrar(const Alta& alta, std::string texto, OpcionesDeToast opciones) {
  if (alta.toaster) alta.toaster->mostrar(std::move(texto), std::move(opciones));
}

void avisarCreada(const Alta& alta) {
  OpcionesDeToast opciones;
  opciones.descripcion = descripcionDeTareaCreada(alta.destino);
  // The board button needs a way to open it and a shared destination with an id, so a private task
  // gets the plain toast.
  if (alta.abrirTablero && !alta.destino.privado && !alta.destino.id.empty()) {
    opciones.accion = "Ver tablero";
    // Copies the callback and the id because the toast can outlast the record.
    opciones.onAccion = [abrir = alta.abrirTablero, id = alta.destino.id] { abrir(id); };
  }
  mostrar(alta, "Tarea creada", std::move(opciones));
}

// Uploads `fotos` to the task one after another; the ones that failed.
Task<std::vector<FotoParaHito>> subirFotos(std::shared_ptr<Alta> alta, std::string taskId,
                                           std::vector<FotoParaHito> fotos) {
  std::vector<FotoParaHito> fallidas;
  for (FotoParaHito& foto : fotos) {
    // Tested again for every photo, since the workspace can close during an upload. The rest are
    // then returned as failed, not dropped: with three photos and a close during the first,
    // successful upload, two come back.
    if (!alta->conControlador()) {
      fallidas.push_back(std::move(foto));
      continue;
    }
    // The clock may belong to the controller, so it is read only after the check above.
    const std::string nombre = nombreDeFotoDeHito(alta->reloj->nowMs(), foto.extension);
    const bool subida = co_await alta->controller->tareas().agregarFotoATarea(
        taskId, std::vector<std::uint8_t>(foto.bytes.begin(), foto.bytes.end()), nombre);
    // The upload received its own copy of the bytes, so the photo can still be moved into the
    // failed list.
    if (!subida) fallidas.push_back(std::move(foto));
  }
  co_return fallidas;
}

// Reports what is missing, or the task made. Photos that failed can be
// uploaded again to the same task from the toast: never a second task.
void avisarResultado(std::shared_ptr<Alta> alta, const std::string& taskId, std::vector<FotoParaHito> fallidas,
                     int subtareasSinGuardar) {
  // Gives no text when neither photos nor subtasks are missing, and that is what decides between
  // the success toast and the error one.
  const std::optional<std::string> falta =
      textoDeLoQueFalto(static_cast<int>(fallidas.size()), subtareasSinGuardar);
  if (!falta) {
    avisarCreada(*alta);
    return;
  }
  OpcionesDeToast opciones;
  opciones.error = true;
  opciones.descripcion = kDescripcionDeLoQueFalto;
  opciones.duracion = kDuracionDelError;
  // A retry can only mend photos. If just subtasks are missing, the toast reports them without a
  // button.
  if (!fallidas.empty() && !taskId.empty() && alta->conControlador()) {
    opciones.accion = "Reintentar";
    // Held through a shared pointer because std::function copies its lambda, and all copies must
    // see the same list: the first press empties it, so a second one can't upload the same photos
    // again.
    auto pendientes = std::make_shared<std::vector<FotoParaHito>>(std::move(fallidas));
    opciones.onAccion = [alta, taskId, pendientes, subtareasSinGuardar] {
      // The inner coroutine gets its data as parameters, which are copied into its frame. Captures
      // would die with the temporary lambda at the first wait.
      spawn(
          [](std::shared_ptr<Alta> alta, std::string taskId, std::vector<FotoParaHito> fotos,
             int sinGuardar) -> Task<> {
            std::vector<FotoParaHito> otraVez = co_await subirFotos(alta, taskId, std::move(fotos));
            // Reports anew with what still fails: if one of three photos fails again, the next
            // toast offers that one alone. The count of unsaved subtasks is carried along
            // unchanged.
            avisarResultado(alta, taskId, std::move(otraVez), sinGuardar);
          }(alta, taskId, std::exchange(*pendientes, {}), subtareasSinGuardar),
          kTag);
    };
  }
  mostrar(*alta, *falta, std::move(opciones));
}

// Runs one attempt from creation to report. A thrown error offers to repeat the whole attempt, an
// empty result ends silently, and a task leads on to photos, refresh and toast. Once the task
// exists this is not run again for it; later retries only upload photos.
Task<> crearYAvisar(std::shared_ptr<Alta> alta) {
  // A retry from a toast after the workspace closed (logout) does nothing.
  if (alta->controller && !alta->vidaDelControlador) co_return;
  std::optional<Json> tarea;
  bool fallo = false;
  try {
    tarea = co_await alta->crear();
  } catch (...) {
    debugLog(kTag, "no se pudo crear la tarea: " + textoDelError(std::current_exception()));
    fallo = true;
  }
  if (fallo) {
    OpcionesDeToast opciones;
    opciones.error = true;
    opciones.descripcion = "Revisá la conexión.";
    opciones.duracion = kDuracionDelError;
    opciones.accion = "Reintentar";
    // The lambda keeps the record alive, and the repeat uses the same creation function, so that
    // function must be callable more than once.
    opciones.onAccion = [alta] { spawn(crearYAvisar(alta), kTag); };
    mostrar(*alta, "No se pudo crear la tarea", std::move(opciones));
    co_return;
  }
  // Declined: an empty title, or the same creation already on its way.
  if (!tarea) co_return;
  const std::string taskId = json::text(*tarea, "id");
  // Stays empty when there is nothing to upload, or no controller or task id to upload with.
  // subirFotos works on a copy of the record's list.
  std::vector<FotoParaHito> fallidas;
  if (alta->controller && !alta->fotos.empty() && !taskId.empty())
    fallidas = co_await subirFotos(alta, taskId, alta->fotos);
  // Also runs when photos failed, because the task itself exists by then.
  if (alta->alCrear) alta->alCrear();
  avisarResultado(alta, taskId, std::move(fallidas), static_cast<int>(json::integer(*tarea, "subtareasSinGuardar")));
}

// Fills in the parts the entry functions have in common. `crear` is left empty and must be set
// before the record goes to crearYAvisar; `fotos` and `alCrear` are optional.
std::shared_ptr<Alta> altaDe(WorkspaceController* controller, std::optional<Toaster> toaster, GrupoDestino destino,
                             AbrirTablero abrirTablero) {
  auto alta = std::make_shared<Alta>();
  alta->controller = controller;
  if (controller) {
    alta->vidaDelControlador = controller->vida();
    alta->reloj = &controller->reloj();
  }
  alta->toaster = std::move(toaster);
  alta->destino = std::move(destino);
  alta->abrirTablero = std::move(abrirTablero);
  return alta;
}

// Reduces the answer to a yes or no for the guard: true only if the user chose to discard, so any
// other decision counts as no.
Task<bool> preguntarAlDescartar(const Gtk::Widget& contexto) {
  co_return co_await preguntarSiDescartar(contexto, false) == DecisionAlSalir::descartar;
}

OpcionesDeMensajeAHito opcionesBase(WorkspaceController& controller, std::string tituloDeLaHoja,
                                    std::vector<GrupoDestino> destinos) {
  OpcionesDeMensajeAHito o;
  o.tituloDeLaHoja = std::move(tituloDeLaHoja);
  o.miNombre = controller.profileName;
  o.grupos = std::move(destinos);
  return o;
}

void sugerenciasDelMensaje(OpcionesDeMensajeAHito& o, const Json& message) {
  o.tituloSugerido = tituloSugeridoParaHito(message);
  o.descripcionInicial = descripcionSugeridaParaHito(message);
  o.fotoDelMensaje = fotoDelMensajeParaHito(message);
}

// `createMilestoneInGroup` with the message as origin.
CrearHito enGrupoConOrigen(WorkspaceController& controller, const DatosDeHito& datos, const Json& message) {
  // Built once, outside the lambda, so a retry sends the same task with the same time stamp.
  NuevaTarea tarea = nuevaTareaDe(datos, controller.reloj().nowMs());
  tarea.origen = message;
  tarea.origenMessageId = json::optionalText(message, "id");
  // The controller is captured by reference, which holds because crearYAvisar tests the life token
  // before it calls this. The rest is copied.
  return [&controller, id = datos.destino.id, tarea]() { return controller.tareas().createMilestoneInGroup(id, tarea); };
}

AliveToken vidaDe(WorkspaceController& controller) { return controller.vida(); }

}  // namespace

// Shows the sheet in the form that fits the window and returns its data, or nothing if it closes
// without any or there is no navigator. The window is measured once, on opening, so a later resize
// doesn't switch between the two forms.
Task<std::optional<DatosDeHito>> mostrarMensajeAHito(const Gtk::Widget& contexto, OpcionesDeMensajeAHito opciones,
                                                     const Clock& reloj) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return std::nullopt;
  const int ancho = navegador->get_allocated_width();
  const int alto = navegador->get_allocated_height();
  opciones.compacta = !AppBreakpoints::isDesktop(ancho);
  auto& hoja = *Gtk::make_managed<MensajeAHitoSheet>(std::move(opciones), reloj);
  // The guard wraps the sheet and is what gets opened, so that closing with changes can ask first.
  // Its lambdas refer to the sheet it contains.
  auto& guardia = *Gtk::make_managed<ProtegerCambiosSinGuardar>(
      [&hoja] { return hoja.hayCambios(); }, [&hoja] { return preguntarAlDescartar(hoja); }, hoja);
  guardia.show();
  // Read back from the sheet because `opciones` was moved into it.
  if (hoja.estado().opciones().compacta) {
    // Nine tenths of the window in whole numbers: a height of 805 gives 724.
    hoja.ponerAltoMaximo(alto * 9 / 10);
    co_return co_await navegador->abrir<DatosDeHito>(Capa::hoja, hojaInferior(guardia), opcionesDeHoja());
  }
  // 24 points to the window's edges, at most 920 by 860.
  guardia.set_size_request(std::min(920, ancho - 48), -1);
  hoja.ponerAltoMaximo(std::min(860, alto - 48));
  guardia.set_margin_top(24);
  guardia.set_margin_bottom(24);
  co_return co_await navegador->abrir<DatosDeHito>(Capa::dialogo, guardia);
}

Task<> convertirMensajeEnHito(const Gtk::Widget& contexto, WorkspaceController& controller, Json message,
                              AbrirTablero abrirTablero) {
  std::optional<Toaster> toaster = Toaster::maybeOf(contexto);
  // Checked before the sheet opens, so the user doesn't fill in a form for a message that already
  // became a task.
  if (controller.tareas().mensajeYaEsHito(message)) {
    if (toaster) toaster->mostrar("Este mensaje ya es una tarea", {.icono = "dialog-information-symbolic"});
    co_return;
  }
  AliveToken vivo = vidaDe(controller);
  // Copied before the wait, since the active chat can change while the sheet is open; the
  // comparison below must use the chat the message came from.
  const std::string chatId = controller.activeChatId;
  OpcionesDeMensajeAHito o = opcionesBase(controller, "Convertir en tarea",
                                          gruposConOrigen(controller, chatId, json::text(controller.activeChat(), "name")));
  sugerenciasDelMensaje(o, message);
  o.responsablesIniciales = responsablesDeArranque(o.grupos);
  o.cambiarGrupo = true;
  const std::optional<DatosDeHito> datos = co_await mostrarMensajeAHito(contexto, std::move(o), controller.reloj());
  if (!datos || !vivo) co_return;
  CrearHito crear;
  // In the original chat the message itself is converted. For another group a new task is created
  // there that carries the message as its origin.
  if (datos->destino.id == chatId) {
    crear = [&controller, message, chatId, tarea = nuevaTareaDe(*datos, controller.reloj().nowMs())] {
      return controller.tareas().createMilestoneFromMessage(message, chatId, tarea);
    };
  } else {
    crear = enGrupoConOrigen(controller, *datos, message);
  }
  auto alta = altaDe(&controller, std::move(toaster), datos->destino, std::move(abrirTablero));
  alta->crear = std::move(crear);
  alta->fotos = datos->fotos;
  co_await crearYAvisar(std::move(alta));
}

// Unlike converting, this doesn't ask whether the message is already a task, starts with nobody
// assigned, and always creates a new task with the message as origin.
Task<> compartirMensajeComoHito(const Gtk::Widget& contexto, WorkspaceController& controller, Json message,
                                AbrirTablero abrirTablero) {
  std::optional<Toaster> toaster = Toaster::maybeOf(contexto);
  AliveToken vivo = vidaDe(controller);
  OpcionesDeMensajeAHito o = opcionesBase(controller, "Compartir como tarea", gruposDestino(controller));
  sugerenciasDelMensaje(o, message);
  o.elegirGrupo = true;
  const std::optional<DatosDeHito> datos = co_await mostrarMensajeAHito(contexto, std::move(o), controller.reloj());
  if (!datos || !vivo) co_return;
  auto alta = altaDe(&controller, std::move(toaster), datos->destino, std::move(abrirTablero));
  alta->crear = enGrupoConOrigen(controller, *datos, message);
  alta->fotos = datos->fotos;
  co_await crearYAvisar(std::move(alta));
}

Task<> crearTareaDesdeChat(const Gtk::Widget& contexto, WorkspaceController& controller, AbrirTablero abrirTablero) {
  std::optional<Toaster> toaster = Toaster::maybeOf(contexto);
  AliveToken vivo = vidaDe(controller);
  const std::string chatId = controller.activeChatId;
  // A private chat is offered as the starting destination and the group can be changed; from any
  // other chat the user picks among the groups.
  const bool privado = destinoPrivado(controller, chatId).has_value();
  OpcionesDeMensajeAHito o = opcionesBase(
      controller, "Nueva tarea", privado ? gruposConOrigen(controller, chatId, "") : gruposDestino(controller));
  o.cambiarGrupo = privado;
  o.elegirGrupo = !privado;
  o.responsablesIniciales = responsablesDeArranque(o.grupos);
  const std::optional<DatosDeHito> datos = co_await mostrarMensajeAHito(contexto, std::move(o), controller.reloj());
  if (!datos || !vivo) co_return;
  NuevaTarea tarea = nuevaTareaDe(*datos, controller.reloj().nowMs());
  // Set before the lambda below copies the task; a later change wouldn't reach the creation.
  tarea.copiarFoto = false;
  auto alta = altaDe(&controller, std::move(toaster), datos->destino, std::move(abrirTablero));
  alta->crear = [&controller, id = datos->destino.id, tarea] { return controller.tareas().createMilestoneInGroup(id, tarea); };
  alta->fotos = datos->fotos;
  co_await crearYAvisar(std::move(alta));
}

Task<> crearTareaDesdeMiTablero(const Gtk::Widget& contexto, std::function<void()> refrescar,
                                WorkspaceController& controller, AbrirTablero abrirTablero, bool grupo,
                                bool personal, TaskWorkflow estado) {
  std::optional<Toaster> toaster = Toaster::maybeOf(contexto);
  AliveToken vivo = vidaDe(controller);
  // A personal task gets an empty list of groups, so the sheet has none to offer.
  OpcionesDeMensajeAHito o = opcionesBase(controller, "Nueva tarea",
                                          personal ? std::vector<GrupoDestino>{} : gruposDestino(controller));
  o.elegirGrupo = grupo;
  o.variosDestinos = !grupo;
  o.columna = std::string(nombre(estado));
  const std::optional<DatosDeHito> datos = co_await mostrarMensajeAHito(contexto, std::move(o), controller.reloj());
  if (!datos || !vivo) co_return;
  // With `grupo` set, soloParaMi is ignored and the task goes to a group.
  const bool propio = !grupo && datos->soloParaMi;
  // The condition covers all three tests joined by "or". With several destinations A and B, and
  // neither `grupo` nor `propio`, the first, A, becomes the target of the creation and of the
  // toast.
  const GrupoDestino destino =
      grupo || propio || datos->destinos.empty() ? datos->destino : datos->destinos.front();
  NuevaTarea tarea = nuevaTareaDe(*datos, controller.reloj().nowMs());
  tarea.workflow = estado;
  // A task on the user's own board gets an empty board callback, which leaves out the "Ver
  // tablero" button.
  auto alta = altaDe(&controller, std::move(toaster), propio ? GrupoDestino::miTablero() : destino,
                     propio ? AbrirTablero() : std::move(abrirTablero));
  if (propio) {
    alta->crear = [&controller, tarea] { return controller.tareas().crearTareaPersonal(tarea); };
  } else {
    tarea.copiarFoto = false;
    alta->crear = [&controller, id = destino.id, tarea] { return controller.tareas().createMilestoneInGroup(id, tarea); };
  }
  alta->fotos = datos->fotos;
  // Called after the photos are uploaded, so the refreshed board can already include them.
  alta->alCrear = std::move(refrescar);
  co_await crearYAvisar(std::move(alta));
}

// Returns false if the chat is unknown or not a group, the sheet is cancelled, or the controller
// has gone. True means the creation was attempted: a failure is still true, because crearYAvisar
// reports it with its own toast.
Task<bool> crearTareaEnTableroDeGrupo(const Gtk::Widget& contexto, std::string chatId, std::string columna,
                                      WorkspaceController& controller, std::optional<std::string> labelId,
                                      TaskWorkflow estado) {
  const Json* chat = nullptr;
  for (const Json* c : controller.chatsEnOrden())
    if (json::text(*c, "id") == chatId) chat = c;
  if (!chat || !json::flag(*chat, "isGroup")) co_return false;
  std::optional<Toaster> toaster = Toaster::maybeOf(contexto);
  AliveToken vivo = vidaDe(controller);
  OpcionesDeMensajeAHito o =
      opcionesBase(controller, "Nueva tarea", gruposConOrigen(controller, chatId, json::text(*chat, "name")));
  o.cambiarGrupo = true;
  o.columna = std::move(columna);
  // The given column applies to this group's board; for another group the one named after `estado`
  // is supplied instead.
  o.columnaEnOtroGrupo = std::string(nombre(estado));
  const std::optional<DatosDeHito> datos = co_await mostrarMensajeAHito(contexto, std::move(o), controller.reloj());
  if (!datos || !vivo) co_return false;
  const bool otroGrupo = datos->destino.id != chatId;
  NuevaTarea tarea = nuevaTareaDe(*datos, controller.reloj().nowMs());
  tarea.copiarFoto = false;
  tarea.workflow = estado;
  // The label was given for this chat's board, so it is left out when the user moved the task to
  // another group.
  if (!otroGrupo) tarea.labelId = std::move(labelId);
  auto alta = altaDe(&controller, std::move(toaster), datos->destino, {});
  alta->crear = [&controller, id = datos->destino.id, tarea] { return controller.tareas().createMilestoneInGroup(id, tarea); };
  alta->fotos = datos->fotos;
  co_await crearYAvisar(std::move(alta));
  co_return true;
}

// For callers that bring their own creation function. No photos are set, so a null controller is
// fine: the steps are then creation and toast, without the life check.
Task<> crearTareaYAvisar(CrearHito crear, GrupoDestino destino, AbrirTablero abrirTablero, Toaster toaster,
                         WorkspaceController* controller) {
  auto alta = altaDe(controller, std::move(toaster), std::move(destino), std::move(abrirTablero));
  alta->crear = std::move(crear);
  co_await crearYAvisar(std::move(alta));
}

}  // namespace zavilo
