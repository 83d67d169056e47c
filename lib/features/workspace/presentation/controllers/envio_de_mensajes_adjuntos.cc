// Sending what needs an upload first: photos, screenshots, files, videos
// and audio files. Each takes its place in the chat's send queue before
// anything is awaited, uploads through the repository, and fills its place
// with the envelope once the server has given its media path.

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <utility>

#include "core/media/medir_imagen.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"
#include "core/utils/utf16.h"
#include "features/workspace/data/fallo_de_subida.h"
#include "features/workspace/domain/models/nota_de_voz.h"
#include "features/workspace/presentation/controllers/envio/copias_pendientes.h"
#include "features/workspace/presentation/controllers/trabajo_de_adjunto.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

namespace {

// Copies of a cut share their cancellable, so comparing it tells whether two cuts belong to the
// same upload attempt.
bool mismoCorte(const std::optional<CorteDeSubida>& corte, const CorteDeSubida& otro) {
  return corte && corte->cancellable() == otro.cancellable();
}

// Uses the overload that reports through an error code, so a missing file does not throw. An
// unknown size skips the local limit check and leaves the decision to the server.
std::optional<std::int64_t> pesoDelArchivo(const std::string& path) {
  std::error_code error;
  const auto bytes = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  return static_cast<std::int64_t>(bytes);
}

}  // namespace

// --- photos and screenshots ---

void EnvioDeMensajes::sendImageMessage(std::vector<std::uint8_t> bytes, const std::string& fileName,
                                           const std::string& caption) {
  // The caption decides both texts. " Playa " gives the preview "[Imagen] Playa" and the text
  // "Playa"; a blank one with a.jpg gives "[Imagen: a.jpg]" and, when connected, the text "Foto".
  const std::string texto(trim(caption));
  const std::string preview = texto.empty() ? "[Imagen: " + fileName + "]" : "[Imagen] " + texto;
  if (_ws.conectado()) {
    _sendImageFromBytes(std::move(bytes), fileName, preview, texto.empty() ? "Foto" : texto);
    return;
  }
  _adjuntoDeDemo(copiaDeFoto({_idsTemporales.deTexto(), std::nullopt, false},
                             texto.empty() ? "Foto: " + fileName : texto, std::move(bytes), 0.1),
                 preview, Millis(200), "[Archivo Adjunto: Imagen - " + fileName + "]", 0.2);
}

void EnvioDeMensajes::addScreenshotMessage(std::vector<std::uint8_t> bytes) {
  const std::string preview = "[Imagen: Captura de pantalla]";
  if (_ws.conectado()) {
    // A screenshot takes the same route as a picked photo, with a fixed file name and no caption
    // of its own.
    _sendImageFromBytes(std::move(bytes), "captura.png", preview, "Foto");
    return;
  }
  _adjuntoDeDemo(copiaDeFoto({_idsTemporales.deTexto(), std::nullopt, false}, "Captura de pantalla enviada",
                             std::move(bytes), 0.1),
                 preview, Millis(250), "[Archivo Adjunto: Captura de pantalla]", 0.15);
}

void EnvioDeMensajes::_sendImageFromBytes(std::vector<std::uint8_t> bytes, const std::string& fileName,
                                              const std::string& preview, const std::string& text) {
  const std::string chatId = _ws.activeChatId;
  Json* chat = _ws._chatPorId(chatId);
  if (!chat) return;
  const EnvioLocal envio{_idsTemporales.conSecuencia(), _tomarRespuesta(), true};
  // The bytes are not moved here or into the measurement, because the upload still needs them and
  // takes them last.
  _agregarPendiente(*chat, copiaDeFoto(envio, text, bytes, 0.0));
  _marcarActividad(*chat, preview);
  _ws.notifyListeners();
  _irAlFinal();

  // The size goes into the envelope only when it was measured by the time
  // the upload has finished.
  auto medida = std::make_shared<std::optional<TamanoDeImagen>>();
  // Measuring runs beside the upload and does not delay it. Both ends share `medida`: _medirFoto
  // writes it and the envelope function reads it.
  spawn(_medirFoto(chatId, envio.id, bytes, medida), "[adjunto] ");
  // Read now, since the bytes are moved into the upload in the next statement.
  const auto peso = static_cast<std::int64_t>(bytes.size());
  auto trabajo = std::make_shared<TrabajoDeAdjunto>(
      envio.id, chatId, subidaDeBytes(_ws.repository, std::move(bytes), fileName.empty() ? "imagen.jpg" : fileName),
      [chatId, id = envio.id, datos = DatosDeAdjunto{.text = text, .type = "image", .replyToId = idRespondido(envio)},
       medida](const std::string& mediaUrl) {
        // Runs once the media path is known, so it sees whatever was measured by then. It fills a
        // copy and leaves the captured data as it was, because the job keeps this function for
        // another attempt.
        DatosDeAdjunto conMedida = datos;
        if (*medida) {
          conMedida.width = (*medida)->ancho;
          conMedida.height = (*medida)->alto;
        }
        return sobreDeEnvio(chatId, id, payloadDeAdjunto(conMedida, mediaUrl));
      });
  // Lets the pipeline refuse a photo over the limit before uploading anything.
  trabajo->peso = peso;
  spawn(_enviarAdjunto(std::move(trabajo)), "[adjunto] ");
}

// The arguments are taken by value because the coroutine goes on after its caller has returned.
Task<> EnvioDeMensajes::_medirFoto(std::string chatId, std::string id, std::vector<std::uint8_t> bytes,
                                        std::shared_ptr<std::optional<TamanoDeImagen>> medida) {
  auto vivo = _ws._alive.token();
  Task<std::optional<TamanoDeImagen>> medicion = medirImagenEnSegundoPlano(std::move(bytes));
  const auto tamano = co_await medicion;
  // After the wait the workspace may be gone, so this is tested before `_ws` is touched. An image
  // that could not be measured keeps its copy without dimensions.
  if (!vivo || !tamano) co_return;
  // Found again by id, because the message may have been discarded or moved during the
  // measurement.
  Json* copia = _ws._mensajePorId(chatId, id);
  if (!copia) co_return;
  (*copia)["width"] = tamano->ancho;
  (*copia)["height"] = tamano->alto;
  *medida = tamano;
  _ws.notifyListeners();
}

// --- files ---

void EnvioDeMensajes::sendFileMessage(const std::string& name, const std::string& sizeText,
                                          std::vector<std::uint8_t> bytes) {
  const std::string preview = "[Archivo: " + name + "]";
  if (!_ws.conectado()) {
    _adjuntoDeDemo(copiaDeArchivo({_idsTemporales.deTexto(), std::nullopt, false}, name, sizeText, 0.1), preview,
                   Millis(200), "[Archivo Adjunto: Archivo - " + name + "]", 0.2);
    return;
  }
  const std::string chatId = _ws.activeChatId;
  Json* chat = _ws._chatPorId(chatId);
  if (!chat) return;
  const EnvioLocal envio{_idsTemporales.conSecuencia(), _tomarRespuesta(), true};
  _agregarPendiente(*chat, copiaDeArchivo(envio, name, sizeText, 0.0));
  _marcarActividad(*chat, preview);
  _ws.notifyListeners();
  _irAlFinal();

  // A file without a name is uploaded, and described to the server, as archivo.bin. The chat's
  // copy and the preview keep the name as it was given.
  const std::string nombre = name.empty() ? "archivo.bin" : name;
  const auto peso = static_cast<std::int64_t>(bytes.size());
  auto trabajo = std::make_shared<TrabajoDeAdjunto>(
      envio.id, chatId, subidaDeBytes(_ws.repository, std::move(bytes), nombre),
      sobreDeAdjunto(chatId, envio.id,
                     {.text = nombre, .type = "file", .size = sizeText, .replyToId = idRespondido(envio)}));
  trabajo->peso = peso;
  spawn(_enviarAdjunto(std::move(trabajo)), "[adjunto] ");
}

// --- videos and audio files ---

Task<> EnvioDeMensajes::sendVideoFile(std::string path, std::string name, std::string caption,
                                          std::optional<std::int64_t> recorteDesdeMs,
                                          std::optional<std::int64_t> recorteHastaMs) {
  // The chat is fixed before the upload is awaited, so opening another one meanwhile does not
  // redirect the video.
  const std::string chatId = _ws.activeChatId;
  Json* chat = _ws._chatPorId(chatId);
  if (!chat) co_return;
  const std::string texto(trim(caption));
  const std::string text = texto.empty() ? "Video" : texto;
  const EnvioLocal envio{_idsTemporales.conSecuencia(), _tomarRespuesta(), _ws.conectado()};
  _agregarPendiente(*chat, copiaDeVideo(envio, text, {path, recorteDesdeMs, recorteHastaMs}));
  _marcarActividad(*chat, texto.empty() ? "[Video]" : "[Video] " + texto);
  _ws.notifyListeners();
  _irAlFinal();
  // In the demo workspace the video ends here: its copy is shown and no upload is simulated.
  if (!_ws.conectado()) co_return;

  // The place is taken before the file is measured, so a message written
  // meanwhile cannot overtake the video.
  _reservarTurno(chatId, envio.id);
  auto trabajo = std::make_shared<TrabajoDeAdjunto>(
      envio.id, chatId, subidaDeArchivo(_ws.repository, path, name, recorteDesdeMs, recorteHastaMs),
      sobreDeAdjunto(chatId, envio.id, {.text = text, .type = "video", .replyToId = idRespondido(envio)}));
  trabajo->peso = pesoDelArchivo(path);
  Task<> adjunto = _enviarAdjunto(std::move(trabajo));
  co_await adjunto;
}

Task<> EnvioDeMensajes::enviarArchivoDeAudio(std::string name, std::string path, std::int64_t seconds) {
  const std::string chatId = _ws.activeChatId;
  // The chat is tested before the reply is taken two lines below, so a send that stops here keeps
  // it.
  if (!_ws.conectado() || !_ws._chatPorId(chatId)) co_return;
  const std::string nombre = name.empty() ? "audio.m4a" : name;
  // The file name serves both as the message text and as the name of the upload.
  Task<> envio = _enviarAudio(chatId, _tomarRespuesta(), nombre, std::move(path), seconds, nombre);
  co_await envio;
}

Task<> EnvioDeMensajes::_enviarAudio(std::string chatId, std::optional<Json> reply, std::string text,
                                         std::string path, std::int64_t seconds, std::string nombreDeSubida) {
  Json* chat = _ws._chatPorId(chatId);
  if (!chat) co_return;
  const EnvioLocal envio{_idsTemporales.conSecuencia(), std::move(reply), true};
  _agregarPendiente(*chat, copiaDeAudio(envio, text, seconds, 0.0, path));
  // The preview is built from the length in seconds, not from the text passed in.
  _marcarActividad(*chat, vistaPreviaDeNotaDeVoz(Json(seconds)));
  _ws.notifyListeners();
  _irAlFinal();
  // No size is known ahead: the server's own limit decides.
  Task<> adjunto = _enviarAdjunto(std::make_shared<TrabajoDeAdjunto>(
      envio.id, chatId, subidaDeArchivo(_ws.repository, path, nombreDeSubida, std::nullopt, std::nullopt),
      sobreDeAdjunto(chatId, envio.id,
                     {.text = text, .type = "audio", .duration = seconds, .replyToId = idRespondido(envio)})));
  co_await adjunto;
}

// --- files over the limit ---

bool EnvioDeMensajes::avisarSiNoEntra(const std::string& name, std::int64_t bytes) {
  // A file of exactly the limit passes. With a limit of 100 bytes, 100 answers false and 101
  // becomes a failed message. True tells the caller not to send the file.
  if (!_ws.conectado() || bytes <= _ws.maxUploadBytes) return false;
  const std::string chatId = _ws.activeChatId;
  Json* chat = _ws._chatPorId(chatId);
  if (!chat) return false;
  const std::string id = _idsTemporales.conSecuencia();
  // The copy must be in the chat first, since _marcarFallido is given only the ids. No place was
  // taken in the queue, so there is none to release.
  _agregarPendiente(*chat, copiaDeArchivoQueNoEntra(id, name, bytes));
  _irAlFinal();
  _marcarFallido(chatId, id, FalloDeEnvio::muyGrande(_ws.maxUploadBytes, bytes));
  return true;
}

// --- the pipeline ---

Task<> EnvioDeMensajes::_enviarAdjunto(std::shared_ptr<TrabajoDeAdjunto> trabajo) {
  // Copied out because the job is moved away below, and both ids are still needed after the wait.
  const std::string id = trabajo->id;
  const std::string chatId = trabajo->chatId;
  _envios[id] = trabajo;
  // Reserved before the first wait, so a text written during the upload lines up behind the
  // attachment.
  _reservarTurno(chatId, id);
  auto vivo = _ws._alive.token();
  // Stays false when the upload is refused, fails or throws, so in all those cases the place is
  // given up below and the messages behind it can leave.
  bool enCola = false;
  std::exception_ptr error;
  try {
    // Handed over, not kept: while it uploads only `_envios` owns the job,
    // so dropping it there cuts the upload.
    Task<bool> subida = _subirYMandarAdjunto(std::move(trabajo));
    enCola = co_await subida;
  } catch (...) {
    error = std::current_exception();
  }
  // With the workspace gone there is no queue to release, and the error is dropped with it.
  if (!vivo) co_return;
  if (!enCola) _soltarTurno(chatId, id);
  // Thrown again only after the place was released, so an error does not leave the chat's queue
  // stuck.
  if (error) std::rethrow_exception(error);
}

// Uploads the file if it has no media path yet, then fills its place with the envelope. It answers
// true only when the place was filled; after false the caller must release it.
Task<bool> EnvioDeMensajes::_subirYMandarAdjunto(std::shared_ptr<TrabajoDeAdjunto> trabajo) {
  const std::string id = trabajo->id;
  const std::string chatId = trabajo->chatId;
  // A job that already has its media path skips both this limit and the upload: a retry after a
  // lost confirmation only sends the envelope again.
  if (!trabajo->mediaUrl && trabajo->peso && *trabajo->peso > _ws.maxUploadBytes) {
    _envios.erase(id);
    _marcarFallido(chatId, id, FalloDeEnvio::muyGrande(_ws.maxUploadBytes, trabajo->peso));
    co_return false;
  }
  Json* copia = _ws._mensajePorId(chatId, id);
  // The message was discarded, so its job goes too and nothing is uploaded.
  if (!copia) {
    _envios.erase(id);
    co_return false;
  }
  // A retry comes through here as well, so what the previous failure left on the message is
  // cleared before it is shown pending again.
  FalloDeEnvio::borrarDe(*copia);
  (*copia)["status"] = "pending";
  (*copia)["uploadProgress"] = trabajo->mediaUrl ? 1.0 : 0.0;
  _guardarNoEnviado(chatId, *copia);

  // A new cut for each attempt. Late reports and the clean-up compare against it to know whether
  // the job still belongs to this attempt.
  const CorteDeSubida corte;
  // The size, the envelope function and the path are copied because the job itself is let go
  // before the upload starts.
  const std::optional<std::int64_t> peso = trabajo->peso;
  const SobreDeAdjunto sobre = trabajo->sobre;
  std::optional<std::string> mediaUrl = trabajo->mediaUrl;
  std::exception_ptr error;
  auto vivo = _ws._alive.token();
  const std::weak_ptr<TrabajoDeAdjunto> debil = trabajo;
  if (!mediaUrl) {
    trabajo->corte = corte;
    trabajo->progreso = 0.0;
    _ws.progresoDeSubidas.poner(id, 0.0);
    _ws.notifyListeners();
    const SubidaDeAdjunto subir = trabajo->subir;
    // From here only `_envios` keeps the job alive, and erasing it there destroys it. The upload
    // function was copied first, so the call below does not depend on the job.
    trabajo.reset();
    try {
      ProgresoDeSubida alProgresar = [this, vivo, debil, corte](double fraccion) {
        if (!vivo) return;
        // A report of an older attempt is not this upload's progress.
        if (auto actual = debil.lock(); actual && mismoCorte(actual->corte, corte)) _setUploadProgress(*actual, fraccion);
      };
      Task<std::string> subida = subir(std::move(alProgresar), corte);
      std::string url = co_await subida;
      // An upload can finish just as the user cancels it. Throwing sends that case down the same
      // path as a failed upload, and no envelope goes out.
      if (corte.porUsuario()) throw std::runtime_error("cancelado");
      mediaUrl = std::move(url);
      // Kept on the job so that another attempt does not upload the file again.
      if (auto actual = debil.lock()) actual->mediaUrl = mediaUrl;
    } catch (...) {
      error = std::current_exception();
    }
  }
  if (!vivo) co_return false;
  // Empty when the job was dropped during the upload; the code below has to allow for that.
  trabajo = debil.lock();
  const auto terminar = [&] {
    // The cut is cleared only if it is still this attempt's, so a newer attempt on the same job
    // keeps its own.
    if (trabajo && mismoCorte(trabajo->corte, corte)) trabajo->corte.reset();
    _ws.progresoDeSubidas.terminar(id);
  };
  if (error) {
    debugLog("[adjunto] ", "no salió " + id + ": " + describeError(error));
    // The reason is worked out from the error, whether the user cancelled, the limit, the size and
    // how far the upload got.
    _marcarFallido(chatId, id,
                   falloDeSubida(error, corte.porUsuario(), _ws.maxUploadBytes, peso,
                                 trabajo ? std::optional<double>(trabajo->progreso) : std::nullopt));
    terminar();
    co_return false;
  }
  // Looked up again because the earlier pointer may not survive the wait. A message discarded
  // meanwhile is not sent, although its file was uploaded.
  copia = _ws._mensajePorId(chatId, id);
  if (!copia) {
    terminar();
    co_return false;
  }
  (*copia)["uploadProgress"] = 1.0;
  (*copia)["mediaUrl"] = *mediaUrl;
  // Saved with its path before the envelope is queued, so the stored copy already knows where its
  // media is.
  _guardarNoEnviado(chatId, *copia);
  _mandarEnOrden(chatId, id, sobre(*mediaUrl));
  _ws.notifyListeners();
  terminar();
  co_return true;
}

// Keeps two figures: a report of 1.2 is stored as 1.0 on the job and in progresoDeSubidas, while
// the bubble gets 0.99. The 1.0 on the message is written by _subirYMandarAdjunto after the upload
// returns.
void EnvioDeMensajes::_setUploadProgress(TrabajoDeAdjunto& trabajo, double fraccion) {
  const double progreso = std::clamp(fraccion, 0.0, 1.0);
  trabajo.progreso = progreso;
  // The bubble never shows a finished upload before the server has answered.
  if (Json* copia = _ws._mensajePorId(trabajo.chatId, trabajo.id)) (*copia)["uploadProgress"] = std::min(progreso, 0.99);
  _ws.progresoDeSubidas.poner(trabajo.id, progreso);
}

// --- the demo workspace ---

void EnvioDeMensajes::_adjuntoDeDemo(Json copia, const std::string& preview, Millis periodo,
                                         std::string textoDelSocket, double paso) {
  Json* chat = _ws._chatPorId(_ws.activeChatId);
  if (!chat) return;
  // Read before the copy is moved into the chat; the simulated upload finds the message by it.
  const std::string id = json::text(copia, "id");
  _agregarPendiente(*chat, std::move(copia));
  _marcarActividad(*chat, preview);
  _ws.notifyListeners();
  _irAlFinal();
  _simulateUpload(periodo, id, std::move(textoDelSocket), paso);
}

void EnvioDeMensajes::_simulateUpload(Millis periodo, const std::string& id, std::string textoDelSocket,
                                          double paso) {
  // Timers that have ended are dropped when the next simulation starts, not from inside their own
  // callback.
  std::erase_if(_subidasSimuladas, [](const std::shared_ptr<Timer>& timer) { return !timer->isActive(); });
  auto progreso = std::make_shared<double>(0.1);
  auto timer = std::make_shared<Timer>();
  *timer = _ws._clock.startPeriodic(periodo, [this, id, textoDelSocket, paso, progreso,
                                          propio = std::weak_ptr<Timer>(timer)] {
    // The callback reaches its own timer through a weak pointer. A strong one would make the timer
    // keep itself alive.
    const auto detener = [&] {
      if (auto t = propio.lock()) t->cancel();
    };
    if (_ws._disposed) {
      detener();
      return;
    }
    // The end is noticed one tick after the sum reaches 1. From 0.1 in steps of 0.2 it goes 0.3,
    // 0.5, 0.7, 0.9, 1.1, and the sixth tick, 1.2 s in at 200 ms each, finishes.
    if (*progreso >= 1.0) {
      detener();
      if (Json* copia = _ws._mensajePorId(_ws.activeChatId, id)) (*copia)["uploadProgress"] = 1.0;
      _ws.notifyListeners();
      if (_ws.isConnected && _ws._wsClient) {
        try {
          _ws._wsClient->send(textoDelSocket);
        } catch (...) {
          // The demo socket is a nicety; the upload is already shown done.
        }
      }
      return;
    }
    *progreso += paso;
    // Clamped because the last step can overshoot: 1.1 is shown as 1.0.
    if (Json* copia = _ws._mensajePorId(_ws.activeChatId, id)) (*copia)["uploadProgress"] = std::clamp(*progreso, 0.0, 1.0);
    _ws.notifyListeners();
  });
  // This list holds the lasting reference; without it the timer would be destroyed when the
  // function returns.
  _subidasSimuladas.push_back(std::move(timer));
}

}  // namespace zavilo
