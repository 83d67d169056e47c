#pragma once
// One attachment being sent, as the send steps share it: the
// upload to run, the envelope to build from the media path it gives, and
// where the upload stands. Internal to the sending's .cc files.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/workspace/data/corte_de_subida.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/envio/sobre_de_envio.h"
#include "features/workspace/presentation/controllers/envio_de_mensajes.h"

namespace zavilo {

// Uploads once, reporting progress and listening to the handle; gives the
// server media path.
using SubidaDeAdjunto = std::function<Task<std::string>(ProgresoDeSubida progreso, CorteDeSubida corte)>;
// The envelope of an attachment for its media path.
using SobreDeAdjunto = std::function<Json(const std::string& mediaUrl)>;

struct EnvioDeMensajes::TrabajoDeAdjunto {
  TrabajoDeAdjunto(std::string id_, std::string chatId_, SubidaDeAdjunto subir_, SobreDeAdjunto sobre_)
      : id(std::move(id_)), chatId(std::move(chatId_)), subir(std::move(subir_)), sobre(std::move(sobre_)) {}
  // A job dropped while its upload runs (the message removed, the
  // controller disposed) cuts that upload.
  ~TrabajoDeAdjunto() {
    if (corte) corte->cortar();
  }
  TrabajoDeAdjunto(const TrabajoDeAdjunto&) = delete;
  TrabajoDeAdjunto& operator=(const TrabajoDeAdjunto&) = delete;

  std::string id;  // the message's temporary id
  std::string chatId;
  SubidaDeAdjunto subir;
  SobreDeAdjunto sobre;
  std::optional<std::int64_t> peso;     // bytes to upload, when known
  std::optional<CorteDeSubida> corte;   // the running upload's handle
  std::optional<std::string> mediaUrl;  // once uploaded, or from the start for a resend
  double progreso = 0.0;
};

// The upload of a file on disk, trimmed when bounds are given.
SubidaDeAdjunto subidaDeArchivo(std::shared_ptr<WorkspaceRepository> repository, std::string path, std::string nombre,
                                std::optional<std::int64_t> recorteDesdeMs, std::optional<std::int64_t> recorteHastaMs);
// The upload of bytes in memory.
SubidaDeAdjunto subidaDeBytes(std::shared_ptr<WorkspaceRepository> repository, std::vector<std::uint8_t> bytes,
                              std::string nombre);
// Nothing to upload: the file is already on the server at `mediaUrl`.
SubidaDeAdjunto yaSubido(std::string mediaUrl);
// The envelope of an attachment for its media path.
SobreDeAdjunto sobreDeAdjunto(std::string chatId, std::string id, DatosDeAdjunto datos);

}  // namespace zavilo
