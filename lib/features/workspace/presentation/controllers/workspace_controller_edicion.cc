// Editing, deleting and reporting messages, and their receipts. A refused
// edit or deletion reloads the chat from the server instead of guessing
// what to put back; a refused deletion also brings back the pin and the
// star it took away.

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

#include "core/runtime/debug_log.h"
#include "core/utils/utf16.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/domain/models/mensaje_fijado.h"
#include "features/workspace/domain/models/vista_previa_de_chat.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

namespace {

// A message deleted for everyone stays in the feed as this.
void hacerLapida(Json& message) {
  // The entry keeps its id and its place in the list; only its content is emptied.
  message["deleted"] = true;
  message["text"] = "";
  message["type"] = "user";
  message["mediaUrl"] = nullptr;
}

std::string siONo(bool valor) { return valor ? "true" : "false"; }

}  // namespace

// What a deletion took away besides the message: the chat's pin and the
// starred record, so that a refusal can bring them back.
struct WorkspaceController::LoQueSeBorro {
  // Filled only when the deletion was for everyone and this message was the pinned one.
  CambioDeClaves pin;
  std::optional<MensajeDestacado> destacado;
  // Index in _destacados before the removal; it means something only when destacado is set.
  std::size_t posicion = 0;
  // The star on the message itself, kept apart from destacado because a message can be starred
  // without a record in the list.
  bool marcado = false;
};

// Needs the user's own message, already sent, not deleted, and with a numeric creation time; one
// without that time is refused because its age can't be known.
bool WorkspaceController::puedoBorrarParaTodos(const Json& message) const {
  const std::string status = json::text(message, "status");
  const Json* creado = json::find(message, "createdAtMs");
  if (!json::flag(message, "isMe") || json::flag(message, "deleted") || status == "failed" || status == "pending" ||
      !creado || !creado->is_number()) {
    return false;
  }
  // The limit itself is outside: a message exactly as old as the window can no longer be deleted
  // for everyone. The window's count is compared with milliseconds, so it has to be in that unit.
  return static_cast<double>(_clock.nowMs()) - creado->get<double>() <
         static_cast<double>(deleteForEveryoneWindow.count());
}

// Both windows must still be open, so the shorter one decides. The check through
// puedoBorrarParaTodos comes first also because it proves that createdAtMs exists and is a number,
// which the line below reads without asking.
bool WorkspaceController::puedoEditar(const Json& message) const {
  if (json::text(message, "type") != "user" || !puedoBorrarParaTodos(message)) return false;
  return static_cast<double>(_clock.nowMs()) - json::find(message, "createdAtMs")->get<double>() <
         static_cast<double>(editMessageWindow.count());
}

// Unsent messages don't count either way, as they never reached the server. One sent message that
// is too old blocks the whole selection, and a selection of only unsent ones gives false.
bool WorkspaceController::puedoBorrarSeleccionParaTodos() const {
  bool alguno = false;
  for (const Json& message : seleccionadosEnOrden()) {
    if (EnvioDeMensajes::esNoEnviado(message)) continue;
    if (!puedoBorrarParaTodos(message)) return false;
    alguno = true;
  }
  return alguno;
}

std::string WorkspaceController::motivoDeBorradoFallido(const std::exception_ptr& error) {
  // The zavilo:: prefix picks the free function; without it the name would find this member and
  // call itself forever.
  return zavilo::motivoDeBorradoFallido(error);
}

// Shows the edit at once in the message and, where it applies, in the chat's preview, then asks
// the server. An empty result means nothing went wrong, or that the message wasn't in memory; a
// text is the reason to show.
Task<std::optional<std::string>> WorkspaceController::editMessage(std::string messageId, std::string text) {
  // Fixed at the start: the user may open another chat while the request is under way, and
  // everything after it must still reach this one.
  const std::string chatId = activeChatId;
  std::optional<Json> copia = _mensajeEnMemoria(chatId, messageId);
  if (!copia) co_return std::nullopt;
  (*copia)["text"] = text;
  (*copia)["edited"] = true;
  Json& chat = *_chatPorId(chatId);
  *_mensajePorId(chatId, messageId) = *copia;
  // Looked up with find first, because indexing a missing key would add it to the chat as null.
  const Json antes = json::find(chat, "lastMessage") ? chat["lastMessage"] : Json();
  const bool cambioLaVista = aplicarEdicionAVistaPrevia(chat, *copia);
  if (cambioLaVista) _persistChat(chatId);
  notifyListeners();
  // The demo workspace keeps the edit, as it keeps its other changes.
  if (!conectado()) co_return std::nullopt;

  auto vivo = _alive.token();
  PedidoDeAccion<void> pedido;
  pedido.pedir = [repo = repository, chatId, messageId, text] { return repo->editMessage(chatId, messageId, text); };
  pedido.siFalla("[editar] ", "falló (" + messageId + ")", "No se pudo editar el mensaje", Redaccion::delServidor);
  std::exception_ptr fallo = co_await _acciones.intentar(pedido);
  if (!fallo) co_return std::nullopt;
  if (vivo && cambioLaVista) {
    // The chat is looked up again, as the reference from before the request may no longer be
    // valid. The old preview returns only if the edited text is still the one shown; a newer
    // message that took its place is left there.
    Json* actual = _chatPorId(chatId);
    if (actual && json::text(*actual, "lastMessage") == text) {
      (*actual)["lastMessage"] = antes;
      _persistChat(chatId);
    }
  }
  // The server's copy of the message replaces the edited one.
  if (vivo) co_await loadMessages(chatId);
  co_return EjecutorDeAcciones::textoDe(fallo, pedido);
}

// A message that never reached the server is only taken out of the sending queue. Any other
// disappears from memory first, and what went with it is kept in quitado until the server has
// answered.
Task<std::optional<std::string>> WorkspaceController::deleteMessage(std::string messageId, bool paraTodos) {
  const std::string chatId = activeChatId;
  const Json* message = _mensajePorId(chatId, messageId);
  if (!message) co_return std::nullopt;
  if (EnvioDeMensajes::esNoEnviado(*message)) {
    _envio.quitarMensajeNoEnviado(messageId);
    co_return std::nullopt;
  }
  LoQueSeBorro quitado = _borrarEnMemoria(chatId, messageId, paraTodos);
  seleccion.quitar(messageId);
  notifyListeners();
  if (!conectado()) co_return std::nullopt;

  auto vivo = _alive.token();
  PedidoDeAccion<void> pedido;
  pedido.pedir = [repo = repository, chatId, messageId, paraTodos] {
    return repo->deleteMessage(chatId, messageId, paraTodos);
  };
  pedido.alConfirmar = [this, chatId, messageId] {
    // The stored copy is deleted only after the server agrees, so a refusal still finds it there.
    _guardarSinEsperar(localStore->deleteMessage(chatId, messageId));
  };
  pedido.siFalla("[borrar] ", "falló (" + messageId + ", paraTodos=" + siONo(paraTodos) + ")", "");
  std::exception_ptr fallo = co_await _acciones.intentar(pedido);
  if (!fallo) co_return std::nullopt;
  if (!vivo) co_return motivoDeBorradoFallido(fallo);
  // The server no longer has the message, so the goal is already met: instead of restoring it, the
  // stored copy and the one in the feed, tombstone included, are removed.
  if (estadoDelError(fallo) == 404) {
    _guardarSinEsperar(localStore->deleteMessage(chatId, messageId));
    _quitarDelChat(chatId, {messageId});
    avisoMensajes.avisar(chatId);
    co_return std::string("Ese mensaje ya no existe");
  }
  // Reload first, restore after: the star is then put on the message the server returned. The
  // other way round, the reload could replace the message that had just been starred.
  co_await loadMessages(chatId);
  if (vivo) _devolverLoQueSeBorro(chatId, messageId, quitado);
  co_return motivoDeBorradoFallido(fallo);
}

// Takes the message away and returns what a refusal needs. The starred record goes even if the
// message itself isn't loaded in the chat. For the user alone the message leaves the feed; for
// everyone it stays as a tombstone and loses its pin.
WorkspaceController::LoQueSeBorro WorkspaceController::_borrarEnMemoria(const std::string& chatId,
                                                                        const std::string& messageId,
                                                                        bool paraTodos) {
  LoQueSeBorro quitado;
  auto registro = std::find_if(_destacados.begin(), _destacados.end(),
                               [&](const MensajeDestacado& destacado) { return destacado.messageId == messageId; });
  if (registro != _destacados.end()) {
    quitado.destacado = *registro;
    quitado.posicion = static_cast<std::size_t>(registro - _destacados.begin());
  }
  _sacarDeDestacados(messageId);
  Json* message = _mensajePorId(chatId, messageId);
  if (!message) return quitado;
  // Must be read before _quitarDelChat, which leaves this pointer invalid.
  quitado.marcado = esDestacado(*message);
  if (!paraTodos) {
    _quitarDelChat(chatId, {messageId});
    return quitado;
  }
  Json& chat = *_chatPorId(chatId);
  const Json* fijado = json::find(chat, "pinnedMessage");
  std::optional<MensajeFijado> pin = fijado ? MensajeFijado::fromMap(*fijado) : std::nullopt;
  if (pin && pin->messageId == messageId) {
    quitado.pin.poner(chat, "pinnedMessage", std::nullopt);
    _persistChat(chatId);
  }
  hacerLapida(*_mensajePorId(chatId, messageId));
  return quitado;
}

void WorkspaceController::_devolverLoQueSeBorro(const std::string& chatId, const std::string& messageId,
                                               const LoQueSeBorro& quitado) {
  _deshacerEnChat(chatId, quitado.pin);
  _volverADestacar(chatId, messageId, quitado.destacado, quitado.posicion, quitado.marcado);
  notifyListeners();
}

// Returns the ids that were really in the chat, in the order of the feed; ids not found there are
// missing from the result.
std::vector<std::string> WorkspaceController::_quitarDelChat(const std::string& chatId,
                                                             const std::vector<std::string>& ids) {
  std::vector<std::string> quitados;
  Json* chat = _chatPorId(chatId);
  // Checked through find before the indexing below, which would otherwise create an empty
  // "messages" in a chat that has none.
  const Json* mensajes = chat ? json::find(*chat, "messages") : nullptr;
  if (!mensajes || !mensajes->is_array()) return quitados;
  Json& lista = (*chat)["messages"];
  lista.erase(std::remove_if(lista.begin(), lista.end(),
                             [&](const Json& message) {
                               const std::string id = json::text(message, "id");
                               if (std::find(ids.begin(), ids.end(), id) == ids.end()) return false;
                               quitados.push_back(id);
                               return true;
                             }),
              lista.end());
  return quitados;
}

// Deletes the selection as a batch: everything leaves memory first, with a single notification,
// and then the requests go out. total counts the unsent messages too, while fallidos counts only
// what the server refused.
Task<ResultadoDeBorrado> WorkspaceController::eliminarVarios(bool paraTodos) {
  const std::string chatId = activeChatId;
  // Copied before the selection is cleared; afterwards there would be nothing to read.
  const std::vector<Json> elegidos = seleccionadosEnOrden();
  seleccion.limpiar();
  ResultadoDeBorrado resultado;
  resultado.total = static_cast<int>(elegidos.size());

  struct Borrado {
    std::string id;
    bool paraTodos;
    LoQueSeBorro quitado;
  };
  auto borrados = std::make_shared<std::vector<Borrado>>();
  for (const Json& message : elegidos) {
    const std::string id = json::text(message, "id");
    if (EnvioDeMensajes::esNoEnviado(message)) {
      _envio.quitarMensajeNoEnviado(id);
      continue;
    }
    // Each message by itself: one too old for everyone goes for me only.
    borrados->push_back({id, paraTodos && puedoBorrarParaTodos(message), {}});
  }
  if (borrados->empty()) co_return resultado;
  for (Borrado& borrado : *borrados) borrado.quitado = _borrarEnMemoria(chatId, borrado.id, borrado.paraTodos);
  notifyListeners();
  if (!conectado()) co_return resultado;

  auto vivo = _alive.token();
  auto repo = repository;
  auto store = localStore;
  auto idos = std::make_shared<std::vector<std::string>>();
  auto fallidos = std::make_shared<std::vector<std::string>>();
  auto motivo = std::make_shared<std::optional<std::string>>();
  // At most 4 requests run at a time. Each one catches its own failure, so a refused message
  // doesn't stop the others.
  co_await enParalelo(borrados->size(), 4, [=](std::size_t i) -> Task<> {
    const Borrado& borrado = (*borrados)[i];
    std::exception_ptr fallo;
    try {
      co_await repo->deleteMessage(chatId, borrado.id, borrado.paraTodos);
    } catch (...) {
      fallo = std::current_exception();
    }
    // A 404 counts as deleted, as in deleteMessage, and its id is noted so that the feed drops it
    // too.
    if (!fallo || estadoDelError(fallo) == 404) {
      if (fallo) idos->push_back(borrado.id);
      _guardarSinEsperar(store->deleteMessage(chatId, borrado.id));
    } else {
      fallidos->push_back(borrado.id);
      // The first failure to arrive gives the reason for the whole batch; later ones only reach
      // the log.
      if (!*motivo) *motivo = motivoDeBorradoFallido(fallo);
    }
    if (fallo) {
      debugLog("[borrar] ", "falló en lote (" + borrado.id + ", paraTodos=" + siONo(borrado.paraTodos) +
                                "): " + textoDelError(fallo));
    }
  });
  resultado.fallidos = static_cast<int>(fallidos->size());
  resultado.motivo = *motivo;
  if (!vivo) co_return resultado;
  if (!idos->empty()) {
    _quitarDelChat(chatId, *idos);
    avisoMensajes.avisar(chatId);
  }
  if (fallidos->empty()) co_return resultado;
  // One reload serves all the refused messages, and only then are their pins and stars put back.
  co_await loadMessages(chatId);
  if (!vivo) co_return resultado;
  std::vector<std::string> deNuevo;
  for (const Borrado& borrado : *borrados) {
    if (std::find(fallidos->begin(), fallidos->end(), borrado.id) == fallidos->end()) continue;
    _devolverLoQueSeBorro(chatId, borrado.id, borrado.quitado);
    const Json* message = _mensajePorId(chatId, borrado.id);
    // The reload may not have brought the message back, or not in a form that can be selected;
    // such ids are left out.
    if (message && mensajeSeleccionable(*message)) deNuevo.push_back(borrado.id);
  }
  // The user sees which messages stayed, if the chat is still the open one.
  if (activeChatId == chatId) seleccion.agregar(deNuevo);
  co_return resultado;
}

// Nothing changes on screen beforehand, so the request carries no undo step.
Task<std::optional<std::string>> WorkspaceController::denunciarMensaje(std::string messageId, std::string reason,
                                                                       std::string details) {
  PedidoDeAccion<void> pedido;
  pedido.pedir = [repo = repository, messageId, reason, details] {
    return repo->reportMessage(messageId, reason, details);
  };
  pedido.siFalla("[chat] ", "falló la denuncia de " + messageId, "No se pudo enviar la denuncia",
                 Redaccion::delServidor);
  return _acciones.primeroElServidor(std::move(pedido), "Sin conexión con el servidor");
}

Task<Json> WorkspaceController::acusesDeMensaje(std::string chatId, std::string messageId) {
  if (conectado()) return repository->fetchMessageReceipts(std::move(chatId), std::move(messageId));
  // The lambda captures nothing, so the task doesn't depend on the temporary it was called from.
  // The co_return after the throw is never reached, but it is what makes the lambda a coroutine.
  return []() -> Task<Json> {
    throw std::logic_error("La info del mensaje necesita conexión con el server");
    co_return Json();
  }();
}

// Copies in the order of the feed, not of the tapping; being copies, they stay valid while
// messages are deleted.
std::vector<Json> WorkspaceController::seleccionadosEnOrden() const {
  Json elegidos = seleccion.seleccionadosEnOrden(json::list(activeChat(), "messages"));
  return elegidos.get<std::vector<Json>>();
}

}  // namespace zavilo
