/*
 * Records, edits, deletes and loads the work entries of a task through the repository, and looks
 * up tasks in the loaded chats. The three writing calls throw std::logic_error without a
 * repository, while loading the history then gives an empty page. Recording uploads the
 * attachments one after another and sends the entry only once each has its media path. An
 * unreadable entry is an error when it is the answer to a write, but is skipped within a page.
 */
#include "features/workspace/presentation/controllers/tareas/seguimiento_de_tareas.h"

#include <stdexcept>

#include "features/workspace/data/answer_reading.h"
#include "features/workspace/data/workspace_repository.h"

namespace zavilo {
namespace {

EntradaDeHistorial leerEntrada(const Json& map) {
  std::optional<EntradaDeHistorial> entrada = EntradaDeHistorial::desdeMapa(map);
  if (!entrada) throw MalformedAnswer("la entrada del historial no se puede leer");
  return std::move(*entrada);
}

}  // namespace

const std::shared_ptr<WorkspaceRepository>& SeguimientoDeTareas::servidor(const char* sinServidor) const {
  if (!repository_) throw std::logic_error(sinServidor);
  return repository_;
}

Task<EntradaDeHistorial> SeguimientoDeTareas::registrarTrabajo(std::string taskId,
                                                               std::vector<std::shared_ptr<AdjuntoParaSubir>> adjuntos,
                                                               std::function<void(double)> progreso,
                                                               std::string texto) {
  // The coroutine holds its own shared_ptr, so the repository stays alive across every co_await
  // below.
  std::shared_ptr<WorkspaceRepository> repo = servidor("Registrar trabajo necesita el server");
  double total = 0;
  double hecho = 0;
  for (const auto& adjunto : adjuntos) {
    total += static_cast<double>(adjunto->bytes.size());
    // An attachment that already has a path was uploaded before and counts as done from the start.
    // Paths are stored in the shared attachment, so calling again after a failure with the same
    // objects uploads only the rest.
    if (adjunto->mediaPath) hecho += static_cast<double>(adjunto->bytes.size());
  }
  const auto avisar = [progreso, total](double enviado) {
    // A total of 0, with no attachments or only empty ones, reports nothing and so never divides
    // by zero.
    if (total > 0 && progreso) progreso(enviado / total);
  };
  for (const auto& adjunto : adjuntos) {
    if (adjunto->mediaPath) continue;
    // Fixed before the upload and copied into the callback, which turns the fraction of one file
    // into one of the whole. With 300 bytes done and a 100-byte file half sent, it reports (300 +
    // 50) / 400 = 0.875.
    const double base = hecho;
    const double tamano = static_cast<double>(adjunto->bytes.size());
    adjunto->mediaPath = co_await repo->uploadBytesRelative(
        adjunto->bytes, adjunto->nombre, [avisar, base, tamano](double f) { avisar(base + tamano * f); });
    hecho += tamano;
    avisar(hecho);
  }
  std::vector<Json> enviados;
  for (const auto& adjunto : adjuntos) {
    // The loop above has either filled in each missing path or thrown, so the path can be
    // dereferenced here.
    enviados.push_back({{"mediaUrl", *adjunto->mediaPath},
                        {"name", adjunto->nombre},
                        {"type", adjunto->tipo},
                        {"size", static_cast<std::int64_t>(adjunto->bytes.size())}});
  }
  co_return leerEntrada(co_await repo->registrarTrabajo(taskId, std::move(enviados), std::move(texto)));
}

Task<EntradaDeHistorial> SeguimientoDeTareas::editarTrabajo(std::string taskId, std::string entradaId,
                                                            std::string texto) {
  std::shared_ptr<WorkspaceRepository> repo = servidor("Editar trabajo necesita el server");
  co_return leerEntrada(co_await repo->editarTrabajo(taskId, entradaId, std::move(texto)));
}

Task<> SeguimientoDeTareas::borrarTrabajo(std::string taskId, std::string entradaId) {
  std::shared_ptr<WorkspaceRepository> repo = servidor("Borrar trabajo necesita el server");
  co_await repo->borrarTrabajo(taskId, entradaId);
}

Task<PaginaDeHistorial> SeguimientoDeTareas::cargarHistorial(std::string taskId, std::optional<std::int64_t> antes) {
  PaginaDeHistorial pagina;
  if (!repository_) co_return pagina;
  std::shared_ptr<WorkspaceRepository> repo = repository_;
  PaginaDeTrabajo leida = co_await repo->cargarHistorial(taskId, antes);
  for (const Json& map : leida.entradas) {
    // One unreadable entry does not hide the rest of the page.
    if (std::optional<EntradaDeHistorial> entrada = EntradaDeHistorial::desdeMapa(map))
      pagina.entradas.push_back(std::move(*entrada));
  }
  pagina.hayMas = leida.hayMas;
  co_return pagina;
}

std::optional<Json> SeguimientoDeTareas::tareaPorId(const std::vector<Json>& chats, const std::string& taskId) {
  for (const Json& chat : chats) {
    for (const Json& task : json::list(chat, "milestones")) {
      // Returns a copy of the first match in chat order, so later changes to the chats do not
      // reach it.
      if (task.is_object() && json::optionalText(task, "id") == taskId) return task;
    }
  }
  return std::nullopt;
}

bool SeguimientoDeTareas::puedeRegistrarEnTarea(const std::vector<Json>& chats, const std::optional<std::string>& miId,
                                                const std::string& taskId) {
  if (!miId) return false;
  for (const Json& chat : chats) {
    for (const Json& task : json::list(chat, "milestones")) {
      // The first task with this id settles the answer, and later chats are not searched.
      if (!task.is_object() || json::optionalText(task, "id") != taskId) continue;
      if (json::flag(task, "closed")) return false;
      const Json* members = json::find(chat, "members");
      // Without a member list there is nobody to check against and recording is allowed, whereas
      // an empty list allows no one.
      if (!members || !members->is_array()) return true;
      for (const Json& member : *members) {
        if (member.is_object() && json::optionalText(member, "id") == miId) return true;
      }
      return false;
    }
  }
  return false;
}

}  // namespace zavilo
