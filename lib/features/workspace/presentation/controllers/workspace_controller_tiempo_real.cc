// The controller's side of the realtime socket: what a reconnection and a
// revoked session do, and how each frame is applied. One frame is one batch:
// it ends in one full notification unless its handler only signalled the
// keyed notifiers (messages, receipts, typing, presence).

#include <exception>
#include <unordered_map>

#include "core/runtime/debug_log.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

void WorkspaceController::_escucharSocket() {
  // The client belongs to this controller and is stopped by dispose, so
  // `this` is alive whenever it reports.
  _wsClient->onReconnected = [this] {
    if (_disposed) return;
    contadorDeCambios.setValue(contadorDeCambios.value() + 1);
    spawn(_resincronizarTrasReconectar(), "[ws] ");
    spawn(refreshAvailability(), "[disponibilidad] ");
  };
  _wsClient->onSessionRevoked = [this] {
    if (!_disposed) _alRevocarseLaSesion();
  };
  _wsSub = sigc::connection(_wsClient->messageStream().connect([this](const std::string& texto) {
    if (_disposed) return;
    _despacharSobre([this, &texto] {
      if (conectado()) {
        _handleWsEnvelope(texto);
      } else {
        _handleLegacyString(texto);
      }
      if (_wsClient) isConnected = _wsClient->conectado();
    });
  }));
}

void WorkspaceController::_despacharSobre(const std::function<void()>& accion) {
  const bool conectadoAntes = isConnected;
  _despachoSilencioso = false;
  agrupar([&] {
    // A handler that fails on odd data costs that frame only; the socket's
    // loop never sees the error.
    try {
      accion();
    } catch (const std::exception& error) {
      _despachoSilencioso = false;
      debugLog("[ws] ", std::string("no se pudo aplicar un evento: ") + error.what());
    } catch (...) {
      _despachoSilencioso = false;
      debugLog("[ws] ", "no se pudo aplicar un evento");
    }
    if (!_despachoSilencioso || isConnected != conectadoAntes) notifyListeners();
  });
}

WorkspaceController::ManejadorDeEvento WorkspaceController::_manejadorDe(std::string_view type) {
  using C = WorkspaceController;
  static const std::unordered_map<std::string_view, ManejadorDeEvento> kManejadores{
      {"message.new", &C::_alLlegarMensaje},
      {"message.rejected", &C::_alRechazarseMensaje},
      {"message.updated", &C::_alActualizarseMensaje},
      {"message.delivered", &C::_alEntregarse},
      {"message.read", &C::_alLeerse},
      {"message.receipt", &C::_alAcusarse},
      {"read.sync", &C::_alLeerseEnOtroLado},
      {"typing", &C::_alEscribir},
      {"presence", &C::_alCambiarPresencia},
      {"chat.updated", &C::_alActualizarseChat},
      {"chat.removed", &C::_alQuitarseChat},
      {"chat.pinned", &C::_alFijarseChat},
      {"chat.pinned_message", &C::_alFijarseMensaje},
      {"chat.archived", &C::_aplicarArchivoOMarcaRemota},
      {"chat.marked_unread", &C::_aplicarArchivoOMarcaRemota},
      {"chat_filters.updated", &C::_alCambiarFiltros},
      {"message.starred", &C::_aplicarDestacadoRemoto},
      {"milestone.updated", &C::_alActualizarseTarea},
      {"label.updated", &C::_alActualizarseEtiqueta},
      {"label.deleted", &C::_alBorrarseEtiqueta},
      {"board.reordered", &C::_alReordenarseTablero},
      {"tablero.columnas", &C::_alCambiarColumnas},
      {"link.presence", &C::_alCambiarPresenciaDeEnlace},
      {"link.closed", &C::_alCerrarseEnlace},
      {"availability.updated", &C::_alCambiarDisponibilidad},
  };
  auto found = kManejadores.find(type);
  return found == kManejadores.end() ? nullptr : found->second;
}

void WorkspaceController::_handleWsEnvelope(const std::string& texto) {
  std::optional<SobreDeTiempoReal> sobre = leerSobre(texto);
  if (!sobre) return;
  // Only new messages keep the ids of the lists they were looked for in.
  if (sobre->type != "message.new") _idsDelTurno.olvidar();
  // Counted before anything is checked: the overview reloads whatever the
  // payload turns out to hold.
  if (cuentaComoCambio(sobre->type)) contadorDeCambios.setValue(contadorDeCambios.value() + 1);
  const ManejadorDeEvento manejador = _manejadorDe(sobre->type);
  const bool escribir = manejador ? (this->*manejador)(*sobre) : true;
  if (escribir && sobre->chatId) _persistChat(*sobre->chatId);
}

void WorkspaceController::_handleLegacyString(const std::string& texto) {
  if (Json* chat = _chatPorId(activeChatId)) {
    Json& mensajes = (*chat)["messages"];
    if (!mensajes.is_array()) mensajes = Json::array();
    mensajes.push_back(mensajeDeTexto(texto, _clock.nowMs()));
    (*chat)["lastMessage"] = texto;
    (*chat)["lastMessageTime"] = "Ahora";
  }
  if (irAlFinal) irAlFinal();
}

void WorkspaceController::_alRevocarseLaSesion() {
  sessionInvalid = true;
  isConnected = false;
  notifyListeners();
  if (onSesionPerdida) onSesionPerdida();
}

void WorkspaceController::notifyTyping() {
  if (!conectado() || activeChatId.empty()) return;
  _escritura.notificar(activeChatId);
}

bool WorkspaceController::mensajeMeMenciona(const Json& message) const {
  if (!_perfilId) return false;
  for (const Json& mencion : json::list(message, "mentions")) {
    if (mencion.is_string() && mencion.get_ref<const std::string&>() == *_perfilId) return true;
  }
  return false;
}

}  // namespace zavilo
