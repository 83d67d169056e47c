// Realtime events that change chats rather than messages: the chat map
// itself and its marks, its task board, the active chat's access links and
// people's availability. Each ends the frame in one full notification.

#include <algorithm>

#include "features/workspace/domain/models/availability.h"
#include "features/workspace/domain/models/tablero_por_estado.h"
#include "features/workspace/presentation/controllers/eventos_de_chat.h"
#include "features/workspace/presentation/controllers/lista_de_chats.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

// Most handlers find their chat through the envelope's id, check the payload's shape, let a helper
// change the chat map in place and answer the dispatcher with a bool. They work on elements of
// _chats itself, so sorting, moving or erasing chats makes earlier pointers unreliable, and those
// steps come after the last use of the pointer. Where a payload is not enough to update local
// state, as with filters or an unknown link, a fetch is spawned instead. Link events count only
// for the active chat, since chatLinks holds just that chat's links.
Json* WorkspaceController::_chatDelSobre(const SobreDeTiempoReal& sobre) {
  return sobre.chatId ? _chatPorId(*sobre.chatId) : nullptr;
}

void WorkspaceController::_reubicarChat(const Json& chat) {
  // Matched by address, so the argument must be the element of _chats itself; a copy with the same
  // id is not found and nothing moves.
  const auto encontrado = std::find_if(_chats.begin(), _chats.end(), [&](const Json& c) { return &c == &chat; });
  if (!conectado() || encontrado == _chats.end()) return;
  const auto desde = static_cast<std::size_t>(encontrado - _chats.begin());
  std::vector<std::int64_t> claves;
  claves.reserve(_chats.size());
  bool otrosEnOrden = true;
  std::optional<std::int64_t> anterior;
  for (std::size_t i = 0; i < _chats.size(); ++i) {
    claves.push_back(lista_de_chats::claveDeOrden(_chats[i]));
    if (i == desde) continue;
    // Moving one chat is enough only if the others already run from newest to oldest. One pair out
    // of order sends the work to the full sort.
    otrosEnOrden = otrosEnOrden && (!anterior || claves[i] <= *anterior);
    anterior = claves[i];
  }
  if (!otrosEnOrden) {
    _sortChats();
    return;
  }
  // Newest first, ties in their present order: the chat goes after every
  // other chat that is newer, and after the equal ones that preceded it.
  std::size_t destino = 0;
  // Counts the chats that must precede this one, which gives its index once it is taken out. Keys
  // 50, 40, 30, 45 with the last one moving: only 50 is greater, so destino is 1 and the order
  // becomes 50, 45, 40, 30.
  for (std::size_t i = 0; i < claves.size(); ++i) {
    if (i != desde && (claves[i] > claves[desde] || (claves[i] == claves[desde] && i < desde))) ++destino;
  }
  auto inicio = _chats.begin();
  // Each rotation shifts only the chats between the two positions by one and keeps their relative
  // order. Afterwards the caller's reference names whichever chat now sits in the old position.
  if (destino < desde) std::rotate(inicio + destino, inicio + desde, inicio + desde + 1);
  if (destino > desde) std::rotate(inicio + desde, inicio + desde + 1, inicio + destino + 1);
}

bool WorkspaceController::_alActualizarseChat(SobreDeTiempoReal& sobre) {
  if (!sobre.chatId || !sobre.payload.is_object()) return false;
  const std::string& chatId = *sobre.chatId;
  Json* chat = _chatPorId(chatId);
  if (!chat) {
    // An unknown chat is added only if the payload yields a whole one; the listeners are notified
    // in either case.
    if (std::optional<Json> nuevo = chatNuevoDesde(sobre.payload)) {
      _chats.push_back(std::move(*nuevo));
      _sortChats();
    }
    notifyListeners();
    return true;
  }
  // Whether the reload request is new is judged before the chat takes it.
  const auto recargas = _recargasNuevas({copiaParaGuardar(*chat)}, {sobre.payload});
  const bool reordenar = aplicarChatActualizado(*chat, sobre.payload, _isViewingChat(chatId));
  // Last use of chat: the move can put another chat behind the pointer, so the lines below go by
  // chatId.
  if (reordenar) _reubicarChat(*chat);
  // Stored here only when the order changed or a reload was requested.
  if (reordenar || !recargas.empty()) _persistChat(chatId);
  for (const auto& [id, desde] : recargas) spawn(_recargarRetenidos(id, desde), "[chat] ");
  notifyListeners();
  return true;
}

bool WorkspaceController::_alQuitarseChat(SobreDeTiempoReal& sobre) {
  if (!sobre.chatId) return false;
  const std::string chatId = *sobre.chatId;
  // Erased before the next active chat is chosen, so that front() below is a chat that remains. A
  // chat without an id is never matched.
  std::erase_if(_chats, [&](const Json& chat) { return json::optionalText(chat, "id") == chatId; });
  if (chatId == activeChatId && !_chats.empty()) {
    // The selection belongs to the chat that has just gone, so it is emptied before the first
    // remaining chat becomes active.
    seleccion.limpiar();
    activeChatId = json::text(_chats.front(), "id");
    chatCerrado = true;
  }
  _olvidarEstadoDelChat(chatId);
  _guardarSinEsperar(localStore->removeChat(chatId));
  notifyListeners();
  return false;
}

bool WorkspaceController::_alFijarseChat(SobreDeTiempoReal& sobre) {
  Json* chat = _chatDelSobre(sobre);
  // When aplicarFijado reports no change, there is no notification.
  if (!chat || !sobre.payload.is_object() || !aplicarFijado(*chat, sobre.payload)) return false;
  notifyListeners();
  return true;
}

bool WorkspaceController::_alFijarseMensaje(SobreDeTiempoReal& sobre) {
  if (!_chatDelSobre(sobre) || !sobre.payload.is_object()) return false;
  const Json* fijado = json::find(sobre.payload, "pinnedMessage");
  // A missing key is passed on as null, the same as an explicit null. The dereference is sound
  // because _chatDelSobre found a chat, which requires an id in the envelope.
  _ponerMensajeFijado(*sobre.chatId, fijado ? *fijado : Json());
  return true;
}

bool WorkspaceController::_aplicarArchivoOMarcaRemota(SobreDeTiempoReal& sobre) {
  Json* chat = _chatDelSobre(sobre);
  if (!chat || !sobre.payload.is_object() ||
      !aplicarArchivoOMarcaRemota(sobre.type, *chat, sobre.payload, _isViewingChat(*sobre.chatId)))
    return false;
  notifyListeners();
  return true;
}

bool WorkspaceController::_alCambiarFiltros(SobreDeTiempoReal&) {
  // The payload is not read: the event only says that the filters changed, and the fetch brings
  // their content.
  spawn(refreshChatFilters(), "[filtros] ");
  return true;
}

bool WorkspaceController::_aplicarDestacadoRemoto(SobreDeTiempoReal& sobre) {
  const Json* chatId = json::find(sobre.payload, "chatId");
  const Json* messageId = json::find(sobre.payload, "messageId");
  // Without both ids as strings there is nothing to star, and the event ends without touching any
  // state.
  if (!chatId || !chatId->is_string() || !messageId || !messageId->is_string()) return true;
  const Json* starredAt = json::find(sobre.payload, "starredAt");
  std::optional<std::int64_t> momento;
  if (starredAt && !starredAt->is_null()) {
    // An absent or null starredAt is accepted and leaves momento empty; a value that does not read
    // as an integer rejects the event.
    momento = json::asInteger(*starredAt);
    if (!momento) return false;
  }
  if (_ponerDestacado(chatId->get<std::string>(), messageId->get<std::string>(), json::flag(sobre.payload, "starred"),
                      std::nullopt, momento))
    notifyListeners();
  return true;
}

bool WorkspaceController::_alActualizarseTarea(SobreDeTiempoReal& sobre) {
  Json* chat = _chatDelSobre(sobre);
  if (!chat || !sobre.payload.is_object()) return false;
  // aplicarTarea may hand back a message that needs storing. The notification follows either way.
  if (std::optional<Json> marcado = aplicarTarea(*chat, sobre.payload))
    _guardarSinEsperar(localStore->upsertMessage(*sobre.chatId, std::move(*marcado)));
  notifyListeners();
  return true;
}

bool WorkspaceController::_alActualizarseEtiqueta(SobreDeTiempoReal& sobre) {
  Json* chat = _chatDelSobre(sobre);
  if (!chat || !sobre.payload.is_object()) return false;
  // No notification from here; the same holds for deleting a label, reordering the board and
  // changing its columns.
  aplicarEtiqueta(*chat, sobre.payload);
  return true;
}

bool WorkspaceController::_alBorrarseEtiqueta(SobreDeTiempoReal& sobre) {
  Json* chat = _chatDelSobre(sobre);
  if (!chat || !sobre.payload.is_object()) return false;
  borrarEtiqueta(*chat, sobre.payload);
  return true;
}

bool WorkspaceController::_alReordenarseTablero(SobreDeTiempoReal& sobre) {
  Json* chat = _chatDelSobre(sobre);
  if (!chat || !sobre.payload.is_object()) return false;
  aplicarOrdenDeTablero(*chat, sobre.payload);
  return true;
}

bool WorkspaceController::_alCambiarColumnas(SobreDeTiempoReal& sobre) {
  Json* chat = _chatDelSobre(sobre);
  const Json* estados = json::find(sobre.payload, "estados");
  if (!chat || !estados || !estados->is_array()) return false;
  // An array that does not form a valid board leaves the present columns as they are.
  if (std::optional<TableroPorEstado> tablero = TableroPorEstado::fromJson(*estados))
    _tareas.aplicarTableroAlChat(*chat, *tablero);
  return true;
}

bool WorkspaceController::_alCambiarPresenciaDeEnlace(SobreDeTiempoReal& sobre) {
  if (!_chatDelSobre(sobre) || *sobre.chatId != activeChatId || !sobre.payload.is_object()) return false;
  // The event names a link that chatLinks does not hold, so the whole list is fetched;
  // loadChatLinks then notifies by itself if the result differs.
  if (aplicarPresenciaDeEnlace(chatLinks, sobre.payload) == PresenciaDeEnlace::desconocida)
    spawn(loadChatLinks(), "[enlaces] ");
  notifyListeners();
  return true;
}

bool WorkspaceController::_alCerrarseEnlace(SobreDeTiempoReal& sobre) {
  if (!_chatDelSobre(sobre) || *sobre.chatId != activeChatId || !sobre.payload.is_object()) return false;
  // Notifies only when the closing changed chatLinks.
  if (aplicarEnlaceCerrado(chatLinks, sobre.payload)) notifyListeners();
  return true;
}

bool WorkspaceController::_alCambiarDisponibilidad(SobreDeTiempoReal& sobre) {
  const Json* userId = json::find(sobre.payload, "userId");
  const Json* disponibilidad = json::find(sobre.payload, "availability");
  if (!userId || !userId->is_string() || !disponibilidad || !disponibilidad->is_object()) return true;
  const std::string& id = userId->get_ref<const std::string&>();
  ++_availabilityVersion;
  // If the option cannot be read, the person's earlier one stays, though the version has gone up
  // and both notices still go out.
  if (std::optional<AvailabilityOption> opcion = AvailabilityOption::fromJson(*disponibilidad)) {
    availabilityByUser[id] = std::move(*opcion);
  }
  avisoDisponibilidad.avisar(id);
  notifyListeners();
  return true;
}

}  // namespace zavilo
