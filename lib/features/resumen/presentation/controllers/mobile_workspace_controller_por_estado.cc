// "Mi tablero" by state: its columns grouped under the three workflow
// states, and the move of a task to one of them.

#include <algorithm>

#include "core/utils/utf16.h"
#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"

namespace zavilo {
namespace {

// Changes the state-grouped board before the server answers and takes back what it can on failure.
// Renames, reorders, state changes and deletions of columns each build a CambioDeTablero from the
// current board and hand it to _cambiarTableroPorEstado, which shows it, awaits the call and
// restores on failure; creation goes through _crearColumnaCon instead. Where a task appears is
// derived by columnaEnMiTablero from colocacion_ and the task's current state. moverTareaAColumna
// changes both under its own pending entry, patch and turn. In the methods that return text,
// std::nullopt means there is nothing to report.
const char* const kNoDisponible = "No disponible";
const char* const kNombreRepetido = "Ya tenés una columna con ese nombre";
const char* const kSinNombre = "Poné un nombre";
constexpr int kConflicto = 409;

// Keeps an answer where its caller reads it once the call ended.
Task<> guardarEn(Json& destino, Task<Json> pedido) { destino = co_await pedido; }

std::vector<std::string> idsDe(const std::vector<ColumnaDeEstado>& columnas) {
  std::vector<std::string> ids;
  for (const ColumnaDeEstado& columna : columnas) ids.push_back(columna.id);
  return ids;
}

}  // namespace

// Installs the new board, placements and task states, notifies, then awaits cambio.llamada.
// Returns std::nullopt on success and the text to show on failure. The change is taken by value,
// so the callable and the values used for undoing live in the coroutine frame across the await.
Task<std::optional<std::string>> MobileWorkspaceController::_cambiarTableroPorEstado(CambioDeTablero cambio) {
  if (!miTablero_ || !tableroPorEstado_ || disposed_) co_return kNoDisponible;
  // Taken before the await: once it reads false, no member may be touched, which is why the
  // failure path returns its text before restoring anything.
  AliveToken vivo = alive_.token();
  // States as they were before the change, read while the tasks still hold them. A task without a
  // loaded copy is stored as std::nullopt, and the rollback skips it.
  std::map<std::string, std::optional<TaskWorkflow>> anteriores;
  for (const auto& [taskId, estado] : cambio.estados) {
    std::optional<MobileTask> copia = currentTask(taskId);
    anteriores[taskId] = copia ? std::optional(copia->workflowState) : std::nullopt;
  }
  // A copy, because the next line overwrites the member it comes from.
  const TableroPorEstado anterior = *tableroPorEstado_;
  tableroPorEstado_ = cambio.nuevo;
  if (cambio.colocaciones) colocacion_ = cambio.colocaciones->first;
  for (const auto& [taskId, estado] : cambio.estados) {
    _replaceTask(taskId, [estado](const MobileTask& t) { return t.withWorkflow(estado); });
  }
  _notify();
  try {
    co_await cambio.llamada();
  } catch (...) {
    const std::string texto = textoDeFalloDelServidor(std::current_exception(), cambio.textoPropio);
    if (!vivo) co_return texto;
    // What a later change installed stays; the board then comes back from
    // the server instead.
    if (tableroPorEstado_ == cambio.nuevo) {
      tableroPorEstado_ = anterior;
    } else {
      spawn(refresh(), "[resumen] ");
    }
    // Placements are judged apart from the board: they go back only if they still equal what this
    // change installed, so a task placed elsewhere during the call keeps its new place.
    if (cambio.colocaciones && colocacion_ == cambio.colocaciones->first) colocacion_ = cambio.colocaciones->second;
    for (const auto& [taskId, estado] : anteriores) {
      if (!estado) continue;
      const TaskWorkflow puesto = cambio.estados.at(taskId);
      const TaskWorkflow devuelto = *estado;
      // Each task is checked on its own. If this change took it from state A to B, it returns to A
      // only while it is still in B; a task that has since gone to C stays in C.
      _replaceTask(taskId, [puesto, devuelto](const MobileTask& t) {
        return t.workflowState == puesto ? t.withWorkflow(devuelto) : t;
      });
    }
    _notify();
    co_return texto;
  }
  // Only changes that moved tasks between states ask for a refresh; a rename or a reorder leaves
  // cambio.estados empty and ends here.
  if (vivo && !cambio.estados.empty()) spawn(refresh(), "[resumen] ");
  co_return std::nullopt;
}

// Checks the trimmed name against the columns of the whole board, not just those of the given
// state, then leaves the call to _crearColumnaCon. Unlike the other column edits, nothing is added
// beforehand, because the column's id comes with the created column.
Task<std::optional<std::string>> MobileWorkspaceController::crearColumnaEnEstado(std::string nombre,
                                                                                 TaskWorkflow estado) {
  if (!miTablero_ || !tableroPorEstado_ || disposed_) co_return kNoDisponible;
  const TableroPorEstado visto = *tableroPorEstado_;
  const std::string limpio = std::string(trim(nombre));
  if (limpio.empty()) co_return kSinNombre;
  for (const ColumnaDeEstado& columna : visto.todas()) {
    if (mismoNombre(columna.nombre, limpio)) co_return kNombreRepetido;
  }
  std::shared_ptr<MiTableroRepository> repo = miTablero_;
  co_return co_await _crearColumnaCon(
      [repo, limpio, estado] { return repo->crearEnEstado(limpio, estado); },
      [this, visto, estado](const ColumnaPropia& creada) {
        // Starts from the board as it is now, so changes made during the call are kept; the board
        // seen at the start serves only if there is none any more.
        const TableroPorEstado base = tableroPorEstado_.value_or(visto);
        tableroPorEstado_ = base;
        // The column may already be on the board, for instance through a reload; adding it again
        // would show it twice.
        if (base.columna(creada.id)) return;
        ColumnaDeEstado nueva;
        nueva.id = creada.id;
        nueva.nombre = creada.nombre;
        nueva.estado = estado;
        // An empty color leaves the field at its default instead of storing an empty value.
        if (!creada.color.empty()) nueva.color = creada.color;
        tableroPorEstado_ = base.con([&](ColumnasPorEstado& columnas) { columnas[estado].push_back(nueva); });
      });
}

// Rejects an unknown column, a base column, a blank name and a name another column has, in that
// order, before anything changes on screen.
Task<std::optional<std::string>> MobileWorkspaceController::renombrarColumnaEnEstado(std::string columnaId,
                                                                                     std::string nombre) {
  const std::string limpio = std::string(trim(nombre));
  if (!tableroPorEstado_) co_return kNoDisponible;
  std::optional<ColumnaDeEstado> columna = tableroPorEstado_->columna(columnaId);
  if (!columna) co_return kNoDisponible;
  if (columna->base) co_return "La columna de base de un estado no se renombra";
  if (limpio.empty()) co_return kSinNombre;
  for (const ColumnaDeEstado& otra : tableroPorEstado_->todas()) {
    // The column itself is left out of the comparison, so giving it its own name again is not
    // reported as repeated.
    if (otra.id != columnaId && mismoNombre(otra.nombre, limpio)) co_return kNombreRepetido;
  }
  CambioDeTablero cambio;
  cambio.nuevo = tableroPorEstado_->con([&](ColumnasPorEstado& columnas) {
    for (ColumnaDeEstado& c : columnas[columna->estado]) {
      if (c.id == columnaId) c = c.copyWith(limpio);
    }
  });
  std::shared_ptr<MiTableroRepository> repo = miTablero_;
  cambio.llamada = [repo, columnaId, limpio] { return repo->editar(columnaId, limpio, std::nullopt); };
  cambio.textoPropio = "No se pudo renombrar la columna.";
  co_return co_await _cambiarTableroPorEstado(std::move(cambio));
}

// Shifts a column by paso places within its state. With ids a, b, c, moving a by 1 gives desde 0
// and hasta 1; erasing leaves b, c and inserting at 1 gives b, a, c. An unknown column or a step
// past either end returns std::nullopt without calling the server.
Task<std::optional<std::string>> MobileWorkspaceController::moverColumnaEnSuEstado(std::string columnaId, int paso) {
  if (!tableroPorEstado_) co_return std::nullopt;
  std::optional<ColumnaDeEstado> columna = tableroPorEstado_->columna(columnaId);
  if (!columna) co_return std::nullopt;
  std::vector<std::string> ids = idsDe(tableroPorEstado_->de(columna->estado));
  const auto desde = static_cast<long>(std::find(ids.begin(), ids.end(), columnaId) - ids.begin());
  const long hasta = desde + paso;
  if (hasta < 0 || hasta >= static_cast<long>(ids.size())) co_return std::nullopt;
  ids.erase(ids.begin() + desde);
  ids.insert(ids.begin() + hasta, columnaId);
  co_return co_await ordenarColumnasDeEstado(columna->estado, std::move(ids));
}

// Rebuilds the state's columns in the requested order while keeping exactly the current set:
// unknown and repeated ids are dropped, and columns the caller left out follow in their present
// order. With a, b, c on the board and ids c, x, c, the result is c, a, b.
Task<std::optional<std::string>> MobileWorkspaceController::ordenarColumnasDeEstado(TaskWorkflow estado,
                                                                                    std::vector<std::string> ids) {
  if (!tableroPorEstado_) co_return kNoDisponible;
  const std::vector<ColumnaDeEstado>& actuales = tableroPorEstado_->de(estado);
  std::vector<ColumnaDeEstado> nuevas;
  auto tomada = [&](const std::string& id) {
    return std::any_of(nuevas.begin(), nuevas.end(), [&](const ColumnaDeEstado& c) { return c.id == id; });
  };
  for (const std::string& id : ids) {
    auto columna = std::find_if(actuales.begin(), actuales.end(), [&](const ColumnaDeEstado& c) { return c.id == id; });
    if (columna != actuales.end() && !tomada(id)) nuevas.push_back(*columna);
  }
  for (const ColumnaDeEstado& columna : actuales) {
    if (!tomada(columna.id)) nuevas.push_back(columna);
  }
  const std::vector<std::string> orden = idsDe(nuevas);
  // An order equal to the current one counts as done, with no notification and no server call.
  if (orden == idsDe(actuales)) co_return std::nullopt;
  CambioDeTablero cambio;
  cambio.nuevo = tableroPorEstado_->con([&](ColumnasPorEstado& columnas) { columnas[estado] = nuevas; });
  std::shared_ptr<MiTableroRepository> repo = miTablero_;
  cambio.llamada = [repo, estado, orden] { return repo->ordenarEstado(estado, orden); };
  cambio.textoPropio = "No se guardó el orden de las columnas.";
  co_return co_await _cambiarTableroPorEstado(std::move(cambio));
}

// Returns, beside the text, the state the column came from and the order of ids it had there, both
// read before the change, so a caller has what it needs to put the column back. When the column
// can't be moved, these stay empty; when it is already in that state, the result carries no text
// and no call is made.
Task<MobileWorkspaceController::PaseDeColumna> MobileWorkspaceController::pasarColumnaAEstado(std::string columnaId,
                                                                                              TaskWorkflow estado) {
  if (!tableroPorEstado_) co_return PaseDeColumna{kNoDisponible, std::nullopt, {}};
  std::optional<ColumnaDeEstado> columna = tableroPorEstado_->columna(columnaId);
  if (!columna) co_return PaseDeColumna{kNoDisponible, std::nullopt, {}};
  if (columna->base) co_return PaseDeColumna{"La columna de base de un estado no se pasa a otro", std::nullopt, {}};
  const TaskWorkflow previo = columna->estado;
  const std::vector<std::string> idsPrevios = idsDe(tableroPorEstado_->de(previo));
  if (previo == estado) co_return PaseDeColumna{std::nullopt, previo, idsPrevios};

  // Tasks shown there only as their state's entry column follow it too.
  CambioDeTablero cambio;
  std::map<std::string, std::string> colocadas = colocacion_;
  // Has to run before the board changes, since tareasEnColumna reads the current board and
  // placements. Placement and state must change together: columnaEnMiTablero ignores a placement
  // whose column belongs to a state other than the task's.
  for (const MobileTask& task : tareasEnColumna(columnaId)) {
    colocadas[task.id] = columnaId;
    cambio.estados[task.id] = estado;
  }
  // The first map is what gets installed, the second what a failure restores.
  cambio.colocaciones.emplace(std::move(colocadas), colocacion_);
  cambio.nuevo = tableroPorEstado_->con([&](ColumnasPorEstado& columnas) {
    std::erase_if(columnas[previo], [&](const ColumnaDeEstado& c) { return c.id == columnaId; });
    columnas[estado].push_back(columna->copyWith(std::nullopt, estado));
  });
  std::shared_ptr<MiTableroRepository> repo = miTablero_;
  cambio.llamada = [repo, columnaId, estado] { return repo->pasarAEstado(columnaId, estado); };
  cambio.textoPropio = "No se pudo pasar la columna a " + std::string(nombre(estado)) + ".";
  std::optional<std::string> texto = co_await _cambiarTableroPorEstado(std::move(cambio));
  co_return PaseDeColumna{std::move(texto), previo, idsPrevios};
}

// Removes a column and, when the destination is on the board, places its tasks there. Without a
// destination the placements stay as they are: they name a column that is gone, so
// columnaEnMiTablero shows those tasks in the entry column of their state.
Task<std::optional<std::string>> MobileWorkspaceController::borrarColumnaEnEstado(std::string columnaId,
                                                                                  std::optional<std::string> destino) {
  if (!tableroPorEstado_) co_return kNoDisponible;
  std::optional<ColumnaDeEstado> columna = tableroPorEstado_->columna(columnaId);
  if (!columna) co_return kNoDisponible;
  if (columna->base) co_return "La columna de base de un estado no se borra";
  const std::optional<ColumnaDeEstado> hacia =
      destino ? tableroPorEstado_->columna(*destino) : std::optional<ColumnaDeEstado>();
  CambioDeTablero cambio;
  if (hacia) {
    std::map<std::string, std::string> colocadas = colocacion_;
    for (const MobileTask& task : tareasEnColumna(columnaId)) {
      colocadas[task.id] = hacia->id;
      // Tasks going to a column of the same state need only a new placement; leaving them out of
      // estados also avoids the refresh after success.
      if (hacia->estado != columna->estado) cambio.estados[task.id] = hacia->estado;
    }
    cambio.colocaciones.emplace(std::move(colocadas), colocacion_);
  }
  cambio.nuevo = tableroPorEstado_->con([&](ColumnasPorEstado& columnas) {
    std::erase_if(columnas[columna->estado], [&](const ColumnaDeEstado& c) { return c.id == columnaId; });
  });
  std::shared_ptr<MiTableroRepository> repo = miTablero_;
  cambio.llamada = [repo, columnaId, destino] { return repo->borrarHacia(columnaId, destino); };
  cambio.textoPropio = "No se pudo eliminar la columna.";
  co_return co_await _cambiarTableroPorEstado(std::move(cambio));
}

// A placement counts only if its column still exists and belongs to the task's current state.
// Otherwise the task falls back to the entry column of its state, so a task that changes state
// needs no cleanup of its old placement.
std::optional<ColumnaDeEstado> MobileWorkspaceController::columnaEnMiTablero(const MobileTask& task) const {
  if (!tableroPorEstado_) return std::nullopt;
  const TaskWorkflow estado = _estadoActual(task);
  auto colocada = colocacion_.find(task.id);
  std::optional<ColumnaDeEstado> columna;
  if (colocada != colocacion_.end()) columna = tableroPorEstado_->columna(colocada->second);
  if (!columna || columna->estado != estado) return tableroPorEstado_->entrada(estado);
  return columna;
}

// Goes through tasks_ alone, so tasks loaded for other people are not included, and keeps the
// order of that list.
std::vector<MobileTask> MobileWorkspaceController::tareasEnColumna(const std::string& columnaId) const {
  std::vector<MobileTask> tareas;
  for (const MobileTask& task : tasks_) {
    auto columna = columnaEnMiTablero(task);
    if (columna && columna->id == columnaId) tareas.push_back(task);
  }
  return tareas;
}

// Places one task in a column at once and also changes its state when the column belongs to
// another one. Returns true if the server accepted it or the task was already there, and false on
// failure, with the text left in actionError_.
Task<bool> MobileWorkspaceController::moverTareaAColumna(MobileTask task, std::string columnaId) {
  if (!miTablero_ || !tableroPorEstado_ || disposed_) co_return false;
  const std::optional<ColumnaDeEstado> columna = tableroPorEstado_->columna(columnaId);
  if (!columna) co_return false;
  if (auto actual = columnaEnMiTablero(task); actual && actual->id == columnaId) co_return true;
  AliveToken vivo = alive_.token();
  std::shared_ptr<MiTableroRepository> repo = miTablero_;
  // The previous state and placement are read before the lines below overwrite them; the rollback
  // depends on both.
  const TaskWorkflow estadoPrevio = _estadoActual(task);
  std::optional<std::string> previa;
  if (auto actual = colocacion_.find(task.id); actual != colocacion_.end()) previa = actual->second;

  // The shared pointer is this move's identity. A later move of the same task replaces the entry,
  // and the rollback compares pointers to tell whether it is still the latest.
  auto pendiente = std::make_shared<UbicacionPendiente>(UbicacionPendiente{columnaId, std::nullopt});
  colocacionesPendientes_[task.id] = pendiente;
  std::map<std::string, std::string> colocadas = colocacion_;
  colocadas[task.id] = columnaId;
  colocacion_ = std::move(colocadas);
  std::shared_ptr<TaskPatch> patch;
  // The same key that moveTask uses, so a later state change of the task from either method
  // replaces this patch.
  const std::string clave = "move:" + task.id;
  if (columna->estado != estadoPrevio) {
    const TaskWorkflow destino = columna->estado;
    patch = std::make_shared<TaskPatch>(
        TaskPatch{task.id, [destino](const MobileTask& t) { return t.withWorkflow(destino); }, std::nullopt});
    _ponerPatch(clave, patch);
    _replaceTask(task.id, patch->apply);
  }
  actionError_.reset();
  _notify();

  CadenasPorTarea::Turno turno = placementChains_.entrar(task.id);
  Json respuesta;
  const std::exception_ptr fallo =
      co_await CadenasPorTarea::llamarEnSuTurno(turno, vivo, [&respuesta, repo, taskId = task.id, columnaId] {
        return guardarEn(respuesta, repo->moverA(taskId, columnaId));
      });
  if (!vivo) co_return false;
  if (!fallo) {
    // The generation is set only once the server has accepted the move; until then it stays empty,
    // which marks the placement and the patch as unconfirmed.
    pendiente->generation = generation_;
    if (patch) patch->generation = generation_;
    if (const Json* columnaDelEquipo = json::find(respuesta, "columna")) {
      const Json valor = *columnaDelEquipo;
      _replaceTask(task.id, [valor](const MobileTask& t) { return t.withColumnaDelEquipo(valor); });
    }
  } else {
    auto actual = colocacionesPendientes_.find(task.id);
    if (actual != colocacionesPendientes_.end() && actual->second == pendiente) {
      colocacionesPendientes_.erase(task.id);
      std::map<std::string, std::string> vuelta = colocacion_;
      // Without an earlier placement the entry is erased, which sends the task back to its state's
      // entry column.
      if (previa) {
        vuelta[task.id] = *previa;
      } else {
        vuelta.erase(task.id);
      }
      colocacion_ = std::move(vuelta);
    }
    // No refresh follows a placement: the state goes back only while no
    // later change of the task's state took its place.
    if (patch && patches_.find(clave) != patches_.end() && patches_.find(clave)->second == patch) {
      _quitarPatchSiEs(clave, patch);
      _replaceTask(task.id, [estadoPrevio](const MobileTask& t) { return t.withWorkflow(estadoPrevio); });
    }
    actionError_ = estadoDelError(fallo) == kConflicto ? kTareaCerradaEnSuGrupo
                                                       : textoDeFalloDelServidor(fallo, "No se pudo mover la tarea.");
  }
  placementChains_.terminar(turno);
  if (vivo) _notify();
  co_return !fallo;
}

}  // namespace zavilo
