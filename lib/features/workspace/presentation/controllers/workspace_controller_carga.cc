// Start-up loading (cache, profile, server lists, socket) and the refreshes
// of the chat list and the contacts.

#include <algorithm>
#include <exception>
#include <limits>
#include <set>
#include <stdexcept>
#include <utility>

#include <unicode/unistr.h>

#include "core/runtime/debug_log.h"
#include "core/utils/utf16.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"
#include "features/workspace/presentation/controllers/lista_de_chats.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

namespace {

// Shown when the server phase ends in a 401; `kSinDatos` is the fallback text for other failures
// that leave no chats to show.
constexpr std::string_view kSesionAjena = "La sesión no corresponde a este servidor";
constexpr std::string_view kSinDatos = "No se pudieron cargar los datos";

// A contact as a map of texts: every value in its text form, a missing one
// (null) as "".
Json comoMapaDeTextos(const Json& contacto) {
  Json textos = Json::object();
  // For example, {"phone": null} becomes {"phone": ""}. A value with no plain text form is kept as
  // its JSON dump, so no key is lost.
  for (const auto& [clave, valor] : contacto.items()) {
    if (valor.is_null()) {
      textos[clave] = "";
    } else if (auto texto = json::asText(valor)) {
      textos[clave] = *texto;
    } else {
      textos[clave] = json::dump(valor);
    }
  }
  return textos;
}

// Goes through ICU because upper case is not a byte-by-byte matter in UTF-8: "ñ" gives "Ñ", and
// "ß" grows into "SS". The explicit length means the view needs no terminating zero.
std::string enMayusculas(std::string_view texto) {
  std::string salida;
  icu::UnicodeString::fromUTF8(icu::StringPiece(texto.data(), static_cast<int32_t>(texto.size())))
      .toUpper()
      .toUTF8String(salida);
  return salida;
}

// The text under a key of the profile: none when absent or null; a value of
// another kind ends the profile phase, as the server broke its contract.
std::optional<std::string> textoDelPerfil(const Json& perfil, std::string_view clave) {
  const Json* valor = json::find(perfil, clave);
  if (!valor || valor->is_null()) return std::nullopt;
  // `_fasePerfil` catches this and logs it, so start-up goes on to the server phase.
  if (!valor->is_string()) throw std::runtime_error("el perfil trae \"" + std::string(clave) + "\" que no es texto");
  return valor->get<std::string>();
}

// A capability is a number that counts as on from 1 upwards: 1 and 2 give true, 0 and 0.5 give
// false. A missing map, a missing key or a value that is no number gives false.
bool capacidad(const Json* capacidades, std::string_view clave) {
  if (!capacidades) return false;
  const Json* valor = json::find(*capacidades, clave);
  auto numero = valor ? json::asReal(*valor) : std::nullopt;
  return numero && *numero >= 1;
}

// Callers treat an empty result as a chat that cannot be matched, and skip it instead of pairing
// it with another one.
std::optional<std::string> idDe(const Json& chat) {
  const Json* id = json::find(chat, "id");
  return id ? json::asString(*id) : std::nullopt;
}

}  // namespace

// Runs three phases in order: cached data, profile, server lists. Each of them handles its own
// failures, so a broken cache or profile does not keep the next phase from running. Without a
// connection it just releases the callbacks waiting for the cache.
Task<> WorkspaceController::loadFromBackend() {
  if (!conectado()) {
    _cacheLeidaYa();
    co_return;
  }
  // The token is taken before the first wait and tested after each one, since the controller may
  // be gone by the time the coroutine resumes.
  auto vivo = _alive.token();
  loadError.reset();
  sessionInvalid = false;
  _listos = false;
  co_await _faseLocal();
  if (!vivo) co_return;
  // The loading state is for an empty screen; with cached chats the user sees those while the
  // server answers.
  initialLoading = _chats.empty();
  notifyListeners();
  // Released before the network phases, so those waiting for the cache do not wait for the server.
  _cacheLeidaYa();
  co_await _fasePerfil();
  if (!vivo) co_return;
  co_await _faseDelServidor();
}

// Runs the callback at once if the cache phase is over, otherwise queues it for `_cacheLeidaYa`. A
// disposed controller drops it.
void WorkspaceController::alLeerLaCache(std::function<void()> hecho) {
  if (_disposed) return;
  if (_cacheLeida) {
    hecho();
    return;
  }
  _alLeerLaCache.push_back(std::move(hecho));
}

void WorkspaceController::_cacheLeidaYa() {
  _cacheLeida = true;
  // Taken out first: a callback may ask again, or dispose the controller.
  for (auto& hecho : std::exchange(_alLeerLaCache, {})) hecho();
}

Task<> WorkspaceController::_faseLocal() {
  auto vivo = _alive.token();
  auto store = localStore;
  try {
    co_await store->init();
    if (!vivo) co_return;
    std::vector<Json> chats = co_await store->loadChats();
    if (!vivo) co_return;
    if (!chats.empty()) {
      _chats = std::move(chats);
      for (Json& chat : _chats) {
        // Gives each cached chat a message list, replacing a value of another kind, so later code
        // can treat "messages" as an array.
        if (!json::find(chat, "messages") || !chat["messages"].is_array()) chat["messages"] = Json::array();
      }
      // Sorting comes first because the automatic selection takes the front chat.
      _sortChats();
      _autoSeleccionarPrimerChat();
      spawn(loadMessages(activeChatId), "[chat] ");
    }
    std::vector<Json> contactos = co_await store->loadContacts();
    if (!vivo) co_return;
    // An empty cache leaves the current contacts alone, as `_reemplazarContactos` would clear
    // them.
    if (!contactos.empty()) _reemplazarContactos(contactos);
    co_await _hydrateWallpapers();
  } catch (...) {
    debugLog("[local] ", "no se pudo leer la caché: " + textoDelError(std::current_exception()));
  }
}

Task<> WorkspaceController::_fasePerfil() {
  auto vivo = _alive.token();
  auto repo = repository;
  try {
    Json perfil = co_await repo->fetchMe();
    if (!vivo) co_return;
    _aplicarPerfil(perfil);
  } catch (...) {
    debugLog("[perfil] ", "no se pudo leer el perfil: " + textoDelError(std::current_exception()));
  }
}

void WorkspaceController::_aplicarPerfil(const Json& perfil) {
  // Applied key by key in this order: a key of the wrong kind stops here and
  // leaves the later ones as they were.
  const Json& politicas = json::map(perfil, "policies");
  const Json* capacidades = json::find(perfil, "capacidades");
  // Capabilities of the wrong kind count as absent, which turns both flags below off.
  if (capacidades && !capacidades->is_object()) capacidades = nullptr;

  _perfilId = textoDelPerfil(perfil, "id");
  // The name wins over the username; with neither, the previous `profileName` stays. The phone and
  // username below are emptied instead when missing.
  if (auto nombre = textoDelPerfil(perfil, "name")) {
    profileName = *nombre;
  } else if (auto usuario = textoDelPerfil(perfil, "username")) {
    profileName = *usuario;
  }
  profilePhone = textoDelPerfil(perfil, "phone").value_or("");
  profileUsername = textoDelPerfil(perfil, "username").value_or("");
  profileAvatarUrl = textoDelPerfil(perfil, "avatarUrl");
  // A missing or non-numeric policy keeps the current window. A number that has no integer form
  // gives a window of zero.
  if (const Json* ms = json::find(politicas, "deleteForEveryoneMs"); ms && ms->is_number()) {
    deleteForEveryoneWindow = std::chrono::milliseconds(json::asInteger(*ms).value_or(0));
  }
  if (const Json* ms = json::find(politicas, "editMessageMs"); ms && ms->is_number()) {
    editMessageWindow = std::chrono::milliseconds(json::asInteger(*ms).value_or(0));
  }
  usaColumnasPorEstado = capacidad(capacidades, "columnasPorEstado");
  puedeRegistrarTrabajo = capacidad(capacidades, "registrarTrabajo");
  if (const Json* bytes = json::find(politicas, "maxUploadBytes"); bytes && bytes->is_number()) {
    std::int64_t limite = json::asInteger(*bytes).value_or(0);
    // Zero or a negative limit is ignored and the previous one stays.
    if (limite > 0) maxUploadBytes = limite;
  }
  // Comes after the name has been settled, because the letter may be derived from it.
  profileAvatarChar = _letraDeAvatar(perfil, profileName);
}

// A non-empty "avatarChar" from the server is used as it is; otherwise the first character of the
// name is upper-cased, so "ñandú" gives "Ñ".
std::string WorkspaceController::_letraDeAvatar(const Json& perfil, const std::string& nombre) {
  const Json* letra = json::find(perfil, "avatarChar");
  if (letra && letra->is_string() && !letra->get_ref<const std::string&>().empty()) return letra->get<std::string>();
  return enMayusculas(primerCaracter(nombre));
}

// Failing to fetch the chats ends this phase in the error branch, while failing to fetch the
// contacts does not: `_traerContactos` swallows its own errors.
Task<> WorkspaceController::_faseDelServidor() {
  auto vivo = _alive.token();
  auto repo = repository;
  std::exception_ptr fallo;
  try {
    std::uint64_t pedido = _pedidosDeChats.pedir();
    std::vector<Json> nuevos = co_await repo->fetchChats();
    if (!vivo) co_return;
    // A refresh that started later and already answered holds a newer list.
    if (_pedidosDeChats.aceptar(pedido)) {
      // Needs both lists, so it runs while `_chats` still holds the old one. The same goes for the
      // merge and the clean-up that follow.
      _cambiosEnCamino.conservar(pedido, _chats, nuevos);
      auto recargas = _fusionarListaDeChats(nuevos, /*marcarVistos=*/false);
      _olvidarChatsQueNoEstan(nuevos);
      _chats = std::move(nuevos);
      _sortChats();
      _guardarSinEsperar(localStore->upsertChats(copiasParaGuardar(_chats)));
      // Spawned after the new list is in place, because `_recargarRetenidos` looks the chat up by
      // id.
      for (auto& [chatId, desde] : recargas) spawn(_recargarRetenidos(chatId, desde), "[chat] ");
    }
    // Set even when this answer was dropped, since then a newer one has already been applied.
    _hayDatosFrescos = true;
    co_await _traerContactos();
    if (!vivo) co_return;
    _autoSeleccionarPrimerChat();
    initialLoading = false;
    _listos = true;
    notifyListeners();
    // Covers an active chat whose history the local phase did not load, such as the one just
    // selected after an empty cache.
    if (!_chats.empty() && !_historiaCargada.count(activeChatId)) spawn(loadMessages(activeChatId), "[chat] ");
    _initWebSocket();
    spawn(refreshAvailability(), "[disponibilidad] ");
    spawn(refreshChatFilters(), "[filtros] ");
  } catch (...) {
    fallo = std::current_exception();
  }
  if (!fallo || !vivo) co_return;

  initialLoading = false;
  _listos = true;
  // A 401 stops here, before the socket is opened; other failures go on and open it.
  if (estadoDelError(fallo) == 401) {
    sessionInvalid = true;
    loadError = std::string(kSesionAjena);
    notifyListeners();
    co_return;
  }
  loadError.reset();
  // With chats on screen the failure stays silent. The text is set when there is nothing else to
  // show.
  if (_chats.empty()) loadError = textoParaMostrar(fallo, kSinDatos);
  notifyListeners();
  _initWebSocket();
}

// True means the contacts were replaced. A failure, an overtaken answer or a controller that is
// gone gives false. It does not notify, so the caller decides when to repaint.
Task<bool> WorkspaceController::_traerContactos() {
  auto vivo = _alive.token();
  auto repo = repository;
  try {
    std::uint64_t pedido = _pedidosDeContactos.pedir();
    std::vector<Json> contactos = co_await repo->fetchContacts();
    if (!vivo || !_pedidosDeContactos.aceptar(pedido)) co_return false;
    _reemplazarContactos(contactos);
    // Saves `_contacts` rather than the raw answer, so the cache holds the same text maps as
    // memory.
    _guardarSinEsperar(localStore->upsertContacts(_contacts));
    co_return true;
  } catch (...) {
    debugLog("[contactos] ", "no se pudieron traer los contactos: " + textoDelError(std::current_exception()));
  }
  co_return false;
}

Task<> WorkspaceController::refreshContacts() {
  if (!conectado()) co_return;
  auto vivo = _alive.token();
  bool traidos = co_await _traerContactos();
  if (vivo && traidos) notifyListeners();
}

// Follows the same steps as the chat part of `_faseDelServidor`, but also marks the chat being
// viewed as read and reloads the blocked people. On failure the current list stays.
Task<> WorkspaceController::refreshChats() {
  if (!conectado()) co_return;
  auto vivo = _alive.token();
  auto repo = repository;
  try {
    std::uint64_t pedido = _pedidosDeChats.pedir();
    std::vector<Json> nuevos = co_await repo->fetchChats();
    if (!vivo || !_pedidosDeChats.aceptar(pedido)) co_return;
    _cambiosEnCamino.conservar(pedido, _chats, nuevos);
    auto recargas = _fusionarListaDeChats(nuevos, /*marcarVistos=*/true);
    _olvidarChatsQueNoEstan(nuevos);
    _chats = std::move(nuevos);
    // The server lists chats in an order of its own; on screen they keep
    // the list's, so a refresh without news moves nothing.
    _sortChats();
    _guardarSinEsperar(localStore->upsertChats(copiasParaGuardar(_chats)));
    notifyListeners();
    spawn(cargarBloqueados(), "[bloqueos] ");
    for (auto& [chatId, desde] : recargas) spawn(_recargarRetenidos(chatId, desde), "[chat] ");
  } catch (...) {
    debugLog("[chat] ", "no se pudo refrescar la lista: " + textoDelError(std::current_exception()));
  }
}

// Prepares the server's list to replace `_chats`: it carries over loaded messages and unsent
// previews, and returns the chats that need a reload with the time to start from. It empties the
// old message lists, so the caller must replace `_chats` right after.
std::vector<std::pair<std::string, std::int64_t>> WorkspaceController::_fusionarListaDeChats(std::vector<Json>& nuevos,
                                                                                             bool marcarVistos) {
  std::erase_if(nuevos, [](const Json& chat) { return !chat.is_object(); });
  // Compares reload marks with the old list, so it cannot wait until `_chats` has been replaced.
  auto recargas = _recargasNuevas(_chats, nuevos);
  // Pointers into `_chats` hold because nothing is added to or removed from it during the merge.
  // Chats with no messages are left out, as they have nothing to carry over.
  std::map<std::string, Json*> cargados;
  for (Json& chat : _chats) {
    auto id = idDe(chat);
    const Json* mensajes = json::find(chat, "messages");
    if (id && mensajes && mensajes->is_array() && !mensajes->empty()) cargados.emplace(*id, &chat);
  }
  for (Json& chat : nuevos) {
    auto id = idDe(chat);
    auto cargado = id ? cargados.find(*id) : cargados.end();
    if (cargado != cargados.end()) {
      lista_de_chats::conservarVistaPreviaSinEnviar(*cargado->second, chat);
      // The old list is dropped with the old chat map right after, so it
      // is moved rather than copied.
      chat["messages"] = std::move((*cargado->second)["messages"]);
      // If the server lists an id twice, the second copy finds no entry here and cannot receive
      // the list that was already moved out.
      cargados.erase(cargado);
    } else if (!json::find(chat, "messages") || !chat["messages"].is_array()) {
      chat["messages"] = Json::array();
    }
    if (marcarVistos && id && _isViewingChat(*id)) {
      // Read here, so read on the server too: the count must not drop
      // only on this device.
      if (json::integer(chat, "unreadCount") > 0) _marcarLeidoAgrupado(*id);
      chat["unreadCount"] = 0;
    }
  }
  return recargas;
}

// Must run before `_chats` is replaced: it drops the state and the stored copy of chats that are
// in the old list but not in the new one. Old chats without an id are skipped.
void WorkspaceController::_olvidarChatsQueNoEstan(const std::vector<Json>& nuevos) {
  std::set<std::string> siguen;
  for (const Json& chat : nuevos) {
    if (auto id = idDe(chat)) siguen.insert(*id);
  }
  for (const Json& chat : _chats) {
    auto id = idDe(chat);
    if (!id || siguen.count(*id)) continue;
    _olvidarEstadoDelChat(*id);
    _guardarSinEsperar(localStore->removeChat(*id));
  }
}

// Keeps the active chat if it was chosen and is still listed. Otherwise the front chat becomes
// active but marked as closed, so it is ready without counting as opened.
void WorkspaceController::_autoSeleccionarPrimerChat() {
  if (_chats.empty()) return;
  if (_chatElegido && _chatPorId(activeChatId)) return;
  activeChatId = idDe(_chats.front()).value_or("");
  chatCerrado = true;
}

std::vector<std::pair<std::string, std::int64_t>> WorkspaceController::_recargasNuevas(
    const std::vector<Json>& anteriores, const std::vector<Json>& nuevos) {
  std::map<std::string, const Json*> porId;
  for (const Json& chat : anteriores) {
    if (auto id = idDe(chat)) porId.emplace(*id, &chat);
  }
  std::vector<std::pair<std::string, std::int64_t>> recargas;
  for (const Json& chat : nuevos) {
    auto id = idDe(chat);
    const Json* recargaAt = json::find(chat, "recargaAt");
    const Json* desde = json::find(chat, "recargaDesde");
    if (!id || !recargaAt || recargaAt->is_null() || !desde || !desde->is_number()) continue;
    auto anterior = porId.find(*id);
    if (anterior == porId.end()) continue;
    const Json* anteriorAt = json::find(*anterior->second, "recargaAt");
    // A reload is due when the mark is new or differs. If the old "recargaAt" is 100 and the new
    // one 200 with "recargaDesde" 50, the result is (id, 50); if both are 100 there is none. A
    // chat that was not listed before was already skipped above.
    if (anteriorAt && json::deepEqual(*anteriorAt, *recargaAt)) continue;
    recargas.emplace_back(*id, json::asInteger(*desde).value_or(0));
  }
  return recargas;
}

Task<> WorkspaceController::_recargarRetenidos(std::string chatId, std::int64_t desde) {
  if (!conectado()) co_return;
  auto vivo = _alive.token();
  auto store = localStore;
  // One millisecond before, so that messages of that very millisecond come
  // again; a server time at the very bottom of the range stays as it is.
  const std::int64_t cursor = desde > std::numeric_limits<std::int64_t>::min() ? desde - 1 : desde;
  try {
    // The stored cursor is moved back first, for both branches below. If that fails it is logged,
    // and the reload still goes ahead.
    co_await store->retrocederCursorDeSync(chatId, cursor);
  } catch (...) {
    debugLog("[local] ", "no se pudo retroceder el cursor de " + chatId + ": " +
                             textoDelError(std::current_exception()));
  }
  // The chat may have left the list during the wait.
  if (!vivo || !_chatPorId(chatId)) co_return;
  // With no history loaded yet there is nothing to refresh, so the starting point is noted for
  // later.
  if (!_historiaCargada.count(chatId)) {
    _anotarRecarga(chatId, cursor);
    co_return;
  }
  co_await _traerNuevos(chatId, cursor);
  if (vivo && _isViewingChat(chatId)) _marcarLeidoAgrupado(chatId);
}

// Keeps the earliest starting point per chat: with 500 noted, 300 lowers it to 300, and a later
// 400 changes nothing. Taking the latest would skip messages from 300 to 400.
void WorkspaceController::_anotarRecarga(const std::string& chatId, std::int64_t cursor) {
  auto [guardada, nueva] = _recargasPendientes.emplace(chatId, cursor);
  if (!nueva) guardada->second = std::min(guardada->second, cursor);
}

// Replaces the whole list, so an empty answer leaves no contacts. Entries that are not objects are
// dropped.
void WorkspaceController::_reemplazarContactos(const std::vector<Json>& contactos) {
  _contacts.clear();
  for (const Json& contacto : contactos) {
    if (contacto.is_object()) _contacts.push_back(comoMapaDeTextos(contacto));
  }
}

}  // namespace zavilo
