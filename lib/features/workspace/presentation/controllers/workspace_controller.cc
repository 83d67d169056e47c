// Construction, disposal, batched notification, the view-state setters and
// the lookups on the chat list that every other part of the controller uses.

#include "features/workspace/presentation/controllers/workspace_controller.h"

#include <exception>
#include <functional>
#include <utility>

#include "core/utils/utf16.h"
#include "features/workspace/data/local/noop_local_store.h"
#include "features/workspace/data/mock_workspace_data.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/domain/models/vista_previa_de_chat.h"
#include "features/workspace/presentation/controllers/historial_de_mensajes.h"

namespace zavilo {

namespace {

// Static, so that activeChat() can return a reference to it when the list is empty.
const Json& chatVacio() {
  static const Json vacio = {{"id", ""},          {"name", ""},          {"isGroup", false},
                             {"messages", Json::array()}, {"milestones", Json::array()}, {"labels", Json::array()}};
  return vacio;
}

}  // namespace

WorkspaceController::WorkspaceController() : WorkspaceController(Opciones{}) {}

// Members are initialised in the order the class declares them, not the order written here. _notas
// uses repository, _clock and _audio, so those have to be declared before it; the same goes for
// repository and _stickers.
WorkspaceController::WorkspaceController(Opciones opciones)
    : repository(std::move(opciones.repository)),
      deviceToken(std::move(opciones.deviceToken)),
      localStore(opciones.localStore ? std::move(opciones.localStore) : std::make_shared<NoopLocalStore>()),
      _clock(opciones.clock ? *opciones.clock : Clock::system()),
      _audio(opciones.audio ? std::move(opciones.audio) : crearAudioService()),
      _notas({_clock, *_audio, repository != nullptr, activeChatId, chatCerrado,
              [this]() -> const Json& { return json::list(activeChat(), "messages"); },
              [this] { notifyListeners(); }, avisoReproduccion},
             opciones.sonidoDeTransicion ? std::move(opciones.sonidoDeTransicion) : crearSonidoDeTransicion(),
             opciones.alOido ? std::move(opciones.alOido) : AlOidoNativo::crear()),
      _crearCliente(std::move(opciones.crearCliente)),
      _ventanasDeLeido(_clock, [this](const std::string& chatId) { _enviarLeido(chatId); }),
      _elector(std::move(opciones.elector)),
      _stickers({repository, _alive, [this] { notifyListeners(); }, _acciones, std::move(opciones.fabricaDeStickers)}) {
  // The default client gets the controller's clock, so a clock passed in the options also governs
  // the socket.
  if (!_crearCliente) {
    _crearCliente = [clock = &_clock](const std::string& uri) {
      WebSocketClient::Options options;
      options.clock = clock;
      return std::make_unique<WebSocketClient>(uri, std::move(options));
    };
  }
  if (conectado()) return;  // the view starts loadFromBackend
  // Reached only without a server: the sample data is complete at once, which is why chatsListos()
  // is true from the start in that mode.
  _chats = MockWorkspaceData::chats(this);
  _contacts = MockWorkspaceData::contacts();
  _initWebSocket();
}

WorkspaceController::~WorkspaceController() {
  if (!_disposed) dispose();
}

// The order matters. The flag and the token go first, so notifications stop and waiting coroutines
// see that the controller is gone. Pending chat copies and read marks are then sent while the chat
// list still exists, before the socket closes. _notas goes before _audio, which it was given to
// play through. A second call does nothing.
void WorkspaceController::dispose() {
  if (_disposed) return;
  _disposed = true;
  _alive.dispose();
  _alLeerLaCache.clear();
  for (AvisoFino* aviso : {&avisoEscritura, &avisoDisponibilidad, &avisoAcuses, &avisoMensajes, &avisoListaDeChats}) {
    aviso->dispose();
  }
  seleccion.dispose();
  avisoReproduccion.dispose();
  _guardarChatsPendientes();
  mandarLeidosPendientes();
  _escritura.cerrar();
  _wsSub.disconnect();
  if (_wsClient) _wsClient->disconnect();
  _envio._sendTimeouts.clear();
  _envio._envios.clear();
  progresoDeSubidas.cerrar();
  _notas.dispose();
  _audio->dispose();
}

// Inside agrupar() the notification is only noted down; the outermost group sends one for all of
// them.
void WorkspaceController::notifyListeners() {
  if (_profundidadDeGrupo > 0) {
    _avisoPendiente = true;
    return;
  }
  if (!_disposed) Notifier::notifyListeners();
}

// Runs the action and sends at most one full notification for the changes made in it. Groups may
// nest: the depth goes 1, 2, 1, 0, and only the step to 0 notifies, so three changes spread over
// two nested groups give one notification.
void WorkspaceController::agrupar(const std::function<void()>& accion) {
  ++_profundidadDeGrupo;
  std::exception_ptr error;
  try {
    accion();
  } catch (...) {
    // Held until the depth is restored and the noted notification sent. Leaving at once would keep
    // the depth above zero and silence every later notification.
    error = std::current_exception();
  }
  --_profundidadDeGrupo;
  if (_profundidadDeGrupo <= 0 && _avisoPendiente) {
    // Cleared before notifying, so a group opened by a listener starts with nothing pending.
    _avisoPendiente = false;
    if (!_disposed) Notifier::notifyListeners();
  }
  if (error) std::rethrow_exception(error);
}

// Unlike dispose(), this leaves the controller usable and drops the client object. Listeners hear
// of it only when isConnected really goes from true to false.
void WorkspaceController::desconectar() {
  _wsSub.disconnect();
  if (_wsClient) {
    _wsClient->disconnect();
    _wsClient.reset();
  }
  if (isConnected) {
    isConnected = false;
    if (!_disposed) notifyListeners();
  }
}

// Tells the notifiers of messages and of the chat list, not the listeners of the whole controller.
void WorkspaceController::_avisarMensajeDe(const std::string& chatId) {
  _despachoSilencioso = true;
  avisoMensajes.avisar(chatId);
  avisoListaDeChats.avisar();
}

bool WorkspaceController::chatsListos() const { return !conectado() || _listos; }

// Falls back to the first chat when activeChatId isn't in the list, and to an empty chat when the
// list is empty. The returned chat's id may therefore differ from activeChatId. The reference
// lasts only until the list changes.
const Json& WorkspaceController::activeChat() const {
  if (const Json* chat = _chatPorId(activeChatId)) return *chat;
  return _chats.empty() ? chatVacio() : _chats.front();
}

Json* WorkspaceController::_chatPorId(const std::string& id) {
  // The cast is sound because this overload runs on a non-const controller, so the chat found is
  // not const either.
  return const_cast<Json*>(std::as_const(*this)._chatPorId(id));
}

// Tells whether a pointer kept from before still points at the chat with this id. With a 16-byte
// Json, a list at 1000 and three chats, the addresses that pass are 1000, 1016 and 1032: 1040 is
// in range but leaves 8, and 1048 is past the end. The id is compared last, since another chat may
// now lie at that address.
bool WorkspaceController::sigueSiendo(const Json* chat, const std::string& id) const {
  // Compared as addresses only: a stale pointer is never read. The new list
  // may lie over the old one's storage, so a stale pointer inside its range
  // but between two maps is refused before it is read as one.
  const auto direccion = [](const Json* p) { return reinterpret_cast<std::uintptr_t>(p); };
  const std::uintptr_t desde = direccion(_chats.data());
  const std::uintptr_t aqui = direccion(chat);
  if (_chats.empty() || aqui < desde || aqui >= direccion(_chats.data() + _chats.size()) ||
      (aqui - desde) % sizeof(Json) != 0)
    return false;
  const std::string* chatId = idEnSuLugar(*chat);
  return chatId && *chatId == id;
}

// A chat without a readable id never matches. The pointer leads into _chats, so it must not be
// kept across a change of the list or a wait.
const Json* WorkspaceController::_chatPorId(const std::string& id) const {
  for (const Json& chat : _chats) {
    const std::string* chatId = idEnSuLugar(chat);
    if (chatId && *chatId == id) return &chat;
  }
  return nullptr;
}

// A missing, non-text or blank name gives nullopt. Trimming serves only that test: " Ana " is
// returned with its spaces.
std::optional<std::string> WorkspaceController::chatNameById(const std::string& id) const {
  const Json* chat = _chatPorId(id);
  if (!chat) return std::nullopt;
  auto name = json::find(*chat, "name");
  if (!name || !name->is_string() || trim(name->get_ref<const std::string&>()).empty()) return std::nullopt;
  return name->get<std::string>();
}

// The profile's id wins; the one learnt through availability stands in until it is known. Both may
// be unset.
std::optional<std::string> WorkspaceController::myUserId() const {
  return _perfilId ? _perfilId : _miIdDeDisponibilidad;
}

void WorkspaceController::_persistChat(const std::string& chatId) {
  Json* chat = _chatPorId(chatId);
  if (!chat) return;
  // Done at once on the live chat, since the copy to store is taken from it later.
  anotarTildeDeVistaPrevia(*chat);
  // A burst changes a chat once per frame: copying the whole map each time
  // cost more than the frame's message.
  _chatsPorGuardar.insert(chatId);
  _guardadoDeChats.pedir();
}

// Also called by dispose(), so the scheduled run is cancelled first. The set is emptied before the
// loop: an id added while writing waits for the next round and doesn't disturb this one.
void WorkspaceController::_guardarChatsPendientes() {
  _guardadoDeChats.cancelar();
  for (const std::string& chatId : std::exchange(_chatsPorGuardar, {})) {
    // The chat as it is now, or none once it went from the list.
    if (const Json* chat = _chatPorId(chatId)) _guardarSinEsperar(localStore->upsertChat(copiaParaGuardar(*chat)));
  }
}

Json WorkspaceController::copiaParaGuardar(const Json& chat) {
  // The store never keeps a chat's messages, so they are not copied.
  Json copia = Json::object();
  if (!chat.is_object()) return copia;
  // Keys are unique already: appended in order, none is looked up.
  auto& destino = copia.get_ref<Json::object_t&>();
  const auto& origen = chat.get_ref<const Json::object_t&>();
  destino.reserve(origen.size());
  for (const auto& par : origen) {
    if (par.first != "messages") destino.emplace_back(par.first, par.second);
  }
  return copia;
}

std::vector<Json> WorkspaceController::copiasParaGuardar(const std::vector<Json>& chats) {
  std::vector<Json> copias;
  copias.reserve(chats.size());
  for (const Json& chat : chats) copias.push_back(copiaParaGuardar(chat));
  return copias;
}

// These marks live outside the chat's map, so removing the chat doesn't clear them; a chat listed
// later under the same id would inherit them.
void WorkspaceController::_olvidarEstadoDelChat(const std::string& chatId) {
  _sinMasAnteriores.erase(chatId);
  _historiaCargada.erase(chatId);
  _recargasPendientes.erase(chatId);
}

void WorkspaceController::_guardarSinEsperar(Task<> escritura) {
  // A cache write that fails only costs the cached copy.
  spawnIgnoringFailure(std::move(escritura));
}

// --- view state ---

void WorkspaceController::setShowRightPanelOnMobile(bool value) {
  // The two mobile setters stay quiet when the value is unchanged; the setters after them notify
  // on every call.
  if (value == _showRightPanelOnMobile) return;
  _showRightPanelOnMobile = value;
  notifyListeners();
}

void WorkspaceController::setShowChatOnMobile(bool value) {
  if (value == _showChatOnMobile) return;
  _showChatOnMobile = value;
  notifyListeners();
}

void WorkspaceController::setLeftPanelMode(std::string value) {
  _leftPanelMode = std::move(value);
  notifyListeners();
}

void WorkspaceController::setShowRightSidebar(bool value) {
  _showRightSidebar = value;
  notifyListeners();
}

void WorkspaceController::setSearchContactQuery(std::string value) {
  _searchContactQuery = std::move(value);
  notifyListeners();
}

void WorkspaceController::setChatSearchQuery(std::string value) {
  _chatSearchQuery = std::move(value);
  notifyListeners();
}

void WorkspaceController::setChatFilter(std::string value) {
  _chatFilter = std::move(value);
  notifyListeners();
}

void WorkspaceController::setProfileInfo(std::string value) {
  _profileInfo = std::move(value);
  notifyListeners();
}

// Also opens the sidebar, while closeWorkspaceInfo() only returns the panel to "list" and leaves
// the sidebar as it is.
void WorkspaceController::openWorkspaceInfo() {
  rightPanelMode = "info";
  _showRightSidebar = true;
  notifyListeners();
}

void WorkspaceController::closeWorkspaceInfo() {
  rightPanelMode = "list";
  notifyListeners();
}

// Gives the message inside the chat's own list, so edits through the pointer change the chat, and
// it lasts only until that list changes. Returns null when the chat, its message array or a
// message with this text id is missing.
Json* WorkspaceController::_mensajePorId(const std::string& chatId, const std::string& id) {
  Json* chat = _chatPorId(chatId);
  if (!chat) return nullptr;
  auto messages = chat->find("messages");
  if (messages == chat->end() || !messages->is_array()) return nullptr;
  for (Json& message : *messages) {
    const Json* valor = json::find(message, "id");
    if (valor && valor->is_string() && valor->get_ref<const std::string&>() == id) return &message;
  }
  return nullptr;
}

}  // namespace zavilo
