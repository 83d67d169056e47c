// Construction, disposal, the coalesced refresh, the load with its
// generation, the personal board's read and application, the debounced
// reaction to workspace changes and the teams load.

#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"

#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"

namespace zavilo {
namespace {

// Each new change restarts this wait, so changes at 0, 100 and 200 ms lead to one reload at about
// 380 ms.
constexpr Millis kEsperaDeCambios{180};
const char* const kTextoDeCarga = "No pudimos actualizar la información. Volvé a intentar.";

}  // namespace

// A clock passed in has to outlive the controller, which keeps only a reference to it.
MobileWorkspaceController::MobileWorkspaceController(Opciones opciones)
    : clock_(opciones.clock ? *opciones.clock : Clock::system()),
      repository_(std::move(opciones.repository)),
      cambios_(opciones.cambios),
      miTablero_(std::move(opciones.miTableroRepository)),
      onPeopleLoaded_(std::move(opciones.onPeopleLoaded)),
      demoTasks_(std::move(opciones.demoTasks)) {
  if (cambios_) escuchaDeCambios_ = cambios_->addListener([this] { _invalidate(); });
  // The teams-enabled flag is known before any overview screen opens.
  primerosEquipos_ = clock_.startTimer(Millis(0), [this] { spawn(_cargarEquipos(), "[resumen] "); });
}

MobileWorkspaceController::~MobileWorkspaceController() { dispose(); }

void MobileWorkspaceController::dispose() {
  // The destructor calls this again after the owner's own dispose, so a second call has to do
  // nothing.
  if (disposed_) return;
  disposed_ = true;
  // The tokens turn false before the waiters below are resolved, so a continuation resumed by
  // resolve already sees the controller as gone.
  alive_.dispose();
  escuchaDeCambios_.disconnect();
  debounce_.cancel();
  primerosEquipos_.cancel();
  // Whoever waits for the running load is let go; nothing follows it.
  for (Completion<>& espera : std::exchange(esperanLaCarga_, {})) espera.resolve();
}

void MobileWorkspaceController::_notify() {
  if (!disposed_) notifyListeners();
}

std::optional<std::string> MobileWorkspaceController::tomarMensajeAlAbrirChat() {
  return std::exchange(mensajeAlAbrirChat, std::nullopt);
}

AvailabilityOption MobileWorkspaceController::shown(const AvailabilityPerson& persona) const {
  if (availabilityOf) {
    // An empty hook and a hook that answers none both end in the person's own option.
    if (auto opcion = availabilityOf(persona)) return *opcion;
  }
  return persona.availability;
}

std::optional<AvailabilityPerson> MobileWorkspaceController::me() const {
  for (const AvailabilityPerson& persona : people_) {
    if (persona.isSelf) return persona;
  }
  return std::nullopt;
}

// ---------------------------------------------------------------------------
// Refresh and load

Task<> MobileWorkspaceController::refresh() {
  // After disposal the caller gets a task that has already ended, so it can be awaited like any
  // other.
  if (disposed_) {
    Completion<> hecho;
    hecho.resolve();
    return hecho.task();
  }
  // From here on a workspace change reloads everything instead of the teams alone; nothing sets
  // this back.
  refreshRequested_ = true;
  // Waiting before the load starts: a load may end at once.
  Completion<> fin;
  esperanLaCarga_.push_back(fin);
  if (cargaEnCurso_) {
    // A flag and not a count: three calls during one load lead to a single further load, and all
    // three callers are let go when the running one ends.
    reloadPending_ = true;
  } else {
    // Set before the spawn, because the load may reach its end inside that call, where
    // _correrCarga clears the flag.
    cargaEnCurso_ = true;
    spawn(_correrCarga(), "[resumen] ");
  }
  return fin.task();
}

Task<> MobileWorkspaceController::_correrCarga() {
  AliveToken vivo = alive_.token();
  co_await (repository_ ? _load() : _loadDemo());
  if (!vivo) co_return;
  // Cleared before the follow-up below; otherwise refresh would see a load still running and only
  // set reloadPending_ again, with no load left to act on it.
  cargaEnCurso_ = false;
  // Taken out before the follow-up, since refresh adds its own completion to this list and that
  // one belongs to the next load.
  std::vector<Completion<>> esperan = std::exchange(esperanLaCarga_, {});
  if (reloadPending_) {
    reloadPending_ = false;
    spawn(refresh(), "[resumen] ");
  }
  // Resolved last and from a local list, because a resumed waiter may dispose the controller.
  for (Completion<>& espera : esperan) espera.resolve();
}

Task<> MobileWorkspaceController::_loadDemo() {
  tasks_ = demoTasks_ ? demoTasks_() : std::vector<MobileTask>{};
  loaded_ = true;
  _notify();
  co_return;
}

Task<> MobileWorkspaceController::_load() {
  AliveToken vivo = alive_.token();
  // The local copy keeps the repository alive over the awaits, even when the controller is
  // destroyed meanwhile.
  std::shared_ptr<MobileWorkspaceRepository> repo = repository_;
  loading_ = true;
  // Raised when the load starts, not when it ends, so a change confirmed while it runs is stamped
  // with this load's number and still counts for the data it reads.
  const std::int64_t g = ++generation_;
  _notify();
  // Its own failures come back as an unread board, so a board that cannot be read does not fail
  // the load of the lists.
  Task<LecturaDeTablero> tablero = _leerMiTablero();
  try {
    // The three lists go out at once; every one is waited for before a
    // failure counts, so none is left unobserved.
    Task<std::vector<MobileTask>> pedidoDeTareas = repo->tasks();
    Task<std::vector<AvailabilityPerson>> pedidoDePersonas = repo->people();
    Task<std::vector<AvailabilityOption>> pedidoDeOpciones = repo->options();
    std::exception_ptr fallo;
    std::vector<MobileTask> tareas;
    std::vector<AvailabilityPerson> personas;
    std::vector<AvailabilityOption> opciones;
    try {
      tareas = co_await pedidoDeTareas;
    } catch (...) {
      fallo = std::current_exception();
    }
    try {
      personas = co_await pedidoDePersonas;
    } catch (...) {
      // The first failure in the order of waiting is the one kept; this one is caught so the next
      // list is still waited for.
      if (!fallo) fallo = std::current_exception();
    }
    try {
      opciones = co_await pedidoDeOpciones;
    } catch (...) {
      if (!fallo) fallo = std::current_exception();
    }
    if (!vivo) co_return;
    // Nothing has been assigned yet, so when one of the three lists fails the earlier ones all
    // stay.
    if (fallo) std::rethrow_exception(fallo);
    // The teams are read on their own: neither their time nor their failure counts for this load.
    spawn(_cargarEquipos(), "[resumen] ");
    tasks_ = _patched(std::move(tareas), g);
    LecturaDeTablero lectura = co_await tablero;
    if (!vivo) co_return;
    _aplicarMiTablero(lectura, g);
    people_ = std::move(personas);
    if (onPeopleLoaded_) onPeopleLoaded_(people_);
    options_ = std::move(opciones);
    // The ids are copied first because the loop below erases from the map and suspends between its
    // steps, during which the map may change.
    std::vector<std::string> abiertas;
    for (const auto& [userId, lista] : tasksByPerson_) abiertas.push_back(userId);
    for (const std::string& userId : abiertas) {
      const bool sigue = std::any_of(people_.begin(), people_.end(),
                                     [&](const AvailabilityPerson& p) { return p.userId == userId; });
      // Someone no longer in the people list loses the stored tasks without another request.
      if (!sigue) {
        tasksByPerson_.erase(userId);
        continue;
      }
      std::vector<MobileTask> suyas = co_await repo->tasks(userId);
      if (!vivo) co_return;
      tasksByPerson_[userId] = _patched(std::move(suyas), g);
    }
    // What was confirmed before this load began is already in the data it read, so those patches
    // go. Unconfirmed ones and those confirmed during the load stay.
    std::vector<std::string> viejos;
    for (const auto& [clave, patch] : patches_) {
      if (patch->generation && *patch->generation < g) viejos.push_back(clave);
    }
    for (const std::string& clave : viejos) patches_.erase(clave);
    error_.reset();
    loaded_ = true;
    loading_ = false;
    _notify();
  } catch (...) {
    if (!vivo) co_return;
    debugLog("[resumen] ", "no se pudo cargar: " + describeError(std::current_exception()));
    // loaded_ keeps its value, so a failed reload does not count as never having loaded.
    error_ = kTextoDeCarga;
    loading_ = false;
    _notify();
  }
}

void MobileWorkspaceController::_olvidarVencidas(MapaEnOrden<std::shared_ptr<UbicacionPendiente>>& pendientes,
                                                 std::int64_t g) {
  // Collected first and erased afterwards: the ordered map keeps its entries in a vector, and
  // erasing inside the loop would shift them under the iteration.
  std::vector<std::string> vencidas;
  for (const auto& [taskId, pendiente] : pendientes) {
    // A placement without a generation still waits for the server and does not expire, however
    // many loads pass.
    if (pendiente->generation && *pendiente->generation < g) vencidas.push_back(taskId);
  }
  for (const std::string& taskId : vencidas) pendientes.erase(taskId);
}

std::vector<MobileTask> MobileWorkspaceController::_patched(std::vector<MobileTask> lista, std::int64_t g) const {
  std::vector<const TaskPatch*> activos;
  for (const auto& [clave, patch] : patches_) {
    // For load 6, patches with no generation, 6 or 7 are laid over the list, while one confirmed
    // under 5 is left out.
    if (!patch->generation || *patch->generation >= g) activos.push_back(patch.get());
  }
  if (activos.empty()) return lista;
  for (MobileTask& task : lista) {
    // Several patches of one task are applied in the order their keys first came, each on the
    // result of the one before.
    for (const TaskPatch* patch : activos) {
      if (patch->taskId == task.id) task = patch->apply(task);
    }
  }
  return lista;
}

Task<MobileWorkspaceController::LecturaDeTablero> MobileWorkspaceController::_leerMiTablero() {
  if (!miTablero_) co_return LecturaDeTablero{};
  std::shared_ptr<MiTableroRepository> repo = miTablero_;
  try {
    // Read with no board inside means there is none, and _aplicarMiTablero clears what is held;
    // not read at all leaves everything as it is.
    co_return LecturaDeTablero{true, co_await repo->cargar()};
  } catch (...) {
    // Anything but "there is none" keeps the board last read.
    co_return LecturaDeTablero{};
  }
}

void MobileWorkspaceController::_aplicarMiTablero(const LecturaDeTablero& lectura, std::int64_t g) {
  if (!lectura.leido) return;
  if (!lectura.tablero) {
    columnas_.reset();
    tableroPorEstado_.reset();
    ubicaciones_ = {};
    colocacion_ = {};
    return;
  }
  const MiTablero& tablero = *lectura.tablero;
  columnas_ = tablero.columnas;
  tableroPorEstado_ = tablero.estados;
  // The pending placements are laid over a copy of the server's map, and the member is replaced
  // only once the result is complete.
  std::map<std::string, std::string> colocacion = tablero.colocacion;
  _olvidarVencidas(colocacionesPendientes_, g);
  for (const auto& [taskId, pendiente] : colocacionesPendientes_) {
    // Unlike with the own columns below, a pending entry without a column removes nothing here.
    if (pendiente->columnaId) colocacion[taskId] = *pendiente->columnaId;
  }
  colocacion_ = std::move(colocacion);

  std::map<std::string, std::string> ubicaciones = tablero.ubicaciones;
  _olvidarVencidas(ubicacionesPendientes_, g);
  for (const auto& [taskId, pendiente] : ubicacionesPendientes_) {
    if (pendiente->columnaId) {
      ubicaciones[taskId] = *pendiente->columnaId;
    } else {
      // The server's answer may still hold the old column while the move out is on its way;
      // erasing it keeps the task from jumping back.
      ubicaciones.erase(taskId);
    }
  }
  ubicaciones_ = std::move(ubicaciones);
}

// ---------------------------------------------------------------------------
// Workspace changes and teams

void MobileWorkspaceController::_invalidate() {
  if (disposed_) return;
  debounce_.cancel();
  // Until an overview section was opened, only the teams follow changes,
  // so the bottom bar still knows whether teams are on.
  if (refreshRequested_) {
    debounce_ = clock_.startTimer(kEsperaDeCambios, [this] { spawn(refresh(), "[resumen] "); });
  } else {
    debounce_ = clock_.startTimer(kEsperaDeCambios, [this] { spawn(_cargarEquipos(), "[resumen] "); });
  }
}

Task<> MobileWorkspaceController::_cargarEquipos() {
  if (!repository_ || disposed_) co_return;
  AliveToken vivo = alive_.token();
  std::shared_ptr<MobileWorkspaceRepository> repo = repository_;
  try {
    EquiposEstado estado = co_await repo->equipos();
    if (!vivo) co_return;
    equipos_ = std::move(estado);
    equiposHabilitados.setValue(equipos_.habilitado);
    _notify();
    // Each list may be answered at once: the ids are taken first.
    std::vector<std::string> abiertos, conPedidas;
    for (const auto& [equipoId, lista] : tareasDeEquipo_) abiertos.push_back(equipoId);
    for (const auto& [equipoId, lista] : pedidasDeEquipo_) conPedidas.push_back(equipoId);
    // Each list is read in a task of its own, so one that fails keeps its last content and does
    // not hold up the others.
    for (const std::string& equipoId : abiertos) spawn(cargarTareasDeEquipo(equipoId), "[resumen] ");
    for (const std::string& equipoId : conPedidas) spawn(cargarPedidas(equipoId), "[resumen] ");
  } catch (...) {
    // After disposal a failure is dropped without a log line.
    if (vivo) debugLog("[resumen] ", "no se pudieron leer los equipos: " + describeError(std::current_exception()));
  }
}

Task<> MobileWorkspaceController::cargarTareasDeEquipo(std::string equipoId) {
  return _cargarListaDeEquipo(std::move(equipoId), false);
}

Task<> MobileWorkspaceController::cargarPedidas(std::string equipoId) {
  return _cargarListaDeEquipo(std::move(equipoId), true);
}

// The id comes by value because the read may go on after the caller's local list of ids is gone.
Task<> MobileWorkspaceController::_cargarListaDeEquipo(std::string equipoId, bool pedidas) {
  if (!repository_ || disposed_) co_return;
  AliveToken vivo = alive_.token();
  std::shared_ptr<MobileWorkspaceRepository> repo = repository_;
  try {
    std::vector<MobileTask> lista = co_await (pedidas ? repo->pedidas(equipoId) : repo->tareasDeEquipo(equipoId));
    if (!vivo) co_return;
    (pedidas ? pedidasDeEquipo_ : tareasDeEquipo_)[equipoId] = std::move(lista);
    _notify();
  } catch (...) {
    // The last list stays.
  }
}

}  // namespace zavilo
