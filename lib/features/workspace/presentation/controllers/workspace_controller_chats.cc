// Creating, opening and removing chats: groups, direct chats, the user's own
// chat, and a chat leaving the list (hidden, left or deleted).

#include <algorithm>
#include <utility>

#include "core/network/api_exception.h"
#include "core/runtime/debug_log.h"
#include "features/workspace/data/answer_reading.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

namespace {

// A chat as the server answers it, ready for the list.
Json conListas(Json chat) {
  // Adds a list where the key is missing; a value that is already there is left as it came.
  for (const char* clave : {"messages", "milestones"}) {
    if (!chat.contains(clave)) chat[clave] = Json::array();
  }
  return chat;
}

// A chat the server answered; one without its id could never be found
// again, so it fails the action instead of entering the list.
Task<Json> chatConId(Task<Json> pedido) {
  Json chat = co_await std::move(pedido);
  const Json* id = chat.is_object() ? json::find(chat, "id") : nullptr;
  // A non-object answer, a missing id, an id that is not text and an empty one all end in the same
  // failure.
  if (!id || !id->is_string() || id->get_ref<const std::string&>().empty()) {
    throw MalformedAnswer("el chat no trae \"id\"");
  }
  co_return chat;
}

// Looks at just two flags, so a broadcast counts as direct here, unlike in the reaction filter for
// blocked people.
bool esDirecto(const Json& chat) { return !json::flag(chat, "isGroup") && !json::flag(chat, "isSelf"); }

// The server's message when it answered with a status (even a blank one),
// else the fixed text.
std::string textoDeCreacion(const std::exception_ptr& error, const std::string& fijo) {
  // An `exception_ptr` cannot be inspected directly; rethrowing it is the way to reach its type.
  // An `ApiException` without a status falls through to the fixed text.
  try {
    std::rethrow_exception(error);
  } catch (const ApiException& api) {
    if (api.statusCode) return api.message;
  } catch (...) {
  }
  return fijo;
}

}  // namespace

void WorkspaceController::_activarChatNuevo(Json chat) {
  chat = conListas(std::move(chat));
  // Copied out now because the chat may be moved into the list below.
  const std::string id = json::text(chat, "id");
  if (Json* listado = _chatPorId(id)) {
    // The server handed back a chat that is already listed: it is updated
    // in place, never listed twice.
    for (auto it = chat.begin(); it != chat.end(); ++it) {
      // `conListas` adds an empty "messages" when the server sent none; copying that over would
      // wipe the history already loaded.
      if (it.key() == "messages" && !json::list(*listado, "messages").empty()) continue;
      (*listado)[it.key()] = it.value();
    }
  } else {
    _chats.push_back(std::move(chat));
  }
  // Sorting moves elements, so `listado` must not be used from here on. The chat is found by its
  // id instead.
  _sortChats();
  activeChatId = id;
  chatCerrado = false;
  _leftPanelMode = "chats";
  notifyListeners();
}

Task<std::optional<std::string>> WorkspaceController::createGroup(std::string name,
                                                                  std::vector<std::string> contactKeys,
                                                                  std::string creatorName) {
  // These point into `_contacts`, so they are valid only until that list changes. Everything
  // needed from them is copied out before the request is awaited.
  std::vector<const Json*> elegidos;
  for (const std::string& clave : contactKeys) {
    auto contacto = std::find_if(_contacts.begin(), _contacts.end(),
                                 [&](const Json& c) { return idDeContacto(c) == clave; });
    // A key that matches no contact is skipped without failing the action.
    if (contacto != _contacts.end()) elegidos.push_back(&*contacto);
  }
  if (!conectado()) {
    // Offline there is no server to give an id, so the clock's milliseconds stand in for it.
    const std::string id = std::to_string(_clock.nowMs());
    std::string invitados;
    // The separator is added from the second name on: two guests give "A, B", and a single one
    // gives "A".
    for (const Json* contacto : elegidos) invitados += (invitados.empty() ? "" : ", ") + json::text(*contacto, "name");
    _chats.push_back(Json{
        {"id", id},
        {"name", name},
        {"isGroup", true},
        {"unreadCount", 0},
        {"lastMessage", "Grupo de trabajo creado hoy por " + creatorName},
        {"lastMessageTime", "Ahora"},
        {"milestones", Json::array()},
        {"messages", Json::array({{{"id", "g_init"},
                                   {"sender", "Sistema"},
                                   {"type", "system"},
                                   {"time", "Ahora"},
                                   {"text", creatorName + " creó este espacio de trabajo e invitó a: " + invitados +
                                                "."}}})}});
    activeChatId = id;
    chatCerrado = false;
    _leftPanelMode = "chats";
    notifyListeners();
    co_return std::nullopt;
  }
  std::vector<std::string> ids;
  for (const Json* contacto : elegidos) {
    // A contact without an id cannot be named to the server, so it is left out of the request.
    if (!json::text(*contacto, "id").empty()) ids.push_back(json::text(*contacto, "id"));
  }
  PedidoDeAccion<Json> pedido;
  // `chatConId` turns an answer without a usable id into a failure, so `alConfirmar` can rely on
  // having one.
  pedido.pedir = [repo = repository, ids, name] { return chatConId(repo->createChat(true, ids, name, false)); };
  pedido.alConfirmar = [this](Json chat) { _activarChatNuevo(std::move(chat)); };
  pedido.siFalla("[chat] ", "no se pudo crear \"" + name + "\"", "");
  // Writes the user's message from the error itself, preferring the server's words; that is why
  // the text passed to `siFalla` is empty.
  pedido.redactar = [](const std::exception_ptr& error) {
    return textoDeCreacion(error, "No se pudo crear el grupo. Revisá la conexión y probá de nuevo.");
  };
  co_return co_await _acciones.primeroElServidor(std::move(pedido), "");
}

// Looks for a listed chat first, by person and then by name, and asks the server just when neither
// matches. True means a chat was opened.
Task<bool> WorkspaceController::openDirectChatWith(std::string name, std::string userId) {
  errorDeChatDirecto.reset();
  const Json* encontrado = nullptr;
  // Without an id nobody is matched by person: a chat whose peer is unknown
  // would answer for everybody.
  for (const Json& chat : _chats) {
    if (!userId.empty() && esDirecto(chat) && json::text(chat, "peerUserId") == userId) {
      encontrado = &chat;
      break;
    }
  }
  if (!encontrado) {
    for (const Json& chat : _chats) {
      // The name decides only for chats that carry no "peerUserId" at all. A chat named "Ana" with
      // peer "7" is therefore not opened for another "Ana" with id "9".
      if (esDirecto(chat) && !chat.contains("peerUserId") && json::text(chat, "name") == name) {
        encontrado = &chat;
        break;
      }
    }
  }
  if (encontrado) {
    openChat(json::text(*encontrado, "id"));
    setLeftPanelMode("chats");
    co_return true;
  }
  // Offline the result is false with no error text set.
  if (!conectado()) co_return false;
  if (userId.empty()) {
    // A chat with nobody is never asked for.
    errorDeChatDirecto = "No se pudo abrir el chat";
    co_return false;
  }
  auto vivo = _alive.token();
  auto repo = repository;
  std::exception_ptr fallo;
  try {
    Json chat = co_await chatConId(repo->createChat(false, {userId}, name, true));
    // The controller may have gone during the request, so the answer is dropped before any member
    // is touched.
    if (!vivo) co_return false;
    _activarChatNuevo(std::move(chat));
    co_return true;
  } catch (...) {
    fallo = std::current_exception();
  }
  // Logging uses no member, so it can come before the liveness check; the error fields below
  // cannot.
  debugLog("[chat] ", "no se pudo abrir el chat con " + userId + ": " + textoDelError(fallo));
  if (!vivo) co_return false;
  errorDeChatDirecto = textoParaMostrar(fallo, "No se pudo abrir el chat");
  loadError = errorDeChatDirecto;
  notifyListeners();
  co_return false;
}

Task<> WorkspaceController::openSelfChat() {
  if (!conectado()) co_return;
  auto vivo = _alive.token();
  auto repo = repository;
  std::exception_ptr fallo;
  try {
    Json chat = co_await chatConId(repo->openSelfChat());
    if (!vivo) co_return;
    if (!chat.contains("messages")) chat["messages"] = Json::array();
    // The id is kept apart because the chat is moved away in both branches.
    const std::string id = json::text(chat, "id");
    if (Json* listado = _chatPorId(id)) {
      // Messages already loaded survive the server's copy.
      Json cargados = json::list(*listado, "messages");
      *listado = std::move(chat);
      if (!cargados.empty()) (*listado)["messages"] = std::move(cargados);
    } else {
      _chats.push_back(std::move(chat));
    }
    _sortChats();
    _leftPanelMode = "chats";
    // Comes after the chat is in the list and sorted, so that opening by id can find it.
    openChat(id);
    co_return;
  } catch (...) {
    fallo = std::current_exception();
  }
  debugLog("[chat propio] ", "no se pudo abrir: " + textoDelError(fallo));
  if (!vivo) co_return;
  loadError = "No se pudo abrir tu chat";
  notifyListeners();
}

// A group is left by removing myself from its members; another chat is just hidden on the server.
// The local copy goes after the server agrees, or straight away when offline.
Task<std::optional<std::string>> WorkspaceController::deleteChatFromList(std::string chatId) {
  const Json* chat = _chatPorId(chatId);
  // Read before the wait, since `chat` points into a list that may be replaced meanwhile. A chat
  // that is not listed is treated as no group.
  const bool esGrupo = chat && json::flag(*chat, "isGroup");
  if (conectado()) {
    PedidoDeAccion<void> pedido;
    if (esGrupo) {
      // Leaving needs my own id: a request for nobody is never sent.
      const std::string yo = myUserId().value_or("");
      if (yo.empty() || chatId.empty()) co_return "No se pudo salir del grupo";
      pedido.pedir = [repo = repository, chatId, yo] { return repo->removeMember(chatId, yo); };
      pedido.siFalla("[chat] ", "no se pudo salir de " + chatId, "No se pudo salir del grupo", Redaccion::delServidor);
    } else {
      if (chatId.empty()) co_return "No se pudo eliminar el chat";
      pedido.pedir = [repo = repository, chatId] { return repo->hideChat(chatId); };
      pedido.siFalla("[chat] ", "no se pudo ocultar " + chatId, "No se pudo eliminar el chat", Redaccion::delServidor);
    }
    // A returned text means the request failed, and the chat stays in the list.
    if (auto fallo = co_await _acciones.primeroElServidor(std::move(pedido), "")) co_return fallo;
  }
  _removeChatLocally(chatId);
  co_return std::nullopt;
}

void WorkspaceController::_removeChatLocally(const std::string& chatId) {
  // Worked out before the active id changes below. The argument must not be `activeChatId` itself,
  // as it is a reference and would change with it; callers pass a copy of their own.
  const bool eraLaActiva = chatId == activeChatId;
  std::erase_if(_chats, [&](const Json& chat) { return json::text(chat, "id") == chatId; });
  if (eraLaActiva) {
    // The next chat in the list becomes active but stays closed; with none left the id is empty.
    activeChatId = _chats.empty() ? std::string() : json::text(_chats.front(), "id");
    chatCerrado = true;
  }
  _showChatOnMobile = false;
  _olvidarEstadoDelChat(chatId);
  _guardarSinEsperar(localStore->removeChat(chatId));
  notifyListeners();
}

Task<std::optional<std::string>> WorkspaceController::deleteWorkspace() {
  // Copied before the wait: the user may open another chat meanwhile, and the one that was asked
  // for is the one to remove.
  const std::string chatId = activeChatId;
  if (conectado()) {
    if (chatId.empty()) co_return "No se pudo eliminar el grupo de trabajo";
    PedidoDeAccion<void> pedido;
    pedido.pedir = [repo = repository, chatId] { return repo->deleteChat(chatId); };
    pedido.siFalla("[chat] ", "no se pudo eliminar " + chatId, "No se pudo eliminar el grupo de trabajo",
                   Redaccion::delServidor);
    if (auto fallo = co_await _acciones.primeroElServidor(std::move(pedido), "")) co_return fallo;
  }
  _removeChatLocally(chatId);
  co_return std::nullopt;
}

Task<std::optional<std::string>> WorkspaceController::leaveWorkspace() {
  const std::string chatId = activeChatId;
  if (conectado()) {
    // Leaving means removing my own id from the members, so without that id no request is sent.
    const std::string yo = myUserId().value_or("");
    if (chatId.empty() || yo.empty()) co_return "No se pudo salir del grupo de trabajo";
    PedidoDeAccion<void> pedido;
    pedido.pedir = [repo = repository, chatId, yo] { return repo->removeMember(chatId, yo); };
    pedido.siFalla("[chat] ", "no se pudo salir de " + chatId, "No se pudo salir del grupo de trabajo",
                   Redaccion::delServidor);
    if (auto fallo = co_await _acciones.primeroElServidor(std::move(pedido), "")) co_return fallo;
  }
  _removeChatLocally(chatId);
  co_return std::nullopt;
}

// Asks the server to show the chat again and then refreshes the list, which brings it back on
// screen. The refresh runs even if the first request failed; offline it returns at once.
Task<> WorkspaceController::mostrarChatYRecargar(std::string chatId) {
  if (conectado()) {
    auto repo = repository;
    try {
      co_await repo->mostrarChat(chatId);
    } catch (...) {
      debugLog("[chat] ", "no se pudo mostrar " + chatId + ": " + textoDelError(std::current_exception()));
    }
  }
  co_await refreshChats();
}

// Offline, a failed search and a search without matches all give an empty list, so the caller
// cannot tell them apart; a failure is logged.
Task<std::vector<Json>> WorkspaceController::searchUsers(std::string query) {
  if (!conectado()) co_return std::vector<Json>{};
  auto repo = repository;
  try {
    co_return co_await repo->searchUsers(query);
  } catch (...) {
    debugLog("[chat] ", "no se pudo buscar personas: " + textoDelError(std::current_exception()));
  }
  co_return std::vector<Json>{};
}

}  // namespace zavilo
