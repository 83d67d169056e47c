// The chat list: its order, what the active filter and search show, the
// custom filters and the bar order, and the four per-chat marks (pinned,
// archived, muted, marked unread), each optimistic with its own undo.

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "core/runtime/debug_log.h"
#include "core/utils/utf16.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/domain/models/tolerant_reading.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"
#include "features/workspace/presentation/controllers/lista_de_chats.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

namespace {

// The actions below answer with one of these texts when they refuse or fail, and with an empty
// optional when there is nothing to report. The three about filters are handed to textoParaMostrar
// together with the caught exception.
constexpr std::string_view kChatNoDisponible = "El chat ya no está disponible";
constexpr std::string_view kLimiteDeFijados = "Podés fijar hasta 3 chats. Desfijá uno para fijar este.";
constexpr std::string_view kFiltrosSinGuardar = "No se pudieron guardar los filtros. Revisá la conexión.";
constexpr std::string_view kFiltroSinGuardar = "No se pudo guardar el filtro. Revisá la conexión.";
constexpr std::string_view kFiltroSinBorrar = "No se pudo borrar el filtro. Revisá la conexión.";

// The server's time under a key, or no key when it answered none.
void ponerRespuesta(Json& chat, const std::string& clave, std::optional<std::int64_t> respuesta) {
  // Presence decides here, not the value: an answer of 0 would still be stored under the key,
  // while an empty optional erases it.
  if (respuesta) {
    chat[clave] = *respuesta;
  } else {
    chat.erase(clave);
  }
}

// Wraps an answer that is already known in a Task, so that the mark functions can refuse or finish
// early with the same return type they use when a server call is needed.
Task<std::optional<std::string>> yaResuelto(std::optional<std::string> texto) { co_return texto; }

// Adapts a server call that returns nothing to the signature of CambioDeMarca::servidor. Its users
// leave claveDeRespuesta unset, so the empty answer erases no key on confirmation.
Task<std::optional<std::int64_t>> sinRespuesta(Task<> llamada) {
  co_await llamada;
  co_return std::nullopt;
}

// A missing id, or one with no text form, reads as an empty string, so callers compare plain
// strings without a null check.
std::string textoDeId(const Json& mapa) {
  const Json* id = json::find(mapa, "id");
  return id ? json::asText(*id).value_or("") : "";
}

}  // namespace

// One optimistic mark: the keys it changes, the server call that confirms
// it, and how a refusal is reported.
struct WorkspaceController::CambioDeMarca {
  struct Clave {
    std::string nombre;
    std::optional<Json> nuevo;                     // none: the key is removed
    // Two levels of optional: an empty outer one means that no override was given, which keeps it
    // distinct from an override whose own value is empty.
    std::optional<std::optional<Json>> alDeshacer = {};  // put back instead of the old value
  };
  // Read twice by _cambiarMarca: first to write the keys into the chat, later to open and close
  // their entries in _cambiosEnCamino.
  std::vector<Clave> claves;
  // Kept as a callable so that describing a change does not start its request; _cambiarMarca
  // writes the local keys before passing it on.
  std::function<Task<std::optional<std::int64_t>>()> servidor;
  // The key that the server's answer (a time, or none) replaces.
  std::optional<std::string> claveDeRespuesta;
  // The chat id is appended directly to this log text, so it has to end with a space.
  std::string registro;
  std::string textoDeFallo;
};

// --- static tests and order ---

bool WorkspaceController::esFijado(const Json& chat) { return lista_de_chats::esFijado(chat); }
bool WorkspaceController::esArchivado(const Json& chat) { return lista_de_chats::esArchivado(chat); }
bool WorkspaceController::tieneNoLeidos(const Json& chat) { return lista_de_chats::tieneNoLeidos(chat); }

// Falls back to the name for a contact without an id, and to an empty string when it has neither.
std::string WorkspaceController::idDeContacto(const Json& contacto) {
  std::string id = textoDeId(contacto);
  if (!id.empty()) return id;
  const Json* nombre = json::find(contacto, "name");
  return nombre ? json::asText(*nombre).value_or("") : "";
}

// Without a connection _chats keeps the order it has.
void WorkspaceController::_sortChats() {
  if (conectado()) lista_de_chats::ordenar(_chats);
}

// --- lists and counts ---

std::vector<const Json*> WorkspaceController::chatsEnOrden() const { return lista_de_chats::enOrden(_chats); }

// Archived chats are hidden until there is something to search for: a query of spaces still hides
// them, while "ana" lets archived chats be found too.
std::vector<const Json*> WorkspaceController::chatsDeLaLista() const {
  std::vector<const Json*> chats = chatsEnOrden();
  if (trim(_chatSearchQuery).empty()) std::erase_if(chats, [](const Json* chat) { return esArchivado(*chat); });
  return chats;
}

// Narrows chatsDeLaLista, so its rule for archived chats applies first; a chat must then pass both
// the active filter and the search. The query is lowercased once, outside the loop over the chats.
std::vector<const Json*> WorkspaceController::chatsVisibles() const {
  const std::string busqueda = reading::lowerCase(_chatSearchQuery);
  std::vector<const Json*> chats = chatsDeLaLista();
  std::erase_if(chats, [&](const Json* chat) {
    return !chatPasaFiltro(*chat) || !lista_de_chats::coincideConBusqueda(*chat, busqueda);
  });
  return chats;
}

// The pointers refer to elements of _chats and hold only until that container changes. They follow
// its stored order, without passing through enOrden.
std::vector<const Json*> WorkspaceController::chatsArchivados() const {
  std::vector<const Json*> chats;
  for (const Json& chat : _chats) {
    if (esArchivado(chat)) chats.push_back(&chat);
  }
  return chats;
}

int WorkspaceController::cantidadDeArchivados() const {
  return static_cast<int>(std::count_if(_chats.begin(), _chats.end(), esArchivado));
}

int WorkspaceController::cantidadDeFijados() const {
  return static_cast<int>(std::count_if(_chats.begin(), _chats.end(), esFijado));
}

// Counts chats, not messages: one chat with five unread messages adds 1, and a muted or archived
// chat adds nothing.
int WorkspaceController::chatsSinLeerParaAvisar() const {
  return static_cast<int>(std::count_if(_chats.begin(), _chats.end(), [](const Json& chat) {
    return !json::flag(chat, "isMuted") && !esArchivado(chat) && tieneNoLeidos(chat);
  }));
}

bool WorkspaceController::chatSilenciado(const std::string& chatId) const {
  const Json* chat = _chatPorId(chatId);
  return chat && json::flag(*chat, "isMuted");
}

// --- filters ---

std::optional<Json> WorkspaceController::filtroPropioActivo() const {
  // The result is empty in two cases: a built-in filter is active, or the active key names a
  // custom filter that is no longer in _chatFilters. Otherwise it is a copy, so changing it does
  // not alter the stored filter.
  if (!_chatFilter.starts_with(lista_de_chats::kPrefijoDeFiltro)) return std::nullopt;
  std::string_view id = lista_de_chats::idDeClave(_chatFilter);
  for (const Json& filtro : _chatFilters) {
    if (textoDeId(filtro) == id) return filtro;
  }
  return std::nullopt;
}

bool WorkspaceController::chatPasaFiltro(const Json& chat) const {
  if (_chatFilter == lista_de_chats::kTodos) return true;
  if (_chatFilter == lista_de_chats::kNoLeidos) return tieneNoLeidos(chat);
  if (_chatFilter == lista_de_chats::kGrupos) return json::flag(chat, "isGroup");
  std::optional<Json> filtro = filtroPropioActivo();
  // The built-in filters were handled above, so an empty result means the custom filter is gone.
  // Everything passes then, rather than leaving the user with an empty list.
  if (!filtro) return true;
  // A custom filter lists people, so chats that are not with one other person are left out before
  // any member is compared.
  if (json::flag(chat, "isGroup") || json::flag(chat, "isBroadcast") || json::flag(chat, "isSelf")) return false;
  std::optional<std::string> persona = _availabilityUserIdForChat(chat);
  // When connected, a chat whose person cannot be determined does not match. Without a connection
  // its name stands in for the id, the same fallback that idDeContacto uses.
  if (!persona) {
    if (conectado()) return false;
    const Json* nombre = json::find(chat, "name");
    persona = nombre ? json::asText(*nombre).value_or("") : "";
  }
  for (const Json& miembro : json::list(*filtro, "memberIds")) {
    // persona holds a value by now, so a member with no text form cannot match by both sides being
    // empty.
    if (json::asText(miembro) == persona) return true;
  }
  return false;
}

std::vector<std::string> WorkspaceController::clavesDeLaBarra() const {
  return lista_de_chats::clavesDeLaBarra(_chatFilters, _ordenDeLaBarra);
}

std::string WorkspaceController::nombreDeFiltro(const std::string& clave) const {
  if (clave == lista_de_chats::kNoLeidos) return "No leídos";
  if (clave == lista_de_chats::kGrupos) return "Grupos";
  std::string_view id = lista_de_chats::idDeClave(clave);
  for (const Json& filtro : _chatFilters) {
    if (textoDeId(filtro) != id) continue;
    const Json* nombre = json::find(filtro, "name");
    return nombre ? json::asText(*nombre).value_or("") : "";
  }
  return "";
}

// Call this after _chatFilters and _ordenDeLaBarra have been updated, since the active filter is
// checked against the bar keys built from them. It does not notify; the callers do so afterwards.
void WorkspaceController::_volverATodosSiHaceFalta() {
  if (_chatFilter == lista_de_chats::kTodos) return;
  std::vector<std::string> claves = clavesDeLaBarra();
  if (std::find(claves.begin(), claves.end(), _chatFilter) == claves.end()) {
    _chatFilter = std::string(lista_de_chats::kTodos);
  }
}

Task<> WorkspaceController::refreshChatFilters() {
  if (!conectado()) co_return;
  auto vivo = _alive.token();
  auto repo = repository;
  // The number is taken before the first fetch and checked after both. Nothing is assigned in
  // between, so an answer that is not accepted leaves the filters and the order untouched.
  std::uint64_t pedido = _pedidosDeFiltros.pedir();
  try {
    std::vector<Json> filtros = co_await repo->fetchChatFilters();
    if (!vivo) co_return;
    // The outer optional stays empty when the order could not be read, and the current order is
    // then kept while the filters are still replaced. The inner one is whatever the repository
    // answered, including no order.
    std::optional<std::optional<std::vector<std::string>>> orden;
    try {
      orden = co_await repo->fetchChatFilterOrder();
    } catch (...) {
      debugLog("[filtros] ", "no se pudo leer el orden de la barra: " + textoDelError(std::current_exception()));
    }
    if (!vivo || !_pedidosDeFiltros.aceptar(pedido)) co_return;
    std::erase_if(filtros, [](const Json& filtro) { return !filtro.is_object(); });
    _chatFilters = std::move(filtros);
    if (orden) _ordenDeLaBarra = std::move(*orden);
    _volverATodosSiHaceFalta();
    notifyListeners();
  } catch (...) {
    debugLog("[filtros] ", "no se pudieron traer los filtros: " + textoDelError(std::current_exception()));
  }
}

Task<std::optional<std::string>> WorkspaceController::guardarBarraDeFiltros(std::vector<std::string> orden,
                                                                            std::set<std::string> borrar) {
  // The token and the repository copy live in the coroutine, so after each wait it can tell
  // whether the controller still exists before touching a member.
  auto vivo = _alive.token();
  auto repo = repository;
  std::exception_ptr fallo;
  try {
    // Filters are deleted one by one, each leaving the local list once its call has succeeded. If
    // "a" is deleted and "b" fails, "a" stays gone, "b" stays listed and the new order is not
    // saved.
    for (const std::string& id : borrar) {
      if (repo) co_await repo->deleteChatFilter(id);
      if (!vivo) co_return std::nullopt;
      std::erase_if(_chatFilters, [&](const Json& filtro) { return textoDeId(filtro) == id; });
    }
    // The keys of the deleted filters are dropped from the order before it is sent, so neither the
    // server nor _ordenDeLaBarra receives them.
    std::erase_if(orden, [&](const std::string& clave) {
      return borrar.count(std::string(lista_de_chats::idDeClave(clave))) > 0;
    });
    if (repo) co_await repo->saveChatFilterOrder(orden);
    if (!vivo) co_return std::nullopt;
    _ordenDeLaBarra = std::move(orden);
    _volverATodosSiHaceFalta();
    notifyListeners();
    co_return std::nullopt;
  } catch (...) {
    fallo = std::current_exception();
  }
  if (!vivo) co_return std::nullopt;
  // Listeners are told even after a failure, because filters deleted before it have already left
  // _chatFilters.
  notifyListeners();
  co_return textoParaMostrar(fallo, kFiltrosSinGuardar);
}

Task<std::optional<std::string>> WorkspaceController::crearFiltroDeChats(std::string nombre,
                                                                        std::vector<std::string> memberIds) {
  auto vivo = _alive.token();
  auto repo = repository;
  std::string limpio(trim(nombre));
  std::exception_ptr fallo;
  try {
    Json filtro;
    if (repo) {
      filtro = co_await repo->createChatFilter(limpio, memberIds);
      if (!vivo) co_return std::nullopt;
    } else {
      filtro = {{"id", "local-" + std::to_string(_idDeFiltroLocal())}, {"name", limpio}, {"memberIds", memberIds}};
    }
    std::string id = textoDeId(filtro);
    // The list may have gained this same id while the call was waiting, for instance through
    // refreshChatFilters; removing it first keeps one entry per id.
    std::erase_if(_chatFilters, [&](const Json& otro) { return textoDeId(otro) == id; });
    _chatFilters.push_back(std::move(filtro));
    // The new filter becomes the active one at once, before listeners are told, so they see the
    // list and the selection change together.
    _chatFilter = std::string(lista_de_chats::kPrefijoDeFiltro) + id;
    notifyListeners();
    co_return std::nullopt;
  } catch (...) {
    fallo = std::current_exception();
  }
  co_return textoParaMostrar(fallo, kFiltroSinGuardar);
}

Task<std::optional<std::string>> WorkspaceController::editarFiltroDeChats(std::string id, std::string nombre,
                                                                         std::vector<std::string> memberIds) {
  auto vivo = _alive.token();
  auto repo = repository;
  std::string limpio(trim(nombre));
  std::exception_ptr fallo;
  try {
    Json filtro;
    if (repo) {
      filtro = co_await repo->updateChatFilter(id, limpio, memberIds);
      if (!vivo) co_return std::nullopt;
    } else {
      filtro = {{"id", id}, {"name", limpio}, {"memberIds", memberIds}};
    }
    // The search happens after the wait, because the list may have changed meanwhile. A filter
    // still present is replaced in place and keeps its position; one that has gone is appended.
    auto existente = std::find_if(_chatFilters.begin(), _chatFilters.end(),
                                  [&](const Json& otro) { return textoDeId(otro) == id; });
    if (existente != _chatFilters.end()) {
      *existente = std::move(filtro);
    } else {
      _chatFilters.push_back(std::move(filtro));
    }
    notifyListeners();
    co_return std::nullopt;
  } catch (...) {
    fallo = std::current_exception();
  }
  co_return textoParaMostrar(fallo, kFiltroSinGuardar);
}

Task<std::optional<std::string>> WorkspaceController::borrarFiltroDeChats(std::string id) {
  auto vivo = _alive.token();
  auto repo = repository;
  std::exception_ptr fallo;
  try {
    // The server goes first: if it refuses, the exception skips the local removal and the filter
    // stays listed and, if it was active, selected.
    if (repo) co_await repo->deleteChatFilter(id);
    if (!vivo) co_return std::nullopt;
    std::erase_if(_chatFilters, [&](const Json& filtro) { return textoDeId(filtro) == id; });
    if (_chatFilter == std::string(lista_de_chats::kPrefijoDeFiltro) + id) {
      _chatFilter = std::string(lista_de_chats::kTodos);
    }
    notifyListeners();
    co_return std::nullopt;
  } catch (...) {
    fallo = std::current_exception();
  }
  co_return textoParaMostrar(fallo, kFiltroSinBorrar);
}

// With the clock at 5 ms the first id is 5000; a second in the same millisecond takes max(5000,
// 5001) = 5001. A clock that steps back still yields a larger id than the last.
std::int64_t WorkspaceController::_idDeFiltroLocal() {
  // Microseconds of the clock, never repeated: two filters made within the
  // same millisecond must not replace each other.
  _ultimoIdDeFiltroLocal = std::max(_clock.nowMs() * 1000, _ultimoIdDeFiltroLocal + 1);
  return _ultimoIdDeFiltroLocal;
}

// --- marks ---

// The three marks are plain functions that hand their change to
// `_cambiarMarca`; only that one waits.
Task<std::optional<std::string>> WorkspaceController::fijarChat(std::string chatId, bool valor) {
  const Json* chat = _chatPorId(chatId);
  if (!chat) return yaResuelto(std::string(kChatNoDisponible));
  // Checked before the limit, so pinning an already pinned chat succeeds without a request even
  // when the limit is reached.
  if (esFijado(*chat) == valor) return yaResuelto(std::nullopt);
  if (valor && cantidadDeFijados() >= lista_de_chats::kLimiteDeFijados) {
    return yaResuelto(std::string(kLimiteDeFijados));
  }
  CambioDeMarca cambio;
  if (valor) {
    // A provisional time that places the chat until the server confirms; its answer then replaces
    // it through claveDeRespuesta.
    cambio.claves.push_back({"pinnedAt", Json(lista_de_chats::momentoDeNuevoFijado(_chats, _clock.nowMs()))});
  } else {
    cambio.claves.push_back({"pinnedAt", std::nullopt});
  }
  // The lambda holds its own copies of the repository and the id, since chatId is moved away on
  // return and the call may run after this function ends.
  cambio.servidor = [repo = repository, chatId, valor] { return repo->pinChat(chatId, valor); };
  cambio.claveDeRespuesta = "pinnedAt";
  cambio.registro = "falló fijar ";
  cambio.textoDeFallo = std::string("No se pudo ") + (valor ? "fijar" : "desfijar") + " el chat";
  return _cambiarMarca(std::move(chatId), std::move(cambio));
}

Task<std::optional<std::string>> WorkspaceController::archivarChat(std::string chatId, bool valor) {
  const Json* chat = _chatPorId(chatId);
  if (!chat) return yaResuelto(std::string(kChatNoDisponible));
  if (esArchivado(*chat) == valor) return yaResuelto(std::nullopt);
  CambioDeMarca cambio;
  if (valor) {
    cambio.claves.push_back({"archivedAt", Json(_clock.nowMs())});
    // Archiving also unpins. Both keys belong to one change, so a refusal undoes them together;
    // unarchiving later does not bring the pin back.
    cambio.claves.push_back({"pinnedAt", std::nullopt});
  } else {
    cambio.claves.push_back({"archivedAt", std::nullopt});
  }
  cambio.servidor = [repo = repository, chatId, valor] { return repo->archiveChat(chatId, valor); };
  cambio.claveDeRespuesta = "archivedAt";
  cambio.registro = "falló archivar ";
  cambio.textoDeFallo = std::string("No se pudo ") + (valor ? "archivar" : "desarchivar") + " el chat";
  return _cambiarMarca(std::move(chatId), std::move(cambio));
}

Task<std::optional<std::string>> WorkspaceController::marcarNoLeido(std::string chatId, bool valor) {
  const Json* chat = _chatPorId(chatId);
  if (!chat) return yaResuelto(std::string(kChatNoDisponible));
  if (tieneNoLeidos(*chat) == valor) return yaResuelto(std::nullopt);
  CambioDeMarca cambio;
  if (valor) {
    cambio.claves.push_back({"markedUnread", Json(true)});
    cambio.servidor = [repo = repository, chatId] { return sinRespuesta(repo->markChatUnread(chatId)); };
  } else {
    // A refused read leaves the chat unread by count and by mark, so that
    // the user sees it was not read.
    std::int64_t antes = json::integer(*chat, "unreadCount");
    cambio.claves.push_back({"unreadCount", Json(0), std::optional<Json>(Json(antes))});
    // With 4 unread and no mark, the chat shows 0 at once; a refusal brings back the 4 and also
    // sets a mark it did not have before.
    cambio.claves.push_back({"markedUnread", std::nullopt, std::optional<Json>(Json(true))});
    cambio.servidor = [repo = repository, chatId] { return sinRespuesta(repo->markRead(chatId)); };
  }
  cambio.registro = std::string("falló marcar ") + (valor ? "no " : "") + "leído ";
  cambio.textoDeFallo = "No se pudo marcar el chat";
  return _cambiarMarca(std::move(chatId), std::move(cambio));
}

// Applies the change locally, then waits for the server and either confirms or undoes it. The chat
// must exist on entry, as the lookup is dereferenced directly; the three mark functions return
// early when it does not.
Task<std::optional<std::string>> WorkspaceController::_cambiarMarca(std::string chatId, CambioDeMarca cambio) {
  // Shared because the undo callback needs this record of what was written after the wait.
  auto propio = std::make_shared<CambioDeClaves>();
  Json& chat = *_chatPorId(chatId);
  for (auto& clave : cambio.claves) propio->poner(chat, clave.nombre, clave.nuevo, clave.alDeshacer);
  _persistChat(chatId);
  notifyListeners();

  PedidoDeAccion<std::optional<std::int64_t>> pedido;
  pedido.pedir = std::move(cambio.servidor);
  // The chat is looked up again by id, since the list may have changed during the wait and the
  // earlier reference could dangle. If the chat has gone there is nothing to confirm.
  pedido.alConfirmar = [this, chatId, clave = cambio.claveDeRespuesta](std::optional<std::int64_t> respuesta) {
    Json* actual = _chatPorId(chatId);
    if (!actual) return;
    if (clave) ponerRespuesta(*actual, *clave, respuesta);
    _persistChat(chatId);
    notifyListeners();
  };
  // Only what this change wrote goes back: a value that an event or a later
  // action changed since stays.
  pedido.deshacer = [this, chatId, propio] { _deshacerEnChat(chatId, *propio); };
  pedido.siFalla("[chat] ", cambio.registro + chatId, std::move(cambio.textoDeFallo), Redaccion::delServidor);
  auto vivo = _alive.token();
  // Each key is registered as in flight before the wait and released after it, whether the server
  // accepted or refused. The names must match on both sides, so cambio.claves must not be moved
  // from earlier.
  for (const auto& clave : cambio.claves) _cambiosEnCamino.empezar(chatId, clave.nombre);
  auto resultado = co_await _acciones.confirmar(std::move(pedido));
  if (vivo) {
    for (const auto& clave : cambio.claves)
      _cambiosEnCamino.terminar(chatId, clave.nombre, _pedidosDeChats.ultimaPedida());
  }
  co_return resultado;
}

void WorkspaceController::muteChat(const std::string& chatId, bool valor) {
  spawn(silenciarChat(chatId, valor), "[chat] ");
}

// Mute does not go through _cambiarMarca: it answers true when the value stood and false when the
// server refused. Without a connection the local change is final. A chat missing locally is still
// sent to the server.
Task<bool> WorkspaceController::silenciarChat(std::string chatId, bool valor) {
  if (Json* chat = _chatPorId(chatId)) {
    (*chat)["isMuted"] = valor;
    _persistChat(chatId);
    notifyListeners();
  }
  if (!conectado()) co_return true;
  auto vivo = _alive.token();
  _cambiosEnCamino.empezar(chatId, "isMuted");
  const bool sostenido = co_await _silenciarEnElServidor(chatId, valor);
  if (vivo) _cambiosEnCamino.terminar(chatId, "isMuted", _pedidosDeChats.ultimaPedida());
  co_return sostenido;
}

void WorkspaceController::setActiveChatMuted(bool valor) { muteChat(activeChatId, valor); }

Task<bool> WorkspaceController::_silenciarEnElServidor(std::string chatId, bool valor) {
  auto vivo = _alive.token();
  auto repo = repository;
  std::exception_ptr fallo;
  try {
    co_await repo->muteChat(chatId, valor);
    co_return true;
  } catch (...) {
    fallo = std::current_exception();
  }
  // Logged before the token check because it uses only locals, so the failure is recorded even if
  // the controller has gone.
  debugLog("[chat] ", "falló silenciar " + chatId + ": " + textoDelError(fallo));
  if (!vivo) co_return false;
  Json* chat = _chatPorId(chatId);
  // If a mute fails after the user has already unmuted, the chat holds false while valor is true,
  // so the undo is skipped and the later choice stays.
  const Json* silenciado = chat ? json::find(*chat, "isMuted") : nullptr;
  // A later mute or unmute of the same chat is left alone.
  if (!silenciado || *silenciado != Json(valor)) co_return false;
  (*chat)["isMuted"] = !valor;
  _persistChat(chatId);
  notifyListeners();
  co_return false;
}

}  // namespace zavilo
