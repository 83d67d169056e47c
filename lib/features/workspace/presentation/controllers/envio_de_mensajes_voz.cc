// Voice notes: a finished take of the composer's recorder goes through the
// attachment pipeline as an "audio" message of the chat where it was
// recorded.

#include "core/runtime/debug_log.h"
#include "features/workspace/domain/models/nota_de_voz.h"
#include "features/workspace/presentation/controllers/envio/copias_pendientes.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

namespace {

std::string nombreDeNotaDeVoz() { return "voz." + std::string(AudioService::kExtension); }

}  // namespace

Task<> EnvioDeMensajes::sendPreview() {
  const std::string chatId = _ws.activeChatId;
  // A note is only added to the chat it was recorded in; gone, nothing is sent.
  if (!_ws._chatPorId(chatId)) co_return;
  const bool conPath = _ws._grabadora.previewPath().has_value();
  std::optional<Json> reply = _ws.conectado() && conPath ? _tomarRespuesta() : std::nullopt;
  const auto vista = _ws._grabadora.tomarVistaPrevia();
  if (!_ws.conectado() || !vista) co_return;
  Task<> envio = _enviarAudio(chatId, std::move(reply), "Nota de voz", vista->path, vista->segundos, nombreDeNotaDeVoz());
  co_await envio;
}

Task<> EnvioDeMensajes::sendRecordedAudio(int seconds) {
  debugLog("[VOZ] ", "sendRecordedAudio(seconds=" + std::to_string(seconds) +
                         ") isBackendMode=" + (_ws.conectado() ? "true" : "false"));
  if (!_ws.conectado()) co_return;
  const std::string chatId = _ws.activeChatId;
  std::optional<Json> reply = _tomarRespuesta();
  _ws.notifyListeners();
  auto vivo = _ws._alive.token();
  const auto path = co_await _ws._grabadora.terminarGrabacion();
  if (!vivo) co_return;
  if (!path || !_ws._chatPorId(chatId)) {
    _devolverRespuesta(std::move(reply));
    co_return;
  }
  Task<> envio = _enviarAudio(chatId, std::move(reply), "Nota de voz", *path, seconds, nombreDeNotaDeVoz());
  co_await envio;
}

void EnvioDeMensajes::sendAudioMessage(int seconds, const std::string& name) {
  Json* chat = _ws._chatPorId(_ws.activeChatId);
  if (!chat) return;
  const std::string id = _idsTemporales.deTexto();
  _agregarPendiente(*chat, copiaDeAudio({id, std::nullopt, false}, name, seconds, 0.1, std::nullopt));
  _marcarActividad(*chat, vistaPreviaDeNotaDeVoz(Json(seconds)));
  _ws.notifyListeners();
  _irAlFinal();
  _simulateUpload(Millis(200), id, "[Archivo Adjunto: Nota de voz - " + name + "]", 0.2);
}

}  // namespace zavilo
