// Opening, selecting and closing chats, the divider before the first unread
// message, and read marks: at once on opening, coalesced per chat while a
// viewed chat keeps receiving messages, and flushed when the application
// goes to the background.

#include <utility>

#include "core/runtime/debug_log.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

void WorkspaceController::openChat(const std::string& chatIdArg) {
  // A copy: the argument may be `activeChatId` itself, which changes below.
  const std::string chatId = chatIdArg;
  agrupar([&] {
    stopTyping();
    _notas.alElegirChat(chatId);
    if (chatId != activeChatId) seleccion.limpiar();
    activeChatId = chatId;
    _chatElegido = true;
    chatCerrado = false;
    Json* chat = _chatPorId(chatId);
    unreadAlAbrir = chat ? static_cast<int>(json::integer(*chat, "unreadCount")) : 0;
    if (chat && !conectado()) unreadAlAbrir = _ajenosCargados(*chat, unreadAlAbrir);
    primerNoLeidoId.reset();
    if (chat) {
      (*chat)["unreadCount"] = 0;
      chat->erase("markedUnread");
      _persistChat(chatId);
    }
    rightPanelMode = "list";
    selectedMilestone.reset();
    selectedMilestoneIndex.reset();
    if (conectado()) chatLinks.clear();
    notifyListeners();
  });
  if (alAbrirChat) alAbrirChat(chatId);
  if (!conectado()) return;
  spawn(_cargarYPonerDivisor(chatId), "[chat] ");
  _enviarLeido(chatId);
  spawn(loadChatLinks(), "[enlaces] ");
}

Task<> WorkspaceController::_cargarYPonerDivisor(std::string chatId) {
  auto vivo = _alive.token();
  try {
    co_await loadMessages(chatId);
  } catch (...) {
    // What is in memory still places the divider.
  }
  if (vivo) _fijarPrimerNoLeido(chatId);
}

void WorkspaceController::selectChat(const std::string& chatIdArg) {
  const std::string chatId = chatIdArg;
  if (chatId != activeChatId) {
    _notas.salioDelChat();
    seleccion.limpiar();
  }
  _notas.alElegirChat(chatId);
  activeChatId = chatId;
  chatCerrado = false;
  notifyListeners();
}

void WorkspaceController::cerrarChat() {
  if (chatCerrado) return;
  _notas.alCerrarChat();
  stopTyping();
  chatCerrado = true;
  notifyListeners();
}

bool WorkspaceController::_esAjenoVisible(const Json& message) {
  return message.is_object() && !json::flag(message, "isMe") && json::text(message, "type") != "system";
}

int WorkspaceController::_ajenosCargados(const Json& chat, int hasta) const {
  int ajenos = 0;
  // Newest first: the unread ones are the last, and counting stops at the bound.
  const Json& mensajes = json::list(chat, "messages");
  for (auto m = mensajes.rbegin(); m != mensajes.rend() && ajenos < hasta; ++m) ajenos += _esAjenoVisible(*m) ? 1 : 0;
  return std::min(ajenos, hasta);
}

void WorkspaceController::_fijarPrimerNoLeido(const std::string& chatId) {
  if (chatId != activeChatId || unreadAlAbrir <= 0) return;
  const Json* chat = _chatPorId(chatId);
  if (!chat) return;
  const Json& mensajes = json::list(*chat, "messages");
  int contados = 0;
  std::optional<std::string> primero;
  for (auto it = mensajes.rbegin(); it != mensajes.rend() && contados < unreadAlAbrir; ++it) {
    if (!_esAjenoVisible(*it)) continue;
    ++contados;
    if (const Json* id = json::find(*it, "id"); id && id->is_string()) primero = id->get<std::string>();
  }
  unreadAlAbrir = contados;
  primerNoLeidoId = std::move(primero);
  notifyListeners();
}

bool WorkspaceController::_isViewingChat(const std::optional<std::string>& chatId) const {
  return _enPrimerPlano && enSeccionDeChats && chatId && *chatId == activeChatId && !chatCerrado &&
         (isDesktopLayout || _showChatOnMobile);
}

void WorkspaceController::_marcarLeidoAgrupado(const std::string& chatId) { _ventanasDeLeido.marcar(chatId); }

void WorkspaceController::mandarLeidosPendientes() {
  for (const std::string& chatId : _ventanasDeLeido.cerrarTodas()) _enviarLeido(chatId);
}

void WorkspaceController::appEnPrimerPlano(bool enPrimerPlano) {
  _enPrimerPlano = enPrimerPlano;
  if (!enPrimerPlano) mandarLeidosPendientes();
  _notas.primerPlano(enPrimerPlano);
  if (!enPrimerPlano || !_isViewingChat(activeChatId)) return;
  // Messages that arrived in the open chat while the window was hidden
  // counted as unread; coming back with that chat on screen reads them, here
  // and on the server, as opening it does.
  Json* chat = _chatPorId(activeChatId);
  if (!chat || json::integer(*chat, "unreadCount") <= 0) return;
  (*chat)["unreadCount"] = 0;
  _persistChat(activeChatId);
  notifyListeners();
  if (alAbrirChat) alAbrirChat(activeChatId);
  _enviarLeido(activeChatId);
}

void WorkspaceController::_enviarLeido(const std::string& chatId) {
  if (conectado()) spawn(_marcarLeidoEnElServidor(repository, chatId), "[chat] ");
}

Task<> WorkspaceController::_marcarLeidoEnElServidor(std::shared_ptr<WorkspaceRepository> repo, std::string chatId) {
  // Touches nothing of the controller: it also runs for the marks that
  // dispose sends.
  try {
    co_await repo->markRead(chatId);
  } catch (...) {
    debugLog("[chat] ", "falló marcar leído " + chatId + ": " + textoDelError(std::current_exception()));
  }
}

}  // namespace zavilo
