// "Mi tablero" in its classic model: the user's own columns beside the three
// workflow states, and where each task sits in them.

#include <algorithm>

#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"

namespace zavilo {
namespace {

const char* const kNoDisponible = "No disponible";

// Joins the ids to compare order and membership: columns a and b give "a|b|". Names and colours do
// not count, so a rename leaves the result equal.
std::string unidos(const std::vector<ColumnaPropia>& columnas) {
  std::string texto;
  for (const ColumnaPropia& columna : columnas) texto += columna.id + "|";
  return texto;
}

std::optional<std::size_t> indiceDe(const std::vector<ColumnaPropia>& columnas, const std::string& id) {
  for (std::size_t i = 0; i < columnas.size(); ++i) {
    if (columnas[i].id == id) return i;
  }
  return std::nullopt;
}

// The list with one field of one column put back, unless a later change
// gave that field another value since.
MobileWorkspaceController::CambioDeLista devolverCampo(std::string id, std::string ColumnaPropia::*campo,
                                                       std::string puesto, std::string anterior) {
  // Everything is captured by value, because the undo runs after the server has answered, when
  // this function has long returned.
  return [=](std::vector<ColumnaPropia> actual) -> std::optional<std::vector<ColumnaPropia>> {
    auto i = indiceDe(actual, id);
    // With renames from A to B and then to C, a refusal of the first finds C instead of B and
    // leaves it alone.
    if (i && actual[*i].*campo == puesto) actual[*i].*campo = anterior;
    return actual;
  };
}

}  // namespace

Task<std::optional<std::string>> MobileWorkspaceController::_cambiarColumnas(std::vector<ColumnaPropia> nueva,
                                                                             std::function<Task<>()> llamada,
                                                                             std::string textoPropio,
                                                                             CambioDeLista deshacer) {
  // renombrarColumna and the other callers copy miTablero_ into their call unchecked; this test
  // comes before that call is made, so a null repository is never used.
  if (!miTablero_ || disposed_) co_return kNoDisponible;
  AliveToken vivo = alive_.token();
  columnas_ = std::move(nueva);
  _notify();
  try {
    co_await llamada();
    co_return std::nullopt;
  } catch (...) {
    // Made from the exception and a parameter alone, so the caller gets its text even when the
    // controller is gone.
    const std::string texto = textoDeFalloDelServidor(std::current_exception(), textoPropio);
    if (!vivo) co_return texto;
    // Only this change is taken back: a later change of the list stays.
    if (auto vuelta = deshacer(columnas_.value_or(std::vector<ColumnaPropia>{}))) {
      columnas_ = std::move(*vuelta);
      _notify();
    } else {
      // The undo could not tell what to take back, so the server's list is read again. The text is
      // returned without waiting for that load.
      spawn(refresh(), "[resumen] ");
    }
    co_return texto;
  }
}

Task<std::optional<std::string>> MobileWorkspaceController::crearColumna(std::string nombre, std::string color) {
  if (!miTablero_ || disposed_) co_return kNoDisponible;
  std::shared_ptr<MiTableroRepository> repo = miTablero_;
  co_return co_await _crearColumnaCon(
      [repo, nombre, color] { return repo->crear(nombre, color); },
      [this](ColumnaPropia creada) {
        std::vector<ColumnaPropia> nueva;
        // A load that ended during the request may already have brought the new column. That copy
        // is left out, so the id stays unique and the created column goes last.
        for (const ColumnaPropia& columna : columnas_.value_or(std::vector<ColumnaPropia>{})) {
          if (columna.id != creada.id) nueva.push_back(columna);
        }
        nueva.push_back(std::move(creada));
        columnas_ = std::move(nueva);
      });
}

Task<std::optional<std::string>> MobileWorkspaceController::_crearColumnaCon(
    std::function<Task<ColumnaPropia>()> pedido, std::function<void(ColumnaPropia)> poner) {
  AliveToken vivo = alive_.token();
  try {
    ColumnaPropia creada = co_await pedido();
    // The server has created the column by now, so disposal still counts as success; only the
    // board is left untouched.
    if (!vivo) co_return std::nullopt;
    poner(std::move(creada));
    _notify();
    co_return std::nullopt;
  } catch (...) {
    co_return textoDeFalloDelServidor(std::current_exception(), "No se pudo crear la columna. Volvé a intentar.");
  }
}

Task<std::optional<std::string>> MobileWorkspaceController::renombrarColumna(std::string columnaId,
                                                                             std::string nombre) {
  std::vector<ColumnaPropia> nueva = columnas_.value_or(std::vector<ColumnaPropia>{});
  std::string anterior;
  if (auto i = indiceDe(nueva, columnaId)) {
    // The list gets the new name and anterior the old one, which the undo needs. An unknown id
    // leaves the list as it was, yet the call still goes out.
    anterior = std::exchange(nueva[*i].nombre, nombre);
  }
  std::shared_ptr<MiTableroRepository> repo = miTablero_;
  return _cambiarColumnas(
      std::move(nueva), [repo, columnaId, nombre] { return repo->editar(columnaId, nombre, std::nullopt); },
      "No se pudo renombrar la columna.", devolverCampo(columnaId, &ColumnaPropia::nombre, nombre, anterior));
}

// Same path as renombrarColumna, but the undo compares and restores only color, so a refused
// colour change leaves a rename made meanwhile in place.
Task<std::optional<std::string>> MobileWorkspaceController::colorDeColumna(std::string columnaId, std::string color) {
  std::vector<ColumnaPropia> nueva = columnas_.value_or(std::vector<ColumnaPropia>{});
  std::string anterior;
  if (auto i = indiceDe(nueva, columnaId)) {
    anterior = std::exchange(nueva[*i].color, color);
  }
  std::shared_ptr<MiTableroRepository> repo = miTablero_;
  return _cambiarColumnas(
      std::move(nueva), [repo, columnaId, color] { return repo->editar(columnaId, std::nullopt, color); },
      "No se pudo cambiar el color.", devolverCampo(columnaId, &ColumnaPropia::color, color, anterior));
}

Task<std::optional<std::string>> MobileWorkspaceController::borrarColumna(std::string columnaId) {
  std::vector<ColumnaPropia> nueva = columnas_.value_or(std::vector<ColumnaPropia>{});
  std::optional<std::pair<std::size_t, ColumnaPropia>> borrada;
  if (auto i = indiceDe(nueva, columnaId)) {
    // The column is copied with its position before the erase, since the undo needs both.
    borrada.emplace(*i, nueva[*i]);
    nueva.erase(nueva.begin() + static_cast<std::ptrdiff_t>(*i));
  }
  std::shared_ptr<MiTableroRepository> repo = miTablero_;
  // Tasks placed in it show under their states at once; their placements
  // stay until the next load, so a refusal brings them back with it.
  CambioDeLista deshacer = [borrada](std::vector<ColumnaPropia> actual) -> std::optional<std::vector<ColumnaPropia>> {
    // A load may have brought the column back before the refusal arrived; inserting it again would
    // show it twice.
    if (borrada && !indiceDe(actual, borrada->second.id)) {
      // With a, b, c and b removed, position 1 puts b back between the other two. If the list has
      // become empty meanwhile, the position is cut to 0, as inserting past the end is undefined.
      const std::size_t lugar = std::min(borrada->first, actual.size());
      actual.insert(actual.begin() + static_cast<std::ptrdiff_t>(lugar), borrada->second);
    }
    return actual;
  };
  return _cambiarColumnas(
      std::move(nueva), [repo, columnaId] { return repo->borrar(columnaId); }, "No se pudo eliminar la columna.",
      std::move(deshacer));
}

Task<std::optional<std::string>> MobileWorkspaceController::ordenarColumnas(std::vector<std::string> ids) {
  const std::vector<ColumnaPropia> antes = columnas_.value_or(std::vector<ColumnaPropia>{});
  std::vector<ColumnaPropia> nueva;
  // Unknown and repeated ids are skipped, and columns the caller left out follow in their old
  // order: a, b, c with the ids c, x, c becomes c, a, b.
  for (const std::string& id : ids) {
    auto i = indiceDe(antes, id);
    if (i && !indiceDe(nueva, id)) nueva.push_back(antes[*i]);
  }
  for (const ColumnaPropia& columna : antes) {
    if (!indiceDe(nueva, columna.id)) nueva.push_back(columna);
  }
  // An order that changes nothing counts as success without a call to the server.
  if (unidos(nueva) == unidos(antes)) co_return std::nullopt;
  std::vector<std::string> orden;
  for (const ColumnaPropia& columna : nueva) orden.push_back(columna.id);
  std::shared_ptr<MiTableroRepository> repo = miTablero_;
  const std::string puesto = unidos(nueva);
  // The old order comes back only over the list this change left; after any
  // later change of the list the server's order is read again.
  CambioDeLista deshacer = [antes,
                            puesto](std::vector<ColumnaPropia> actual) -> std::optional<std::vector<ColumnaPropia>> {
    // Only an added, removed or moved column makes the lists differ here, because unidos looks at
    // nothing but ids.
    if (unidos(actual) != puesto) return std::nullopt;
    std::vector<ColumnaPropia> vuelta;
    for (const ColumnaPropia& columna : antes) {
      // Taken from the current list and not from antes, so a name or colour changed meanwhile
      // survives the return to the old order.
      if (auto i = indiceDe(actual, columna.id)) vuelta.push_back(actual[*i]);
    }
    return vuelta;
  };
  co_return co_await _cambiarColumnas(
      std::move(nueva), [repo, orden] { return repo->ordenar(orden); }, "No se guardó el orden de las columnas.",
      std::move(deshacer));
}

std::optional<ColumnaPropia> MobileWorkspaceController::columnaDe(const MobileTask& task) const {
  auto ubicacion = ubicaciones_.find(task.id);
  if (ubicacion == ubicaciones_.end() || !columnas_) return std::nullopt;
  for (const ColumnaPropia& columna : *columnas_) {
    if (columna.id == ubicacion->second) return columna;
  }
  // A placement may name a column that has left the list, as after borrarColumna; the task then
  // counts as unplaced and shows under its state.
  return std::nullopt;
}

std::vector<MobileTask> MobileWorkspaceController::tareasDeColumna(const std::string& columnaId) const {
  std::vector<MobileTask> tareas;
  for (const MobileTask& task : tasks_) {
    auto columna = columnaDe(task);
    if (columna && columna->id == columnaId) tareas.push_back(task);
  }
  return tareas;
}

std::vector<MobileTask> MobileWorkspaceController::tareasDeEstado(TaskWorkflow estado) const {
  std::vector<MobileTask> tareas;
  for (const MobileTask& task : tasks_) {
    // Placed tasks are left out, so a task does not show both in its own column and under its
    // state.
    if (task.workflowState == estado && !columnaDe(task)) tareas.push_back(task);
  }
  return tareas;
}

Task<bool> MobileWorkspaceController::ubicarTarea(MobileTask task, std::optional<std::string> columnaId) {
  if (!miTablero_ || disposed_) co_return false;
  std::optional<std::string> previa;
  if (auto actual = ubicaciones_.find(task.id); actual != ubicaciones_.end()) previa = actual->second;
  // None equals none as well: taking out a task that sits in no column answers true without a
  // call.
  if (previa == columnaId) co_return true;
  AliveToken vivo = alive_.token();
  std::shared_ptr<MiTableroRepository> repo = miTablero_;
  auto pendiente = std::make_shared<UbicacionPendiente>(UbicacionPendiente{columnaId, std::nullopt});
  // Replaces an earlier pending placement of the same task, so loads lay only the newest one over
  // the server's answer.
  ubicacionesPendientes_[task.id] = pendiente;
  // Holding task by reference works because the parameter lives in the coroutine's frame until the
  // end.
  auto poner = [this, &task](const std::optional<std::string>& destino) {
    std::map<std::string, std::string> copia = ubicaciones_;
    if (destino) {
      copia[task.id] = *destino;
    } else {
      copia.erase(task.id);
    }
    ubicaciones_ = std::move(copia);
  };
  // Shown before the turn is taken, so the board follows the user even while an earlier placement
  // of the task is still waiting for the server.
  poner(columnaId);
  actionError_.reset();
  _notify();

  // Placements have a queue of their own: they do not wait for the task's other changes, nor do
  // they make isTaskBusy true.
  CadenasPorTarea::Turno turno = placementChains_.entrar(task.id);
  const std::exception_ptr fallo = co_await CadenasPorTarea::llamarEnSuTurno(
      turno, vivo, [repo, taskId = task.id, columnaId] { return repo->ubicar(taskId, columnaId); });
  // The queue is gone with its owner, so terminar must not be called; llamarEnSuTurno resolves the
  // turn itself in that case.
  if (!vivo) co_return false;
  if (!fallo) {
    // Stamped instead of removed, because a load already running may have read the board before
    // this placement. With generation_ at 7, load 7 still lays it over its data and load 8 drops
    // it.
    pendiente->generation = generation_;
  } else {
    auto actual = ubicacionesPendientes_.find(task.id);
    // Taken back only while it is still the task's latest placement: after moves to A and then B,
    // a refusal of A leaves B on the board.
    if (actual != ubicacionesPendientes_.end() && actual->second == pendiente) {
      ubicacionesPendientes_.erase(task.id);
      poner(previa);
    }
    actionError_ = textoDeFalloDelServidor(fallo, "No se pudo mover la tarea.");
  }
  // Ended only after the result is settled, because resolving the turn may let the next placement
  // run at once.
  placementChains_.terminar(turno);
  // Code resumed by terminar may have disposed the controller, hence the second look at vivo.
  if (vivo) _notify();
  co_return !fallo;
}

Task<bool> MobileWorkspaceController::moverAColumnaDeEstado(MobileTask task, TaskWorkflow estado) {
  AliveToken vivo = alive_.token();
  // The task leaves its own column first, since tareasDeEstado skips placed tasks and the new
  // state would not show.
  if (columnaDe(task)) {
    const bool fuera = co_await ubicarTarea(task, std::nullopt);
    // A refused placement stops here, before the state is touched.
    if (!fuera || !vivo) co_return false;
  }
  // task is the caller's copy from before the wait, so its state is looked up again; a task
  // already in that state needs no move.
  if (_estadoActual(task) != estado) co_return co_await moveTask(task, estado);
  co_return true;
}

}  // namespace zavilo
