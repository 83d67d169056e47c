/*
 * Takes the dropped paths one at a time: the worker measures and reads a file, then the coroutine
 * resumes to check the size and pick the video, photo or file send. A file's send is started
 * before the next file is read, which keeps the order of the paths. A problem with one file skips
 * only that file, while an expired vivo ends the whole run.
 */
#include "features/workspace/presentation/pantalla/archivos_soltados.h"

#include "core/media/extension_de_archivo.h"
#include "core/runtime/background_worker.h"
#include "core/runtime/debug_log.h"
#include "core/utils/textos_de_medida.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

#include <fstream>
#include <iterator>
#include <optional>

namespace zavilo::pantalla {
namespace {

BackgroundWorker& lector() {
  static BackgroundWorker* unico = new BackgroundWorker("archivos-soltados");  // lives until exit
  return *unico;
}

// An empty tamano means the file could not be read; empty bytes alone do not, since videos,
// oversized files and empty files have none either.
struct Leido {
  std::optional<std::int64_t> tamano;
  std::vector<std::uint8_t> bytes;
};

// The size, and the bytes unless the file is a video or past `limite`.
Leido leer(const std::filesystem::path& ruta, bool conBytes, std::int64_t limite) {
  Leido leido;
  std::error_code error;
  const auto tamano = std::filesystem::file_size(ruta, error);
  if (error) return leido;
  leido.tamano = static_cast<std::int64_t>(tamano);
  if (!conBytes || *leido.tamano > limite) return leido;
  std::ifstream archivo(ruta, std::ios::binary);
  // A file that can be measured but not opened loses its size again, so the caller treats it as
  // unreadable instead of sending it empty.
  if (!archivo) {
    leido.tamano.reset();
    return leido;
  }
  leido.bytes.assign(std::istreambuf_iterator<char>(archivo), std::istreambuf_iterator<char>());
  return leido;
}

}  // namespace

Task<> enviarArchivosSoltados(WorkspaceController& controller, std::vector<std::filesystem::path> rutas,
                              std::weak_ptr<bool> vivo) {
  for (const std::filesystem::path& ruta : rutas) {
    const std::string nombre = ruta.filename().string();
    const bool video = claseDeArchivo(nombre) == ClaseDeArchivo::video;
    const std::int64_t limite = controller.maxUploadBytes;
    // The lambda copies its values, so the worker does not use the controller.
    Leido leido = co_await lector().run([ruta, video, limite] { return leer(ruta, !video, limite); });
    // Checked right after the wait and before the controller is used again, since the screen may
    // have gone meanwhile.
    if (vivo.expired()) co_return;
    if (!leido.tamano) {
      debugLog("[adjuntos] ", "no pude leer un archivo soltado");
      continue;
    }
    if (controller.avisarSiNoEntra(nombre, *leido.tamano)) continue;
    // The video send is spawned, not awaited, so the loop goes on to the next file.
    if (video) spawn(controller.sendVideoFile(ruta.string(), nombre, ""), "[adjuntos] ");
    else if (esFotoVisible(nombre)) controller.sendImageMessage(std::move(leido.bytes), nombre, "");
    else controller.sendFileMessage(nombre, formatoDePeso(*leido.tamano), std::move(leido.bytes));
  }
}

}  // namespace zavilo::pantalla
