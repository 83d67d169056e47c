/*
 * Places a group's tasks in the columns of its state board, and turns board changes into edits of
 * the chat's JSON map and back. A board is built from the chat's label keys, and each task read
 * then sorts tasks by their state first and their label second. Task writes work on a copy of the
 * task list that is stored back at the end, noting the written keys per task id when the caller
 * passes a map, which deshacerTareas takes to go back. Undoing a column change leaves the chat
 * alone and yields a new board, or none when that change no longer stands.
 */
#include "features/workspace/presentation/controllers/tareas/columnas_por_estado.h"

#include <algorithm>
#include <tuple>

#include "core/utils/utf16.h"
#include "features/workspace/presentation/controllers/tareas/reglas_de_tareas.h"

namespace zavilo {
namespace {

constexpr std::int64_t kSinPosicion = 1073741824;  // 2^30: after every ranked task

bool abierta(const Json& task) { return !json::flag(task, "closed"); }

// A task's place in its column: critical first, then by rank, then by its
// place in the chat's list.
struct Puesta {
  // False sorts before true, so the negated flag is what puts critical tasks first.
  bool noCritica;
  std::int64_t posicion;
  std::size_t indice;
  // Points into the chat's task list, which must stay alive and unchanged until enOrden has copied
  // the tasks out.
  const Json* task;
};

// A critical task without a position at index 9 gives (false, 1073741824, 9) and still sorts
// before an active one with position 0 at index 4, (true, 0, 4), since rank only counts among
// tasks of equal urgency.
Puesta puestaDe(const Json& task, std::size_t indice) {
  const Json* posicion = json::find(task, "position");
  const std::optional<std::int64_t> rango = posicion ? json::asInteger(*posicion) : std::nullopt;
  return {json::text(task, "status") != "critical", rango.value_or(kSinPosicion), indice, &task};
}

std::vector<Json> enOrden(std::vector<Puesta> puestas) {
  // The index makes every key of a list distinct, so tasks of equal rank keep their list order
  // although std::sort is not stable.
  std::sort(puestas.begin(), puestas.end(), [](const Puesta& a, const Puesta& b) {
    return std::tie(a.noCritica, a.posicion, a.indice) < std::tie(b.noCritica, b.posicion, b.indice);
  });
  std::vector<Json> ordenadas;
  ordenadas.reserve(puestas.size());
  for (const Puesta& puesta : puestas) ordenadas.push_back(*puesta.task);
  return ordenadas;
}

}  // namespace

TableroPorEstado ColumnasPorEstadoDelGrupo::tableroDe(const Json& chat) {
  Json labels = Json::array();
  for (const Json& label : json::list(chat, "labels")) {
    if (label.is_object()) labels.push_back(label);
  }
  // Stays null when the chat has no order list, which deGrupo receives as something other than an
  // empty array.
  Json orden;
  if (const Json* lista = json::find(chat, "boardColumnOrder"); lista && lista->is_array()) {
    orden = Json::array();
    for (const Json& clave : *lista) {
      if (std::optional<std::string> texto = json::asText(clave)) orden.push_back(*texto);
    }
  }
  return TableroPorEstado::deGrupo(labels, orden).value_or(TableroPorEstado());
}

// The label is checked on every read, not repaired: a pending task whose "labelId" names a column
// of the active state shows in the pending base column, and its "labelId" stays as written.
ColumnaDeEstado ColumnasPorEstadoDelGrupo::columnaDeTarea(const Json& task, const TableroPorEstado& tablero) {
  const TaskWorkflow estado = reglas_de_tareas::workflowOf(task);
  const std::optional<std::string> labelId = json::optionalText(task, "labelId");
  if (std::optional<ColumnaDeEstado> columna = labelId ? tablero.columna(*labelId) : std::nullopt;
      columna && !columna->base && columna->estado == estado)
    return *columna;
  return tablero.base(estado);
}

std::vector<Json> ColumnasPorEstadoDelGrupo::tareasDeColumna(const Json& chat, const std::string& columnaId,
                                                             const TableroPorEstado& tablero) {
  std::vector<Puesta> puestas;
  const Json& tasks = json::list(chat, "milestones");
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    if (abierta(tasks[i]) && columnaDeTarea(tasks[i], tablero).id == columnaId) puestas.push_back(puestaDe(tasks[i], i));
  }
  return enOrden(std::move(puestas));
}

std::map<std::string, std::vector<Json>> ColumnasPorEstadoDelGrupo::tareasPorColumna(const Json& chat,
                                                                                    const TableroPorEstado& tablero) {
  std::map<std::string, std::vector<Puesta>> porColumna;
  // Indexing creates an empty entry for each column first, so columns without open tasks are in
  // the result too.
  for (const ColumnaDeEstado& columna : tablero.todas()) porColumna[columna.id];
  const Json& tasks = json::list(chat, "milestones");
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    if (abierta(tasks[i])) porColumna[columnaDeTarea(tasks[i], tablero).id].push_back(puestaDe(tasks[i], i));
  }
  std::map<std::string, std::vector<Json>> tareas;
  for (auto& [columnaId, puestas] : porColumna) tareas.emplace(columnaId, enOrden(std::move(puestas)));
  return tareas;
}

// The ids come in list order, not in board order, and tasks without a text id are left out because
// ponerTareas finds tasks by id.
std::vector<std::string> ColumnasPorEstadoDelGrupo::abiertasEnColumna(const Json& chat, const std::string& columnaId,
                                                                      const TableroPorEstado& tablero) {
  std::vector<std::string> ids;
  for (const Json& task : json::list(chat, "milestones")) {
    if (!abierta(task) || columnaDeTarea(task, tablero).id != columnaId) continue;
    if (std::optional<std::string> id = json::optionalText(task, "id")) ids.push_back(*id);
  }
  return ids;
}

void ColumnasPorEstadoDelGrupo::ponerTareas(Json& chat, const std::vector<std::string>& ids, TaskWorkflow estado,
                                            const std::optional<std::string>& columnaId,
                                            std::map<std::string, CambioDeClaves>* cambio) {
  // With nothing to move the chat is not written at all, not even with an equal list.
  if (ids.empty()) return;
  Json tasks = json::list(chat, "milestones");
  for (Json& task : tasks) {
    const std::optional<std::string> id = json::optionalText(task, "id");
    if (!id || std::find(ids.begin(), ids.end(), *id) == ids.end()) continue;
    Json patch{{"labelId", columnaId ? Json(*columnaId) : Json()}};
    // The state goes into the patch only when it differs, because conCamposDeTablero derives
    // "status" anew from it. A critical active task moved to pending stays "critical"; moved to
    // completed it becomes "completed".
    if (reglas_de_tareas::workflowOf(task) != estado) patch["workflowState"] = std::string(wireCode(estado));
    // Holds the target values only. The keys are then written one by one into another copy, so
    // that each write passes through the change record.
    const Json puesta = reglas_de_tareas::conCamposDeTablero(task, patch);
    Json copia = task;
    // Takes the writes when the caller wants no record, so both cases run the same code.
    CambioDeClaves propio;
    // Indexing makes an entry for each matched task, even if none of its keys turns out to change.
    CambioDeClaves& escrito = cambio ? (*cambio)[*id] : propio;
    // These are the only keys that a patch of "labelId" and "workflowState" can alter. One that
    // stays equal is not recorded, so the undo has no claim on it.
    for (const char* clave : {"labelId", "workflowState", "status"}) {
      const std::optional<Json> valor = CambioDeClaves::valorDe(puesta, clave);
      const std::optional<Json> antes = CambioDeClaves::valorDe(copia, clave);
      if (valor.has_value() != antes.has_value() || (valor && !json::deepEqual(*valor, *antes)))
        escrito.poner(copia, clave, valor);
    }
    task = std::move(copia);
  }
  chat["milestones"] = std::move(tasks);
}

// The rank is the index in `orden`, and an id without a task leaves a gap: {"a", "x", "b"} with no
// task "x" gives "a" 0 and "b" 2. Tasks not named keep their position, and only the first task
// with a given id is changed.
void ColumnasPorEstadoDelGrupo::ponerPosiciones(Json& chat, const std::vector<std::string>& orden,
                                                std::map<std::string, CambioDeClaves>* cambio) {
  Json tasks = json::list(chat, "milestones");
  for (std::size_t p = 0; p < orden.size(); ++p) {
    for (Json& task : tasks) {
      if (json::optionalText(task, "id") != orden[p]) continue;
      Json copia = task;
      CambioDeClaves propio;
      (cambio ? (*cambio)[orden[p]] : propio).poner(copia, "position", Json(static_cast<std::int64_t>(p)));
      task = std::move(copia);
      break;
    }
  }
  chat["milestones"] = std::move(tasks);
}

void ColumnasPorEstadoDelGrupo::deshacerTareas(Json& chat, const std::map<std::string, CambioDeClaves>& cambio) {
  if (cambio.empty()) return;
  Json tasks = json::list(chat, "milestones");
  for (Json& task : tasks) {
    const std::optional<std::string> id = json::optionalText(task, "id");
    auto it = id ? cambio.find(*id) : cambio.end();
    if (it == cambio.end()) continue;
    Json copia = task;
    // The undo runs on a copy, and the task is replaced only when deshacer returns true.
    if (it->second.deshacer(copia)) task = std::move(copia);
  }
  chat["milestones"] = std::move(tasks);
}

namespace {

// The column put back into `estado` where it stood in `ordenAnterior`: right
// after the nearest column before it that is still there.
TableroPorEstado conColumnaDeVuelta(const TableroPorEstado& ahora, ColumnaDeEstado columna, TaskWorkflow estado,
                                    const std::vector<std::string>& ordenAnterior) {
  // The column is first taken out of every state, because after a pass it still stands in the
  // state it went to and would otherwise appear twice. After a delete there is nothing to take
  // out.
  return ahora.con([&](ColumnasPorEstado& porEstado) {
    for (auto& [e, columnas] : porEstado)
      std::erase_if(columnas, [&](const ColumnaDeEstado& c) { return c.id == columna.id; });
    std::vector<ColumnaDeEstado>& destino = porEstado[estado];
    // Stays 0, the front, when no earlier neighbour is left or the old order does not name the
    // column.
    std::size_t en = 0;
    const auto suya = std::find(ordenAnterior.begin(), ordenAnterior.end(), columna.id);
    // Each neighbour found overwrites `en`, so the last one before the column wins. With the old
    // order {a, b, c, d}, column d and a present {c, a, e}, a sets 2, b is gone, c sets 1, and the
    // result is {c, d, a, e}.
    for (auto previa = ordenAnterior.begin(); previa != suya && suya != ordenAnterior.end(); ++previa) {
      auto it = std::find_if(destino.begin(), destino.end(), [&](const ColumnaDeEstado& c) { return c.id == *previa; });
      if (it != destino.end()) en = static_cast<std::size_t>(it - destino.begin()) + 1;
    }
    columna.estado = estado;
    // The move comes last because the searches above still read columna.id.
    destino.insert(destino.begin() + static_cast<std::ptrdiff_t>(std::min(en, destino.size())), std::move(columna));
  });
}

}  // namespace

std::optional<TableroPorEstado> ColumnasPorEstadoDelGrupo::sinRenombre(const TableroPorEstado& ahora,
                                                                       const std::string& columnaId,
                                                                       const std::string& anterior,
                                                                       const std::string& puesto) {
  const std::optional<ColumnaDeEstado> columna = ahora.columna(columnaId);
  // A column renamed once more since then no longer has the name `puesto`, and keeps its later
  // one.
  if (!columna || columna->nombre != puesto) return std::nullopt;
  return ahora.con([&](ColumnasPorEstado& porEstado) {
    for (auto& [estado, columnas] : porEstado)
      for (ColumnaDeEstado& c : columnas)
        if (c.id == columnaId) c.nombre = anterior;
  });
}

std::optional<TableroPorEstado> ColumnasPorEstadoDelGrupo::sinOrden(const TableroPorEstado& ahora, TaskWorkflow estado,
                                                                    const std::vector<std::string>& anterior,
                                                                    const std::vector<std::string>& puesto) {
  // The whole list must match, so a column added to or removed from the state since also stops the
  // undo.
  if (idsDe(ahora, estado) != puesto) return std::nullopt;
  // nuevoOrden returns only ids the state has now, which is what lets the loop below dereference
  // ahora.columna(id) unchecked.
  const std::vector<std::string> orden = nuevoOrden(ahora, estado, anterior);
  return ahora.con([&](ColumnasPorEstado& porEstado) {
    std::vector<ColumnaDeEstado> nuevas;
    for (const std::string& id : orden) nuevas.push_back(*ahora.columna(id));
    porEstado[estado] = std::move(nuevas);
  });
}

std::optional<TableroPorEstado> ColumnasPorEstadoDelGrupo::sinPaso(const TableroPorEstado& ahora,
                                                                   const ColumnaDeEstado& columna, TaskWorkflow puesto,
                                                                   const std::vector<std::string>& ordenAnterior) {
  const std::optional<ColumnaDeEstado> presente = ahora.columna(columna.id);
  if (!presente || presente->estado != puesto) return std::nullopt;
  // Puts back the column as it is now, so a rename made after the pass survives; `columna`
  // supplies just the id and the old state.
  return conColumnaDeVuelta(ahora, *presente, columna.estado, ordenAnterior);
}

std::optional<TableroPorEstado> ColumnasPorEstadoDelGrupo::sinBorrado(const TableroPorEstado& ahora,
                                                                      const ColumnaDeEstado& columna,
                                                                      const std::vector<std::string>& ordenAnterior) {
  // An id that is on the board again means the delete no longer stands, and inserting the column
  // would replace the present one.
  if (ahora.columna(columna.id)) return std::nullopt;
  return conColumnaDeVuelta(ahora, columna, columna.estado, ordenAnterior);
}

std::optional<std::string> ColumnasPorEstadoDelGrupo::rechazoDeNombre(const TableroPorEstado& tablero,
                                                                      std::string_view nombre,
                                                                      const std::optional<std::string>& salvoId) {
  if (trim(nombre).empty()) return "Poné un nombre";
  for (const ColumnaDeEstado& columna : tablero.todas()) {
    // `salvoId` lets a column being renamed keep its own name. Without it the comparison is true
    // for each id, so every column counts.
    if (columna.id != salvoId && mismoNombre(columna.nombre, nombre)) return "Ya hay una columna con ese nombre";
  }
  return std::nullopt;
}

std::vector<std::string> ColumnasPorEstadoDelGrupo::idsDe(const TableroPorEstado& tablero, TaskWorkflow estado) {
  std::vector<std::string> ids;
  for (const ColumnaDeEstado& columna : tablero.de(estado)) ids.push_back(columna.id);
  return ids;
}

// Unknown ids and repeats are dropped and unnamed columns are appended, so a stale list cannot
// lose a column: present {a, b, c} with ids {c, x, c} gives {c, a, b}.
std::vector<std::string> ColumnasPorEstadoDelGrupo::nuevoOrden(const TableroPorEstado& tablero, TaskWorkflow estado,
                                                               const std::vector<std::string>& ids) {
  const std::vector<std::string> presentes = idsDe(tablero, estado);
  std::vector<std::string> orden;
  for (const std::string& id : ids) {
    const bool delEstado = std::find(presentes.begin(), presentes.end(), id) != presentes.end();
    if (delEstado && std::find(orden.begin(), orden.end(), id) == orden.end()) orden.push_back(id);
  }
  for (const std::string& id : presentes) {
    if (std::find(orden.begin(), orden.end(), id) == orden.end()) orden.push_back(id);
  }
  return orden;
}

}  // namespace zavilo
