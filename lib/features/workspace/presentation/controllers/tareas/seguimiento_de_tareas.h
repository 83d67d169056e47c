#pragma once
// The work log of tasks: registering a work entry with its attachments
// (uploaded one after another, progress reported by bytes), editing and
// deleting entries, and the pages of a task's history; plus who may log
// work on a task. Errors are not caught: the ticket page words them.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "features/workspace/domain/models/entrada_de_historial.h"

namespace zavilo {

class WorkspaceRepository;

// An attachment of a work entry before it is sent. The ticket page keeps it
// between attempts: once uploaded it keeps its media path, so a retry only
// uploads what is still missing.
struct AdjuntoParaSubir {
  std::vector<std::uint8_t> bytes;
  std::string nombre;
  std::string tipo = "archivo";  // "foto", "video", "audio" or "archivo"
  std::optional<std::string> mediaPath;
};

// The work log operations over the server.
class SeguimientoDeTareas {
 public:
  // None is the demo workspace, where only the history answers (empty).
  explicit SeguimientoDeTareas(std::shared_ptr<WorkspaceRepository> repository)
      : repository_(std::move(repository)) {}

  // `progreso` gets the share of all the attachments' bytes sent, only when
  // there are bytes at all.
  Task<EntradaDeHistorial> registrarTrabajo(std::string taskId, std::vector<std::shared_ptr<AdjuntoParaSubir>> adjuntos,
                                            std::function<void(double)> progreso, std::string texto);
  Task<EntradaDeHistorial> editarTrabajo(std::string taskId, std::string entradaId, std::string texto);
  Task<> borrarTrabajo(std::string taskId, std::string entradaId);
  // Entries older than `antes`, or the newest page.
  Task<PaginaDeHistorial> cargarHistorial(std::string taskId, std::optional<std::int64_t> antes = std::nullopt);

  // The first task with that id, chats and tasks in list order.
  static std::optional<Json> tareaPorId(const std::vector<Json>& chats, const std::string& taskId);
  // Denies while my id is unknown, for a missing or closed task, and in a
  // chat whose member list does not hold me.
  static bool puedeRegistrarEnTarea(const std::vector<Json>& chats, const std::optional<std::string>& miId,
                                    const std::string& taskId);

 private:
  const std::shared_ptr<WorkspaceRepository>& servidor(const char* sinServidor) const;

  std::shared_ptr<WorkspaceRepository> repository_;
};

}  // namespace zavilo
