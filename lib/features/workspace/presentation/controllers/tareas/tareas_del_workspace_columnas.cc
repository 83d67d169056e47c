// The columns of a group's board by state: create, rename, pass to another
// state (with its undo), reorder, delete, and moving a task to a column.
// Every change but creation is optimistic: a snapshot of the chat's board
// what the local change wrote, one notification, the request; the server's
// board replaces the local one, and a failure undoes only what the change
// wrote (a task moved or a column changed meanwhile stays as it is).

#include <algorithm>
#include <utility>

#include "core/runtime/debug_log.h"
#include "core/utils/utf16.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {
namespace {

using Columnas = ColumnasPorEstadoDelGrupo;

// Joins the ids in order, so that ordenarColumnasDeEstado can compare two orders as plain texts:
// {"a", "b"} gives "a|b" and {"b", "a"} gives "b|a". An empty list gives an empty text. The
// comparison relies on ids that do not contain "|".
std::string unidos(const std::vector<std::string>& ids) {
  std::string texto;
  for (const std::string& id : ids) texto += (texto.empty() ? "" : "|") + id;
  return texto;
}

// The board with one column taken out of its state, and its copy appended
// to `estado` when given.
TableroPorEstado sinColumna(const TableroPorEstado& tablero, const std::string& columnaId,
                            std::optional<TaskWorkflow> estado = std::nullopt) {
  // An id that is in no state leaves the columns as they were, even when `estado` is given,
  // because nothing was taken out to append.
  return tablero.con([&](ColumnasPorEstado& porEstado) {
    std::optional<ColumnaDeEstado> quitada;
    for (auto& [deEstado, columnas] : porEstado) {
      auto it = std::find_if(columnas.begin(), columnas.end(),
                             [&](const ColumnaDeEstado& c) { return c.id == columnaId; });
      if (it == columnas.end()) continue;
      // The column is copied before the erase, which destroys the element that the iterator points
      // to.
      quitada = *it;
      columnas.erase(it);
    }
    // Appending waits until the walk over the states has ended; done inside it, the moved column
    // could be met again under a state visited later. The copy carries the new state, so the
    // column's own field agrees with the list that holds it.
    if (quitada && estado) porEstado[*estado].push_back(quitada->copyWith(std::nullopt, *estado));
  });
}

}  // namespace

// A null chat means the active one. Code that runs after a request passes the chat it found by id,
// since the active chat may be another by then.
TableroPorEstado TareasDelWorkspace::tableroDelChat(const Json* chat) const {
  return Columnas::tableroDe(chat ? *chat : _ws.activeChat());
}

// A caller that already has the board passes it in; otherwise the board is read again from the
// active chat.
ColumnaDeEstado TareasDelWorkspace::columnaDeTareaEnGrupo(const Json& task,
                                                           const std::optional<TableroPorEstado>& tablero) const {
  return Columnas::columnaDeTarea(task, tablero ? *tablero : tableroDelChat());
}

std::vector<Json> TareasDelWorkspace::tareasDeColumnaPorEstado(const ColumnaDeEstado& columna) const {
  return Columnas::tareasDeColumna(_ws.activeChat(), columna.id, tableroDelChat());
}

// The tasks come from the active chat but are grouped by the board given, so the result matches
// the columns the caller is working with.
std::map<std::string, std::vector<Json>> TareasDelWorkspace::tareasPorColumnaPorEstado(
    const TableroPorEstado& tablero) const {
  return Columnas::tareasPorColumna(_ws.activeChat(), tablero);
}

// Common path of renaming, passing, reordering and deleting. `cambio` writes to the chat and
// returns how to undo what it wrote; `pedido` makes the request and is handed over uncalled. The
// result is the error text, or nullopt when there is none. Without an active chat it is also
// nullopt, and neither function is called.
Task<std::optional<std::string>> TareasDelWorkspace::_cambioDeTablero(
    std::function<CambioDeTablero(Json& chat)> cambio, std::function<Task<Json>()> pedido, std::string textoDeFallo) {
  Json* chat = _chatActivo();
  if (!chat) co_return std::nullopt;
  const std::string chatId = json::text(*chat, "id");
  // The board, the labels and the order are copied before `cambio` runs, because it overwrites
  // them in the chat. The undo later needs both forms: the board to compare with and the raw
  // values to write back.
  const TableroPorEstado antes = tableroDelChat(chat);
  Json labels = json::list(*chat, "labels");
  std::optional<Json> orden;
  // The key may be missing from the chat; nullopt records that, so the undo can tell a missing
  // order from an empty one.
  if (const Json* o = json::find(*chat, "boardColumnOrder")) orden = *o;
  // `cambio` fills in only the board undo and the task changes; the snapshot is added to its
  // result here, so the four operations need not take it themselves.
  CambioDeTablero escrito = cambio(*chat);
  escrito.antes = antes;
  escrito.labels = std::move(labels);
  escrito.orden = std::move(orden);
  _ws.notifyListeners();
  PedidoDeAccion<Json> accion;
  accion.pedir = std::move(pedido);
  // Both callbacks keep the chat's id and not the pointer: the user may switch chats or the list
  // may change while the request is under way.
  accion.alConfirmar = [this, chatId](Json respuesta) { _aplicarRespuestaDeTablero(chatId, respuesta); };
  accion.deshacer = [this, chatId, escrito = std::move(escrito)] { _deshacerCambioDeTablero(chatId, escrito); };
  accion.siFalla("[tablero] ", textoDeFallo, textoDeFallo);
  co_return co_await _ws._acciones.confirmar(std::move(accion));
}

// Works on the board as it is now, not on the snapshot. `deshacerTablero` takes the current board
// and returns the one without this change, or nullopt when there is nothing to put back. The tasks
// are undone in either case, through the record of what was written to them.
void TareasDelWorkspace::_deshacerCambioDeTablero(const std::string& chatId, const CambioDeTablero& cambio) {
  Json* chat = _ws._chatPorId(chatId);
  if (!chat) return;
  if (cambio.deshacerTablero) {
    if (std::optional<TableroPorEstado> vuelto = cambio.deshacerTablero(tableroDelChat(chat))) {
      // If undoing leads exactly to the earlier board, the original labels and order are written
      // back as they were. Otherwise something else changed meanwhile, and writing the snapshot
      // would lose it, so the computed board is applied instead.
      if (*vuelto == cambio.antes) {
        (*chat)["labels"] = cambio.labels;
        CambioDeClaves::ponerValor(*chat, "boardColumnOrder", cambio.orden);
      } else {
        aplicarTableroAlChat(*chat, *vuelto, false);
      }
    }
  }
  Columnas::deshacerTareas(*chat, cambio.tareas);
}

// Takes the board either wrapped, as {"tablero": {"estados": [...]}}, or directly, as {"estados":
// [...]}. An answer without an `estados` array, one that cannot be read as a board, or a chat that
// is gone leaves the local board untouched.
void TareasDelWorkspace::_aplicarRespuestaDeTablero(const std::string& chatId, const Json& respuesta) {
  const Json* tablero = json::find(respuesta, "tablero");
  const Json& board = tablero && tablero->is_object() ? *tablero : respuesta;
  const Json* estados = json::find(board, "estados");
  Json* chat = _ws._chatPorId(chatId);
  if (!chat || !estados || !estados->is_array()) return;
  if (std::optional<TableroPorEstado> leido = TableroPorEstado::fromJson(*estados)) aplicarTableroAlChat(*chat, *leido);
}

// Returns a pair of error and new column id. A rejected name or a failed request fills the first.
// Unlike the other changes, a connected creation shows nothing until the server answers, since the
// id comes from there.
Task<std::pair<std::optional<std::string>, std::optional<std::string>>> TareasDelWorkspace::crearColumnaPorEstado(
    std::string nombre, TaskWorkflow estado) {
  const TableroPorEstado tablero = tableroDelChat();
  if (std::optional<std::string> rechazo = Columnas::rechazoDeNombre(tablero, nombre))
    co_return std::pair{rechazo, std::optional<std::string>()};
  Json* chat = _chatActivo();
  if (!chat) co_return std::pair{std::optional<std::string>("Esa columna ya no está"), std::optional<std::string>()};
  const std::string chatId = json::text(*chat, "id");
  const std::string limpio(trim(nombre));
  // Without a connection the column is made locally: its id is "col_" followed by the current
  // microseconds, and it goes last in its state.
  if (!_ws.conectado()) {
    ColumnaDeEstado nueva;
    nueva.id = "col_" + std::to_string(_microsegundos());
    nueva.nombre = limpio;
    nueva.estado = estado;
    aplicarTableroAlChat(*chat, tablero.con([&](ColumnasPorEstado& p) { p[estado].push_back(nueva); }));
    co_return std::pair{std::optional<std::string>(), std::optional<std::string>(nueva.id)};
  }
  // Taken before the wait: once the request returns, the controller may no longer exist, and `_ws`
  // can be used only if the token still holds. The shared pointer keeps the repository alive for
  // the same stretch.
  AliveToken vivo = _ws._alive.token();
  std::shared_ptr<WorkspaceRepository> repo = _ws.repository;
  std::exception_ptr fallo;
  Json respuesta;
  try {
    respuesta = co_await repo->crearColumnaDeTablero(chatId, limpio, estado);
  } catch (...) {
    fallo = std::current_exception();
  }
  if (fallo)
    co_return std::pair{std::optional<std::string>(redactarFallo(fallo, "No se pudo crear la columna", Redaccion::conReintento)),
                        std::optional<std::string>()};
  // The answer is applied only while the controller lives, but the new id is returned in both
  // cases, because it is read from the local answer.
  if (vivo) _aplicarRespuestaDeTablero(chatId, respuesta);
  const Json& columna = json::map(respuesta, "columna");
  co_return std::pair{std::optional<std::string>(), json::optionalText(columna, "id")};
}

// The checks run from the cheapest to the most specific, and each one returns its own text before
// anything is written. A base column cannot be renamed. The name check receives the column's id as
// well, so that it can tell the column being renamed from the others.
Task<std::optional<std::string>> TareasDelWorkspace::renombrarColumnaPorEstado(std::string columnaId,
                                                                                std::string nombre) {
  const TableroPorEstado tablero = tableroDelChat();
  if (trim(nombre).empty()) co_return "Poné un nombre";
  const std::optional<ColumnaDeEstado> columna = tablero.columna(columnaId);
  if (!columna) co_return "Esa columna ya no está";
  if (columna->base) co_return "La columna de base de un estado no se renombra";
  if (std::optional<std::string> rechazo = Columnas::rechazoDeNombre(tablero, nombre, columnaId)) co_return rechazo;
  const std::string limpio(trim(nombre));
  std::shared_ptr<WorkspaceRepository> repo = _ws.repository;
  co_return co_await _cambioDeTablero(
      [this, tablero, columnaId, limpio, anterior = columna->nombre](Json& chat) {
        aplicarTableroAlChat(chat,
                              tablero.con([&](ColumnasPorEstado& porEstado) {
                                for (auto& [estado, columnas] : porEstado) {
                                  for (ColumnaDeEstado& c : columnas) {
                                    if (c.id == columnaId) c.nombre = limpio;
                                  }
                                }
                              }),
                              false);
        CambioDeTablero escrito;
        // The undo knows both the old and the new name, which lets it recognise whether the column
        // still bears the name written here.
        escrito.deshacerTablero = [columnaId, anterior, limpio](const TableroPorEstado& ahora) {
          return Columnas::sinRenombre(ahora, columnaId, anterior, limpio);
        };
        return escrito;
      },
      [repo, columnaId, limpio] { return repo->cambiarColumnaDeTablero(columnaId, limpio); },
      "No se pudo renombrar la columna");
}

// Returns a PasoDeColumna that doubles as the receipt for deshacerPasoDeColumna: it keeps the
// state the column came from and the order of that state before the move. Both are filled in
// before the checks, so they are present even when `error` is set.
Task<PasoDeColumna> TareasDelWorkspace::pasarColumnaAEstado(std::string columnaId, TaskWorkflow estado) {
  const TableroPorEstado tablero = tableroDelChat();
  const std::optional<ColumnaDeEstado> columna = tablero.columna(columnaId);
  PasoDeColumna paso{columnaId, columna ? columna->estado : estado, {}, std::nullopt};
  paso.ordenAnterior = Columnas::idsDe(tablero, paso.estadoAnterior);
  if (!columna) {
    paso.error = "Esa columna ya no está";
  } else if (columna->base) {
    paso.error = "La columna de base de un estado no se pasa a otro";
  }
  // Passing a column to the state it already has is no error: it returns without a change or a
  // request.
  if (paso.error || columna->estado == estado) co_return paso;
  // The open tasks are listed against the old board, before the column changes state, because they
  // have to follow it to the new one.
  const std::vector<std::string> ids = Columnas::abiertasEnColumna(_ws.activeChat(), columnaId, tablero);
  std::shared_ptr<WorkspaceRepository> repo = _ws.repository;
  paso.error = co_await _cambioDeTablero(
      [this, tablero, columnaId, estado, ids, antes = *columna, ordenAnterior = paso.ordenAnterior](Json& chat) {
        aplicarTableroAlChat(chat, sinColumna(tablero, columnaId, estado), false);
        CambioDeTablero escrito;
        // Each listed task gets the new state and keeps this column. The earlier values go into
        // `escrito.tareas`, from which the undo restores them.
        Columnas::ponerTareas(chat, ids, estado, columnaId, &escrito.tareas);
        escrito.deshacerTablero = [antes, estado, ordenAnterior](const TableroPorEstado& ahora) {
          return Columnas::sinPaso(ahora, antes, estado, ordenAnterior);
        };
        return escrito;
      },
      [repo, columnaId, estado] { return repo->cambiarColumnaDeTablero(columnaId, std::nullopt, estado); },
      "No se pudo pasar la columna a " + std::string(nombre(estado)));
  co_return paso;
}

// Two requests in a row, because passing a column back puts it last. With [a, b, c], passing b
// away and back gives [a, c, b], and the saved order then restores [a, b, c]. If the first step
// fails the order is not sent.
Task<std::optional<std::string>> TareasDelWorkspace::deshacerPasoDeColumna(PasoDeColumna paso) {
  PasoDeColumna vuelta = co_await pasarColumnaAEstado(paso.columnaId, paso.estadoAnterior);
  if (vuelta.error) co_return vuelta.error;
  co_return co_await ordenarColumnasDeEstado(paso.estadoAnterior, paso.ordenAnterior);
}

Task<std::optional<std::string>> TareasDelWorkspace::ordenarColumnasDeEstado(TaskWorkflow estado,
                                                                              std::vector<std::string> ids) {
  const TableroPorEstado tablero = tableroDelChat();
  const std::vector<std::string> orden = Columnas::nuevoOrden(tablero, estado, ids);
  // An order equal to the present one ends here as a success, with no notification and no request.
  if (unidos(orden) == unidos(Columnas::idsDe(tablero, estado))) co_return std::nullopt;
  const std::string chatId = json::text(_ws.activeChat(), "id");
  std::shared_ptr<WorkspaceRepository> repo = _ws.repository;
  co_return co_await _cambioDeTablero(
      [this, tablero, estado, orden](Json& chat) {
        aplicarTableroAlChat(chat,
                              tablero.con([&](ColumnasPorEstado& porEstado) {
                                std::vector<ColumnaDeEstado> nuevas;
                                // Each id in `orden` must be a column of `tablero`, since the
                                // lookup is dereferenced directly. The columns are taken from the
                                // board read at the start, not from the list being replaced.
                                for (const std::string& id : orden) nuevas.push_back(*tablero.columna(id));
                                porEstado[estado] = std::move(nuevas);
                              }),
                              false);
        CambioDeTablero escrito;
        escrito.deshacerTablero = [estado, anterior = Columnas::idsDe(tablero, estado),
                                   orden](const TableroPorEstado& ahora) {
          return Columnas::sinOrden(ahora, estado, anterior, orden);
        };
        return escrito;
      },
      [repo, chatId, estado, orden] { return repo->ordenarColumnasDeTablero(chatId, estado, orden); },
      "No se guardó el orden de las columnas");
}

// Moves a column by `paso` places within its state, negative towards the front. An unknown column
// or a step past either end does nothing and returns no error.
Task<std::optional<std::string>> TareasDelWorkspace::moverColumnaEnSuEstado(std::string columnaId, int paso) {
  const TableroPorEstado tablero = tableroDelChat();
  const std::optional<ColumnaDeEstado> columna = tablero.columna(columnaId);
  if (!columna) co_return std::nullopt;
  std::vector<std::string> ids = Columnas::idsDe(tablero, columna->estado);
  const auto indice = std::find(ids.begin(), ids.end(), columnaId) - ids.begin();
  // With [a, b, c], moving a by 1 gives destination 1: erasing leaves [b, c] and inserting at 1
  // gives [b, a, c]. With 2, the insertion falls at the end of the shortened list and gives [b, c,
  // a]. The range check uses the size before the erase, so both are valid.
  const auto destino = indice + paso;
  if (destino < 0 || destino >= static_cast<std::ptrdiff_t>(ids.size())) co_return std::nullopt;
  ids.erase(ids.begin() + indice);
  ids.insert(ids.begin() + destino, columnaId);
  co_return co_await ordenarColumnasDeEstado(columna->estado, std::move(ids));
}

Task<std::optional<std::string>> TareasDelWorkspace::borrarColumnaPorEstado(std::string columnaId,
                                                                             std::optional<std::string> destino) {
  const TableroPorEstado tablero = tableroDelChat();
  const std::optional<ColumnaDeEstado> columna = tablero.columna(columnaId);
  if (!columna) co_return std::nullopt;
  if (columna->base) co_return "La columna de base de un estado no se borra";
  if (destino == columnaId) co_return "Elegí otra columna para sus tareas";
  std::optional<ColumnaDeEstado> llegada = destino ? tablero.columna(*destino) : std::nullopt;
  // With no destination, or one no longer on the board, the tasks go to the first other column of
  // the same state.
  if (!llegada) {
    for (const ColumnaDeEstado& otra : tablero.de(columna->estado)) {
      if (otra.id != columnaId) {
        llegada = otra;
        break;
      }
    }
  }
  const std::vector<std::string> ids = Columnas::abiertasEnColumna(_ws.activeChat(), columnaId, tablero);
  // The server is told a column only when the caller chose one, and then it is the one actually
  // used here, which may be the fallback. Otherwise it gets none.
  const std::optional<std::string> alServidor = destino ? std::optional<std::string>(llegada->id) : std::nullopt;
  std::shared_ptr<WorkspaceRepository> repo = _ws.repository;
  co_return co_await _cambioDeTablero(
      [this, tablero, columnaId, ids, llegada, borrada = *columna](Json& chat) {
        aplicarTableroAlChat(chat, sinColumna(tablero, columnaId), false);
        CambioDeTablero escrito;
        Columnas::ponerTareas(chat, ids, llegada->estado,
                              llegada->base ? std::nullopt : std::optional<std::string>(llegada->id), &escrito.tareas);
        escrito.deshacerTablero = [borrada, ordenAnterior = Columnas::idsDe(tablero, borrada.estado)](
                                      const TableroPorEstado& ahora) {
          return Columnas::sinBorrado(ahora, borrada, ordenAnterior);
        };
        return escrito;
      },
      [repo, columnaId, alServidor] { return repo->borrarColumnaDeTablero(columnaId, alServidor); },
      "No se pudo borrar la columna");
}

// Moves a task and, if `orderedIds` is given, ranks the tasks in that order. The local write comes
// first; false means that there was no such chat or task, or that the server refused the move.
Task<bool> TareasDelWorkspace::moverTareaAColumnaPorEstado(std::string taskId, ColumnaDeEstado destino,
                                                            std::optional<std::vector<std::string>> orderedIds) {
  Json* chat = _chatActivo();
  if (!chat) co_return false;
  const std::string chatId = json::text(*chat, "id");
  const Json* task = nullptr;
  for (const Json& presente : json::list(*chat, "milestones")) {
    if (json::optionalText(presente, "id") == taskId) task = &presente;
  }
  if (!task) co_return false;
  // Must be worked out before the write below, after which the task would already be in `destino`.
  // When the column is unchanged no move is requested and only the ranks are sent.
  const bool cambiaDeColumna = Columnas::columnaDeTarea(*task, tableroDelChat(chat)).id != destino.id;
  std::map<std::string, CambioDeClaves> escrito;
  Columnas::ponerTareas(*chat, {taskId}, destino.estado,
                        destino.base ? std::nullopt : std::optional<std::string>(destino.id), &escrito);
  // The ranks are recorded in the same `escrito`, so a refused move undoes them together with the
  // state and the column.
  if (orderedIds) Columnas::ponerPosiciones(*chat, *orderedIds, &escrito);
  // The selected task is a separate copy from the one in the list, so it has to be refreshed after
  // the write and again after an undo.
  const auto refrescar = [this](const Json& delChat, const std::string& id) {
    for (const Json& puesta : json::list(delChat, "milestones")) {
      if (json::optionalText(puesta, "id") == id) _refrescarSeleccionada(puesta);
    }
  };
  refrescar(*chat, taskId);
  _ws.notifyListeners();
  if (!_ws.conectado()) co_return true;

  AliveToken vivo = _ws._alive.token();
  std::shared_ptr<WorkspaceRepository> repo = _ws.repository;
  if (cambiaDeColumna) {
    std::optional<int> posicion;
    // The rank to send is the task's index in the list: in [x, t, y], t gets 1. If the task is not
    // listed, no position is sent.
    if (orderedIds) {
      auto it = std::find(orderedIds->begin(), orderedIds->end(), taskId);
      if (it != orderedIds->end()) posicion = static_cast<int>(it - orderedIds->begin());
    }
    try {
      co_await repo->moverTareaAColumna(taskId, destino.id, posicion);
    } catch (...) {
      debugLog("[tablero] ", "no se pudo mover " + taskId + " a " + destino.id + ": " +
                                 textoDelError(std::current_exception()));
      if (!vivo) co_return false;
      // The chat is looked up again by id: the pointer from before the wait may no longer be
      // valid, and the active chat may have changed.
      if (Json* delChat = _ws._chatPorId(chatId)) {
        Columnas::deshacerTareas(*delChat, escrito);
        refrescar(*delChat, taskId);
      }
      _ws.notifyListeners();
      co_return false;
    }
  }
  if (orderedIds) {
    // Ranks are best effort: the first refusal ends them and the move stands.
    try {
      for (std::size_t i = 0; i < orderedIds->size(); ++i) {
        // The moved task already sent its rank with the move; a second patch would repeat it.
        if (cambiaDeColumna && (*orderedIds)[i] == taskId) continue;
        co_await repo->patchMilestone((*orderedIds)[i], Json{{"position", static_cast<std::int64_t>(i)}});
      }
    } catch (...) {
    }
  }
  co_return true;
}

}  // namespace zavilo
