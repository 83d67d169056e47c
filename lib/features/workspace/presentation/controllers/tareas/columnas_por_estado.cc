#include "features/workspace/presentation/controllers/tareas/columnas_por_estado.h"

#include <algorithm>
#include <tuple>

#include "core/utils/utf16.h"
#include "features/workspace/presentation/controllers/tareas/reglas_de_tareas.h"

namespace zavilo {
namespace {

constexpr std::int64_t kSinPosicion = 1073741824;  // 2^30: after every ranked task

bool abierta(const Json& task) { return !json::flag(task, "closed"); }

}  // namespace

TableroPorEstado ColumnasPorEstadoDelGrupo::tableroDe(const Json& chat) {
  Json labels = Json::array();
  for (const Json& label : json::list(chat, "labels")) {
    if (label.is_object()) labels.push_back(label);
  }
  Json orden;
  if (const Json* lista = json::find(chat, "boardColumnOrder"); lista && lista->is_array()) {
    orden = Json::array();
    for (const Json& clave : *lista) {
      if (std::optional<std::string> texto = json::asText(clave)) orden.push_back(*texto);
    }
  }
  return TableroPorEstado::deGrupo(labels, orden).value_or(TableroPorEstado());
}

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
  struct Puesta {
    bool noCritica;
    std::int64_t posicion;
    std::size_t indice;
    const Json* task;
  };
  std::vector<Puesta> puestas;
  const Json& tasks = json::list(chat, "milestones");
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    const Json& task = tasks[i];
    if (!abierta(task) || columnaDeTarea(task, tablero).id != columnaId) continue;
    const Json* posicion = json::find(task, "position");
    const std::optional<std::int64_t> rango = posicion ? json::asInteger(*posicion) : std::nullopt;
    puestas.push_back({json::text(task, "status") != "critical", rango.value_or(kSinPosicion), i, &task});
  }
  std::sort(puestas.begin(), puestas.end(), [](const Puesta& a, const Puesta& b) {
    return std::tie(a.noCritica, a.posicion, a.indice) < std::tie(b.noCritica, b.posicion, b.indice);
  });
  std::vector<Json> ordenadas;
  for (const Puesta& puesta : puestas) ordenadas.push_back(*puesta.task);
  return ordenadas;
}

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
                                            const std::optional<std::string>& columnaId) {
  if (ids.empty()) return;
  Json tasks = json::list(chat, "milestones");
  for (Json& task : tasks) {
    const std::optional<std::string> id = json::optionalText(task, "id");
    if (!id || std::find(ids.begin(), ids.end(), *id) == ids.end()) continue;
    Json patch{{"labelId", columnaId ? Json(*columnaId) : Json()}};
    if (reglas_de_tareas::workflowOf(task) != estado) patch["workflowState"] = std::string(wireCode(estado));
    task = reglas_de_tareas::conCamposDeTablero(task, patch);
  }
  chat["milestones"] = std::move(tasks);
}

void ColumnasPorEstadoDelGrupo::ponerPosiciones(Json& chat, const std::vector<std::string>& orden) {
  Json tasks = json::list(chat, "milestones");
  for (std::size_t p = 0; p < orden.size(); ++p) {
    for (Json& task : tasks) {
      if (json::optionalText(task, "id") != orden[p]) continue;
      Json copia = task;
      copia["position"] = static_cast<std::int64_t>(p);
      task = std::move(copia);
      break;
    }
  }
  chat["milestones"] = std::move(tasks);
}

ColumnasPorEstadoDelGrupo::Foto ColumnasPorEstadoDelGrupo::fotoDe(const Json& chat) {
  Foto foto{json::list(chat, "labels"), std::nullopt, json::list(chat, "milestones")};
  if (const Json* orden = json::find(chat, "boardColumnOrder"); orden && orden->is_array()) foto.orden = *orden;
  return foto;
}

void ColumnasPorEstadoDelGrupo::volverALaFoto(Json& chat, const Foto& foto) {
  chat["labels"] = foto.labels;
  chat["milestones"] = foto.milestones;
  if (foto.orden) {
    chat["boardColumnOrder"] = *foto.orden;
  } else {
    chat.erase("boardColumnOrder");
  }
}

std::optional<std::string> ColumnasPorEstadoDelGrupo::rechazoDeNombre(const TableroPorEstado& tablero,
                                                                      std::string_view nombre,
                                                                      const std::optional<std::string>& salvoId) {
  if (trim(nombre).empty()) return "Poné un nombre";
  for (const ColumnaDeEstado& columna : tablero.todas()) {
    if (columna.id != salvoId && mismoNombre(columna.nombre, nombre)) return "Ya hay una columna con ese nombre";
  }
  return std::nullopt;
}

std::vector<std::string> ColumnasPorEstadoDelGrupo::idsDe(const TableroPorEstado& tablero, TaskWorkflow estado) {
  std::vector<std::string> ids;
  for (const ColumnaDeEstado& columna : tablero.de(estado)) ids.push_back(columna.id);
  return ids;
}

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
