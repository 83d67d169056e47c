/*
 * Builds the functions a TrabajoDeAdjunto runs: one that yields the server media path and one that
 * wraps that path in the message envelope. The upload makers return the same type, so the sending
 * steps treat a file, bytes in memory and an already uploaded file alike. Each closure keeps its
 * own inputs, so it can be called again for a retry.
 */
#include "features/workspace/presentation/controllers/trabajo_de_adjunto.h"

namespace zavilo {

SubidaDeAdjunto subidaDeArchivo(std::shared_ptr<WorkspaceRepository> repository, std::string path, std::string nombre,
                                std::optional<std::int64_t> recorteDesdeMs, std::optional<std::int64_t> recorteHastaMs) {
  return [repository = std::move(repository), path = std::move(path), nombre = std::move(nombre), recorteDesdeMs,
          recorteHastaMs](ProgresoDeSubida progreso, CorteDeSubida corte) {
    OpcionesDeSubida opciones;
    opciones.onProgress = std::move(progreso);
    opciones.corte = std::move(corte);
    opciones.recorteDesdeMs = recorteDesdeMs;
    opciones.recorteHastaMs = recorteHastaMs;
    return repository->uploadFileRelative(path, nombre, std::move(opciones));
  };
}

SubidaDeAdjunto subidaDeBytes(std::shared_ptr<WorkspaceRepository> repository, std::vector<std::uint8_t> bytes,
                              std::string nombre) {
  // Each attempt uploads its own copy: a retry needs the bytes again.
  return [repository = std::move(repository), bytes = std::move(bytes), nombre = std::move(nombre)](
             ProgresoDeSubida progreso, CorteDeSubida corte) {
    return repository->uploadBytesRelative(bytes, nombre, std::move(progreso), std::move(corte));
  };
}

namespace {

// A coroutine taking its text by value: the path lives in the coroutine's own frame, so the task
// doesn't depend on the closure that made it.
Task<std::string> devolver(std::string mediaUrl) { co_return mediaUrl; }

}  // namespace

SubidaDeAdjunto yaSubido(std::string mediaUrl) {
  return [mediaUrl = std::move(mediaUrl)](ProgresoDeSubida, CorteDeSubida) { return devolver(mediaUrl); };
}

SobreDeAdjunto sobreDeAdjunto(std::string chatId, std::string id, DatosDeAdjunto datos) {
  return [chatId = std::move(chatId), id = std::move(id), datos = std::move(datos)](const std::string& mediaUrl) {
    return sobreDeEnvio(chatId, id, payloadDeAdjunto(datos, mediaUrl));
  };
}

}  // namespace zavilo
