/*
 * Gathers what happens to one task's log while it is shown and merges it on demand in entradas.
 * Changes are kept apart by origin (registered, older pages, edited, deleted) and the task's Json
 * is never modified. usarTarea picks the task, and later answers carry a task id that must match
 * it to count. Loading a page starts with empezarAnteriores and must end with
 * terminaronAnteriores.
 */
#include "features/tareas/domain/estado_del_seguimiento.h"

#include <algorithm>

namespace zavilo {

void EstadoDelSeguimiento::usarTarea(const std::string& taskId) {
  if (taskId == taskId_) return;
  taskId_ = taskId;
  registradas_.clear();
  anteriores_.clear();
  editadas_.clear();
  borradas_.clear();
  // Back to unknown, so hayMas compares the new task's own counts until a page arrives for it.
  hayMasServidor_.reset();
  ultimaRegistrada_.reset();
}

std::vector<EntradaDeHistorial> EstadoDelSeguimiento::entradas(const Json& tarea) const {
  std::vector<EntradaDeHistorial> propias;
  for (const Json& item : json::list(tarea, "activityLog")) {
    if (!item.is_object()) continue;
    if (auto entrada = EntradaDeHistorial::desdeMapa(item)) propias.push_back(std::move(*entrada));
  }
  std::vector<EntradaDeHistorial> editadas;
  for (const auto& [id, entrada] : editadas_) editadas.push_back(entrada);
  // Edited copies go in the first list because they must win over other copies with the same id.
  return juntarHistorial({editadas, registradas_, propias, anteriores_}, borradas_);
}

bool EstadoDelSeguimiento::hayMas(const Json& tarea, bool capacidad) const {
  if (!capacidad) return false;
  if (hayMasServidor_) return *hayMasServidor_;
  const Json* total = json::find(tarea, "activityTotal");
  const Json* log = json::find(tarea, "activityLog");
  if (!total || !total->is_number() || !log || !log->is_array()) return false;
  // A total of 30 with 20 entries in the log means more remain; 20 with 20 means none.
  return json::asReal(*total).value_or(0) > static_cast<double>(log->size());
}

std::optional<std::int64_t> EstadoDelSeguimiento::limiteDeAnteriores(const std::vector<EntradaDeHistorial>& entradas) {
  std::optional<std::int64_t> limite;
  for (const EntradaDeHistorial& entrada : entradas) {
    if (entrada.createdAt && (!limite || *entrada.createdAt < *limite)) limite = entrada.createdAt;
  }
  return limite;
}

bool EstadoDelSeguimiento::puedeEditar(const EntradaDeHistorial& entrada, bool capacidad,
                                       const std::optional<std::string>& miId) {
  // An entry without an author is not editable, even when my id is known.
  return capacidad && entrada.kind == "trabajo" && miId && entrada.userId && *entrada.userId == *miId;
}

bool EstadoDelSeguimiento::muestraFormulario(const Json& tarea, bool capacidad, bool puedeRegistrar) {
  return capacidad && puedeRegistrar && !json::flag(tarea, "closed");
}

void EstadoDelSeguimiento::registrada(const std::string& taskId, EntradaDeHistorial entrada) {
  if (taskId != taskId_) return;
  // The id is copied first because the next line moves the entry away.
  ultimaRegistrada_ = entrada.id;
  registradas_.insert(registradas_.begin(), std::move(entrada));
}

bool EstadoDelSeguimiento::empezarAnteriores() {
  // The flag survives a change of task, and llegaronAnteriores does not clear it.
  // terminaronAnteriores has to follow failed and dropped answers too, or no further page could
  // start.
  if (cargandoAnteriores_) return false;
  cargandoAnteriores_ = true;
  return true;
}

void EstadoDelSeguimiento::llegaronAnteriores(const std::string& taskId, PaginaDeHistorial pagina) {
  if (taskId != taskId_) return;
  std::move(pagina.entradas.begin(), pagina.entradas.end(), std::back_inserter(anteriores_));
  hayMasServidor_ = pagina.hayMas;
}

void EstadoDelSeguimiento::editada(const std::string& taskId, const EntradaDeHistorial& vieja,
                                   EntradaDeHistorial nueva, const std::string& texto, std::int64_t ahoraMs) {
  if (taskId != taskId_) return;
  // Keyed by the old entry's id, so a second edit of the same entry replaces the first.
  editadas_.insert_or_assign(vieja.id, nueva.id.empty() ? vieja.conTexto(texto, ahoraMs) : std::move(nueva));
}

void EstadoDelSeguimiento::borrada(const std::string& taskId, const std::string& entradaId) {
  if (taskId != taskId_) return;
  // Just the id is noted; the entry stays in its list and is left out when entradas merges.
  borradas_.insert(entradaId);
}

}  // namespace zavilo
