#pragma once
// Sending from the workspace: every send appends a pending copy to its chat
// at once. In connected mode the message then leaves through the chat's
// ordered send queue and is confirmed within 12 s of being handed to the
// socket, or shown failed. Attachments take their place in the queue, then
// upload; unsent messages are retried, explained or dropped; forwards copy
// messages with their media paths. The workspace controller owns it, hands
// it out through `envio()`, and it works on the controller's chats and
// notifies through its listeners.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/runtime/clock.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "features/workspace/domain/models/causa_de_fallo.h"
#include "features/workspace/domain/models/fallo_de_envio.h"
#include "features/workspace/presentation/controllers/confirmacion_de_envios.h"
#include "features/workspace/presentation/controllers/envio/cola_de_envios.h"
#include "features/workspace/presentation/controllers/envio/ids_temporales.h"

namespace zavilo {

class WorkspaceController;
struct Evento;
struct NuevaEncuesta;
struct TamanoDeImagen;
struct Ubicacion;
struct WorkspaceControllerTestAccess;

class EnvioDeMensajes {
 public:
  explicit EnvioDeMensajes(WorkspaceController& workspace);
  EnvioDeMensajes(const EnvioDeMensajes&) = delete;
  EnvioDeMensajes& operator=(const EnvioDeMensajes&) = delete;

  // The message being answered, as the composer shows it.
  std::optional<Json> replyingTo;
  void startReply(Json message);
  void cancelReply();

  void sendMessage(const std::string& text, const std::vector<std::string>& mentionIds = {});
  void sendPoll(const NuevaEncuesta& encuesta);
  void enviarEvento(const Evento& evento);
  void enviarUbicacion(const Ubicacion& ubicacion);
  // One message per contact map ("id", "name"; "username", "avatarUrl" and
  // "phone" when known).
  void compartirContactos(const std::vector<Json>& contactos);
  void sendSticker(const std::string& mediaUrl);

  // Attachments take their place in the queue first, then upload.
  void sendImageMessage(std::vector<std::uint8_t> bytes, const std::string& fileName, const std::string& caption);
  void addScreenshotMessage(std::vector<std::uint8_t> bytes);
  // `sizeText` as people read it ("1,5 MB").
  void sendFileMessage(const std::string& name, const std::string& sizeText, std::vector<std::uint8_t> bytes);
  // Both end when the upload has finished or failed.
  Task<> sendVideoFile(std::string path, std::string name, std::string caption,
                       std::optional<std::int64_t> recorteDesdeMs = std::nullopt,
                       std::optional<std::int64_t> recorteHastaMs = std::nullopt);
  Task<> enviarArchivoDeAudio(std::string name, std::string path, std::int64_t seconds);
  // A picked file above the server's limit becomes a failed message instead
  // of a send; true then.
  bool avisarSiNoEntra(const std::string& name, std::int64_t bytes);

  // The feed's controls on the open chat's unsent messages.
  void reintentarOExplicar(const std::string& id);
  void retrySend(const std::string& id);
  void cancelarEnvio(const std::string& id);
  void quitarMensajeNoEnviado(const std::string& id);
  static bool esNoEnviado(const Json& message);
  std::optional<std::string> fraseDeFalloDeMensaje(const std::string& id) const;
  // Whether there is internet at all, asked before explaining a server that
  // did not answer; none asks the DNS for the API host.
  std::function<Task<std::optional<bool>>()> consultarInternet;

  // Forwarding: copies keep their media paths, nothing is uploaded again.
  static Json forwardContent(const Json& message);
  void forwardMessageTo(const std::string& chatId, const Json& message);
  // Answers how many messages were selected.
  int forwardSelectedToMany(const std::vector<std::string>& chatIds);

  // A finished take of the composer's recorder (`grabadora()`).
  Task<> sendPreview();
  // After a release with a length, connected mode.
  Task<> sendRecordedAudio(int seconds);
  // The demo workspace's note, with a simulated upload.
  void sendAudioMessage(int seconds, const std::string& name);

 private:
  // The workspace's realtime half confirms, fails and forgets sends, and
  // its history keeps the jobs of unsent messages.
  friend class WorkspaceController;
  friend class TareasDelWorkspace;
  friend struct WorkspaceControllerTestAccess;

  // An attachment job: defined with the operations that use it.
  struct TrabajoDeAdjunto;

  // Queue, confirmation, replies, attachments, failures and resends.
  const Json* _primeroDelChatAbierto(const std::string& id) const;
  void _agregarPendiente(Json& chat, Json copia);
  void _irAlFinal();
  void _reservarTurno(const std::string& chatId, const std::string& id);
  void _mandarEnOrden(const std::string& chatId, const std::string& id, Json sobre);
  void _soltarTurno(const std::string& chatId, const std::string& id);
  void _despacharTurnos(const std::string& chatId);
  // Every chat's places, once the socket exists.
  void _despacharTodo();
  void _armSendTimeout(const std::string& chatId, const std::string& id);
  void _alVencerConfirmacion(const std::string& chatId, const std::string& id);
  void _marcarActividad(Json& chat, const std::string& preview);
  std::int64_t _ahoraMonotono();
  std::optional<Json> _tomarRespuesta();
  void _devolverRespuesta(std::optional<Json> reply);
  void _difundirEnDemo(const std::string& chatId, const std::string& text);
  void _enviarEstructurado(const std::string& chatId, Json copia, const std::string& preview, Json payload);

  void _sendImageFromBytes(std::vector<std::uint8_t> bytes, const std::string& fileName, const std::string& preview,
                           const std::string& text);
  Task<> _medirFoto(std::string chatId, std::string id, std::vector<std::uint8_t> bytes,
                    std::shared_ptr<std::optional<TamanoDeImagen>> medida);
  Task<> _enviarAudio(std::string chatId, std::optional<Json> reply, std::string text, std::string path,
                      std::int64_t seconds, std::string nombreDeSubida);
  Task<> _enviarAdjunto(std::shared_ptr<TrabajoDeAdjunto> trabajo);
  Task<bool> _subirYMandarAdjunto(std::shared_ptr<TrabajoDeAdjunto> trabajo);
  void _setUploadProgress(TrabajoDeAdjunto& trabajo, double fraccion);
  void _adjuntoDeDemo(Json copia, const std::string& preview, Millis periodo, std::string textoDelSocket, double paso);
  void _simulateUpload(Millis periodo, const std::string& id, std::string textoDelSocket, double paso);

  void _marcarFallido(const std::string& chatId, const std::string& id, std::optional<FalloDeEnvio> fallo = std::nullopt,
                      std::optional<CausaDeFallo> causa = std::nullopt, std::optional<std::string> motivo = std::nullopt);
  void _guardarNoEnviado(const std::string& chatId, const Json& message);
  void _anunciarFallo(const std::string& chatId, const Json& message);
  Task<> _anunciarTrasConsultar(std::string chatId, std::string id);
  void _avisarFallo(const std::string& chatId, const std::string& id);
  void _reenviar(const std::string& chatId, const std::string& id);
  Task<> _verificarYReintentar(std::string chatId, std::string id);
  std::optional<std::int64_t> _desdeParaVerificar(const std::string& chatId, const std::string& id) const;
  void _reintentarAdjunto(const std::string& chatId, const std::string& id, bool trasVerificar);
  std::shared_ptr<TrabajoDeAdjunto> _envioDesdeElMensaje(const std::string& chatId, const Json& message) const;

  // The workspace whose chats these sends go to.
  WorkspaceController& _ws;
  // The send turns, the attachment jobs, the confirmation timers, the
  // confirmed ids, the checks and manual retries in flight, and the ids.
  ColaDeEnvios _turnos;
  std::map<std::string, std::shared_ptr<TrabajoDeAdjunto>> _envios;
  std::map<std::string, Timer> _sendTimeouts;
  RegistroDeConfirmados _confirmados;
  std::set<std::string> _verificando;
  std::set<std::string> _reintentosManuales;
  std::int64_t _ultimoMs = 0;
  IdsTemporales _idsTemporales;
  // The demo workspace's simulated uploads.
  std::vector<std::shared_ptr<Timer>> _subidasSimuladas;
};

}  // namespace zavilo
