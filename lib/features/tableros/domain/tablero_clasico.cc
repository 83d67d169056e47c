/*
 * Turns a chat's Json into the classic board: labels and the saved order become a list of columns,
 * and each open task lands in exactly one of them. The key string ties the steps together, since
 * column equality, the saved order and the grouping of tasks all go through it, so parse and key
 * have to stay inverses. Both task readers share one grouping pass that works on pointers into the
 * chat and copy the tasks out before returning. The remaining functions work out drop orders, the
 * title and the width from their arguments alone.
 */
#include "features/tableros/domain/tablero_clasico.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "core/utils/utf16.h"
#include "features/workspace/presentation/controllers/tareas/reglas_de_tareas.h"

namespace zavilo {
namespace {

constexpr std::string_view kEtiqueta = "label:";
constexpr std::string_view kEstado = "status:";
// Puts tasks without a position behind placed ones, as long as stored positions stay below this
// value.
constexpr std::int64_t kSinPosicion = std::int64_t{1} << 30;

bool contiene(const std::vector<BoardColumn>& columnas, const BoardColumn& columna) {
  return std::find(columnas.begin(), columnas.end(), columna) != columnas.end();
}

}  // namespace

// An unknown state after "status:" falls through to the final nullopt, while whatever follows
// "label:" is accepted, so callers must check that the label exists.
std::optional<BoardColumn> BoardColumn::parse(std::string_view key) {
  if (key.starts_with(kEtiqueta)) return etiqueta(std::string(key.substr(kEtiqueta.size())));
  if (key.starts_with(kEstado)) {
    if (auto workflow = taskWorkflowFromWire(key.substr(kEstado.size()))) return estado(*workflow);
  }
  return std::nullopt;
}

std::string BoardColumn::key() const {
  if (labelId_) return std::string(kEtiqueta) + *labelId_;
  // The dereference relies on the private constructor: estado and etiqueta each fill exactly one
  // of the two optionals.
  return std::string(kEstado) + std::string(wireCode(*workflow_));
}

std::vector<std::string> idsDeEtiquetas(const Json& chat) {
  std::vector<std::string> ids;
  for (const Json& label : json::list(chat, "labels")) ids.push_back(json::text(label, "id"));
  return ids;
}

std::vector<BoardColumn> boardColumns(const Json& chat) {
  // Pointers into `chat` spare copying the labels and are used only within this call.
  std::vector<const Json*> etiquetas;
  for (const Json& label : json::list(chat, "labels"))
    if (label.is_object()) etiquetas.push_back(&label);
  // The stable sort keeps labels with equal positions in their list order.
  std::stable_sort(etiquetas.begin(), etiquetas.end(), [](const Json* a, const Json* b) {
    return json::integer(*a, "position") < json::integer(*b, "position");
  });
  // Serves twice: as the answer when no order is saved, and as the list of existing columns that
  // saved keys are checked against.
  std::vector<BoardColumn> porDefecto;
  for (TaskWorkflow workflow : kTaskWorkflows) porDefecto.push_back(BoardColumn::estado(workflow));
  for (const Json* label : etiquetas) porDefecto.push_back(BoardColumn::etiqueta(json::text(*label, "id")));

  const Json* guardado = json::find(chat, "boardColumnOrder");
  if (!guardado || !guardado->is_array()) return porDefecto;
  std::vector<BoardColumn> columnas;
  for (const Json& clave : *guardado) {
    const auto texto = json::asText(clave);
    if (!texto) continue;
    auto columna = BoardColumn::parse(*texto);
    if (columna && contiene(porDefecto, *columna) && !contiene(columnas, *columna)) columnas.push_back(*columna);
  }
  // Columns missing from the saved order are added here. With labels a and b and a saved order of
  // status:active, label:a, the result is pending, active, a, completed, b.
  const BoardColumn activa = BoardColumn::estado(TaskWorkflow::active);
  for (const BoardColumn& columna : porDefecto) {
    if (contiene(columnas, columna)) continue;
    // Searched again on each turn, because inserting can invalidate iterators and an earlier turn
    // may have just appended Activa.
    const auto dondeActiva = std::find(columnas.begin(), columnas.end(), activa);
    if (columna.workflow() == TaskWorkflow::pending && dondeActiva != columnas.end())
      columnas.insert(dondeActiva, columna);
    else
      columnas.push_back(columna);
  }
  return columnas;
}

BoardColumn boardColumnOf(const Json& task, const std::vector<std::string>& labelIds) {
  const TaskWorkflow workflow = reglas_de_tareas::workflowOf(task);
  // A completed task ignores its label, so it always shows in the completed state's column.
  if (workflow != TaskWorkflow::completed) {
    if (const Json* label = json::find(task, "labelId"); label && label->is_string()) {
      const std::string id = label->get<std::string>();
      if (std::find(labelIds.begin(), labelIds.end(), id) != labelIds.end()) return BoardColumn::etiqueta(id);
    }
  }
  return BoardColumn::estado(workflow);
}

namespace {

// The open tasks of the chat by their column's key, each column in board
// order; with `soloDe`, that column's only. One pass over the tasks for the
// whole board.
std::unordered_map<std::string, std::vector<const Json*>> ordenadasPorColumna(const Json& chat,
                                                                             const std::string* soloDe) {
  // Holds the sort keys, read once per task so that the comparator does not look into the Json
  // again.
  struct Puesta {
    const Json* tarea;
    bool critica;
    std::int64_t posicion;
    std::size_t indice;
  };
  const std::vector<std::string> labelIds = idsDeEtiquetas(chat);
  std::unordered_map<std::string, std::vector<Puesta>> puestas;
  const Json& tareas = json::list(chat, "milestones");
  for (std::size_t i = 0; i < tareas.size(); ++i) {
    const Json& tarea = tareas[i];
    if (!tarea.is_object() || json::flag(tarea, "closed")) continue;
    std::string clave = boardColumnOf(tarea, labelIds).key();
    // With `soloDe`, tasks of other columns are skipped before their sort fields are read.
    if (soloDe && clave != *soloDe) continue;
    const auto posicion = json::optionalInteger(tarea, "position");
    puestas[std::move(clave)].push_back(
        {&tarea, json::text(tarea, "status") == "critical", posicion.value_or(kSinPosicion), i});
  }
  std::unordered_map<std::string, std::vector<const Json*>> resultado;
  for (auto& [clave, deColumna] : puestas) {
    // A critical task at position 5 precedes a normal one at position 1. The list index settles
    // the remaining ties, which gives a fixed order although std::sort is not stable.
    std::sort(deColumna.begin(), deColumna.end(), [](const Puesta& a, const Puesta& b) {
      if (a.critica != b.critica) return a.critica;
      if (a.posicion != b.posicion) return a.posicion < b.posicion;
      return a.indice < b.indice;
    });
    std::vector<const Json*>& ordenadas = resultado[clave];
    ordenadas.reserve(deColumna.size());
    for (const Puesta& puesta : deColumna) ordenadas.push_back(puesta.tarea);
  }
  return resultado;
}

std::vector<Json> copias(const std::vector<const Json*>& tareas) {
  std::vector<Json> resultado;
  resultado.reserve(tareas.size());
  for (const Json* tarea : tareas) resultado.push_back(*tarea);
  return resultado;
}

}  // namespace

std::vector<Json> boardTasks(const Json& chat, const BoardColumn& column) {
  const std::string clave = column.key();
  auto porColumna = ordenadasPorColumna(chat, &clave);
  // A column without open tasks has no entry in the map, hence the find and the empty result.
  const auto de = porColumna.find(clave);
  return de == porColumna.end() ? std::vector<Json>() : copias(de->second);
}

std::unordered_map<std::string, std::vector<Json>> boardTasksByColumn(const Json& chat) {
  std::unordered_map<std::string, std::vector<Json>> resultado;
  for (const auto& [clave, tareas] : ordenadasPorColumna(chat, nullptr)) resultado.emplace(clave, copias(tareas));
  return resultado;
}

// `index` counts places in the list once `id` is taken out. For a, b, c with a moved to 2, the
// rest is b, c and the result b, c, a; an index of 9 is clamped to the same place.
std::vector<std::string> ordenConTareaEn(const std::vector<Json>& tareas, const std::string& id, int index) {
  std::vector<std::string> ids;
  for (const Json& tarea : tareas) {
    const Json* crudo = json::find(tarea, "id");
    const auto texto = crudo ? json::asString(*crudo) : std::nullopt;
    if (texto && *texto != id) ids.push_back(*texto);
  }
  const int donde = std::clamp(index, 0, static_cast<int>(ids.size()));
  ids.insert(ids.begin() + donde, id);
  return ids;
}

std::optional<std::vector<std::string>> clavesReordenadas(const std::vector<BoardColumn>& columnas, int from, int to) {
  // Also rejects an empty list, so the indexing and the erase below stay in range.
  if (from < 0 || from >= static_cast<int>(columnas.size())) return std::nullopt;
  std::vector<BoardColumn> nuevas = columnas;
  const BoardColumn movida = nuevas[from];
  nuevas.erase(nuevas.begin() + from);
  // The clamp uses the size after the erase. Moving 0 to 2 in A, B, C leaves B, C and inserts at
  // the end, giving B, C, A.
  nuevas.insert(nuevas.begin() + std::clamp(to, 0, static_cast<int>(nuevas.size())), movida);
  std::vector<std::string> claves;
  for (const BoardColumn& columna : nuevas) claves.push_back(columna.key());
  return claves;
}

std::string groupBoardTitle(const Json& chat) {
  const std::string nombre = std::string(trim(json::text(chat, "name")));
  return nombre.empty() ? "Tablero del grupo" : "Tablero de " + nombre;
}

double anchoDeColumna(bool panoramico, double anchoDisponible, int columnas) {
  if (!panoramico) return 280;
  if (columnas <= 0) return 160;
  // Besides the gaps, 48 px come off the total. Three columns in 1000 px get (1000 - 48 - 32) / 3,
  // about 306.7, while in 400 px the share of about 106.7 is raised to 160.
  return std::max(160.0, (anchoDisponible - 48 - (columnas - 1) * 16.0) / columnas);
}

}  // namespace zavilo
