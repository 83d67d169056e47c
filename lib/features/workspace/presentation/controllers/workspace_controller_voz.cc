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

Task<> WorkspaceController::sendPreview() {
  const std::string chatId = activeChatId;
  // A note is only added to the chat it was recorded in; gone, nothing is sent.
  if (!_chatPorId(chatId)) co_return;
  const bool conPath = _grabadora.previewPath().has_value();
  std::optional<Json> reply = conectado() && conPath ? _tomarRespuesta() : std::nullopt;
  const auto vista = _grabadora.tomarVistaPrevia();
  if (!conectado() || !vista) co_return;
  Task<> envio = _enviarAudio(chatId, std::move(reply), "Nota de voz", vista->path, vista->segundos, nombreDeNotaDeVoz());
  co_await envio;
}

Task<> WorkspaceController::sendRecordedAudio(int seconds) {
  debugLog("[VOZ] ", "sendRecordedAudio(seconds=" + std::to_string(seconds) +
                         ") isBackendMode=" + (conectado() ? "true" : "false"));
  if (!conectado()) co_return;
  const std::string chatId = activeChatId;
  std::optional<Json> reply = _tomarRespuesta();
  notifyListeners();
  auto vivo = _alive.token();
  const auto path = co_await _grabadora.terminarGrabacion();
  if (!vivo) co_return;
  if (!path || !_chatPorId(chatId)) {
    _devolverRespuesta(std::move(reply));
    co_return;
  }
  Task<> envio = _enviarAudio(chatId, std::move(reply), "Nota de voz", *path, seconds, nombreDeNotaDeVoz());
  co_await envio;
}

void WorkspaceController::sendAudioMessage(int seconds, const std::string& name) {
  Json* chat = _chatPorId(activeChatId);
  if (!chat) return;
  const std::string id = _idsTemporales.deTexto();
  _agregarPendiente(*chat, copiaDeAudio({id, std::nullopt, false}, name, seconds, 0.1, std::nullopt));
  _marcarActividad(*chat, vistaPreviaDeNotaDeVoz(Json(seconds)));
  notifyListeners();
  _irAlFinal();
  _simulateUpload(Millis(200), id, "[Archivo Adjunto: Nota de voz - " + name + "]", 0.2);
}

}  // namespace zavilo
