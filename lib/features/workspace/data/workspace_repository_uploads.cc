// Uploads: the multipart POST to "/api/upload" with progress, the cancel
// handle and the stall watchdog.

#include <memory>
#include <stdexcept>

#include "core/config/api_config.h"
#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "features/workspace/data/answer_reading.h"
#include "features/workspace/data/upload_form.h"
#include "features/workspace/data/workspace_repository.h"

namespace zavilo {
namespace {

constexpr const char* kUploadPath = "/api/upload";

// Cuts an upload that stops moving. Armed for `esperaSinAvance` at the
// start and again at every progress report; once the last byte of a trimmed
// upload is out, the server gets `esperaDeRecorte` to trim and answer.
// Destroying it stops it, so no timer outlives its upload.
class VigiaDeSubida : public std::enable_shared_from_this<VigiaDeSubida> {
 public:
  VigiaDeSubida(Clock& clock, CorteDeSubida corte, bool conRecorte)
      : clock_(clock), corte_(std::move(corte)), conRecorte_(conRecorte) {}

  void armar(Millis espera) {
    std::weak_ptr<VigiaDeSubida> weak = weak_from_this();
    timer_ = clock_.startTimer(espera, [weak] {
      if (auto self = weak.lock()) self->corte_.cortarPorFaltaDeAvance();
    });
  }

  void avance(std::int64_t sent, std::int64_t total) {
    const bool todoEnviado = total >= 1 && sent >= total;
    armar(conRecorte_ && todoEnviado ? WorkspaceRepository::esperaDeRecorte : WorkspaceRepository::esperaSinAvance);
  }

 private:
  Clock& clock_;
  CorteDeSubida corte_;
  bool conRecorte_;
  Timer timer_;
};

}  // namespace

Task<std::string> WorkspaceRepository::uploadFileRelative(std::string path, std::string fileName,
                                                          OpcionesDeSubida opciones) {
  RecorteDeSubida recorte{opciones.recorteDesdeMs, opciones.recorteHastaMs};
  FormularioDeSubida formulario = FormularioDeSubida::deArchivo(path, fileName, recorte);
  co_return co_await subir(std::move(formulario), std::move(opciones.onProgress),
                           opciones.corte.value_or(CorteDeSubida()), recorte.pedido());
}

Task<std::string> WorkspaceRepository::uploadBytesRelative(std::vector<std::uint8_t> bytes, std::string fileName,
                                                           ProgresoDeSubida onProgress,
                                                           std::optional<CorteDeSubida> corte) {
  auto buffer = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  co_return co_await subir(FormularioDeSubida::deBytes(std::move(buffer), fileName), std::move(onProgress),
                           corte.value_or(CorteDeSubida()), false);
}

Task<std::string> WorkspaceRepository::uploadFile(std::string path, std::string fileName) {
  std::string relative = co_await uploadFileRelative(std::move(path), std::move(fileName));
  std::optional<std::string> url = ApiConfig::mediaUrl(relative);
  if (!url) throw MalformedAnswer("la ruta del archivo subido no sirve para armar su dirección: \"" + relative + "\"");
  co_return *url;
}

Task<std::string> WorkspaceRepository::subir(FormularioDeSubida formulario, ProgresoDeSubida onProgress,
                                             CorteDeSubida corte, bool conRecorte) {
  // The watchdog lives in this frame: every way out of the upload stops it.
  auto vigia = std::make_shared<VigiaDeSubida>(clock_, corte, conRecorte);
  vigia->armar(esperaSinAvance);

  StreamedBody body;
  body.contentType = formulario.contentType();
  body.length = formulario.length();
  body.stream = formulario.takeStream();
  body.cancellable = corte.cancellable();
  body.onProgress = [weak = std::weak_ptr<VigiaDeSubida>(vigia), onProgress](std::int64_t sent, std::int64_t total) {
    if (auto alive = weak.lock()) alive->avance(sent, total);
    if (onProgress && total > 0) onProgress(static_cast<double>(sent) / static_cast<double>(total));
  };

  Json answer;
  try {
    answer = co_await api_.postStreamed(kUploadPath, std::move(body));
  } catch (const HttpError& error) {
    if (error.kind == HttpErrorKind::cancel && !corte.porUsuario())
      throw ApiException(std::nullopt, "La subida dejó de avanzar", HttpErrorKind::sendTimeout);
    throw ApiException::from(error);
  }
  co_return answer::requireText(answer, "url");
}

}  // namespace zavilo
