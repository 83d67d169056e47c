// Access links of the active chat and of the user, and the assistants
// (agents) a group accepts or the user can talk to.

#include <utility>

#include "core/network/api_exception.h"
#include "core/runtime/debug_log.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

namespace {

// The sheet of the user's own accesses shows the error whole, after
// "No se pudo: ".
std::optional<std::string> textoCompleto(const std::exception_ptr& fallo) {
  // Lets a caller pass a null failure, which has no text.
  if (!fallo) return std::nullopt;
  return textoDelError(fallo);
}

}  // namespace

// An empty result covers both no connection and a refusal; the reason goes only to the log.
Task<std::optional<Json>> WorkspaceController::createChatAccessLink(std::string label) {
  if (!conectado()) co_return std::nullopt;
  auto vivo = _alive.token();
  auto repo = repository;
  try {
    Json enlace = co_await repo->createChatLink(activeChatId, label);
    // The list refreshes on its own, so the new link is returned without waiting for it, and
    // trouble in the refresh doesn't make a created link look failed.
    if (vivo) spawn(loadChatLinks(), "[enlaces] ");
    co_return enlace;
  } catch (...) {
    debugLog("[enlaces] ", "no pude crearlo: " + textoDelError(std::current_exception()));
  }
  co_return std::nullopt;
}

// Unlike createChatAccessLink, a failure here is also left in loadError for the screen to show.
Task<std::optional<Json>> WorkspaceController::createSoloAccessLink(std::string label, std::string chatName) {
  if (!conectado()) co_return std::nullopt;
  auto vivo = _alive.token();
  auto repo = repository;
  std::exception_ptr fallo;
  try {
    co_return co_await repo->createSoloLink(label, chatName);
  } catch (...) {
    fallo = std::current_exception();
  }
  debugLog("[enlaces] ", "no pude crear el link: " + textoDelError(fallo));
  // The controller may have gone during the request; the failure is still logged, but its state is
  // no longer touched.
  if (vivo) {
    loadError = textoParaMostrar(fallo, "No se pudo crear el link");
    notifyListeners();
  }
  co_return std::nullopt;
}

// An empty optional means the list couldn't be fetched; a user without links gets whatever the
// server returned, which is a value.
Task<std::optional<Json>> WorkspaceController::cargarMisEnlaces() {
  if (!conectado()) co_return std::nullopt;
  auto repo = repository;
  try {
    co_return co_await repo->misEnlaces();
  } catch (...) {
    debugLog("[enlaces] ", "no pude traerlos: " + textoDelError(std::current_exception()));
  }
  co_return std::nullopt;
}

// Revokes the link within the active chat. On success the chat's links are reloaded before true is
// returned, so the caller already finds the list up to date.
Task<bool> WorkspaceController::revokeChatLink(std::string linkId) {
  if (!conectado()) co_return false;
  auto vivo = _alive.token();
  auto repo = repository;
  try {
    co_await repo->revokeChatLink(activeChatId, linkId);
  } catch (...) {
    debugLog("[enlaces] ", "no pude revocarlo: " + textoDelError(std::current_exception()));
    co_return false;
  }
  if (vivo) co_await loadChatLinks();
  co_return true;
}

// Revokes by the link's id alone, whatever chat is open, whereas revokeChatLink also names the
// chat.
Task<std::optional<std::string>> WorkspaceController::revocarEnlace(std::string linkId) {
  if (!conectado()) co_return "Sin conexión";
  PedidoDeAccion<void> pedido;
  pedido.pedir = [repo = repository, linkId] { return repo->revocarEnlace(linkId); };
  pedido.siFalla("[enlaces] ", "no pude revocar " + linkId, "");
  // textoCompleto is empty only for a null failure, so this dereference relies on being called
  // with a real one.
  pedido.redactar = [](const std::exception_ptr& fallo) { return *textoCompleto(fallo); };
  co_return co_await _acciones.primeroElServidor(std::move(pedido), "Sin conexión");
}

// The chat in question is the link's new one and comes from the caller; the active chat plays no
// part.
Task<std::optional<std::string>> WorkspaceController::reasignarEnlace(std::string linkId, std::string chatId) {
  PedidoDeAccion<void> pedido;
  pedido.pedir = [repo = repository, linkId, chatId] { return repo->reasignarEnlace(linkId, chatId); };
  pedido.siFalla("[enlaces] ", "no pude moverlo a " + chatId, "");
  pedido.redactar = [](const std::exception_ptr& fallo) { return *textoCompleto(fallo); };
  co_return co_await _acciones.primeroElServidor(std::move(pedido), "Sin conexión");
}

// Here the text is the result and empty means failure, the reverse of revocarEnlace and
// reasignarEnlace, where a text is the error to show.
Task<std::optional<std::string>> WorkspaceController::rotarEnlace(std::string linkId) {
  if (!conectado()) co_return std::nullopt;
  auto repo = repository;
  try {
    co_return co_await repo->rotarEnlace(linkId);
  } catch (...) {
    debugLog("[enlaces] ", "no pude re-acuñar: " + textoDelError(std::current_exception()));
  }
  co_return std::nullopt;
}

// Works on a claim, not on a link: claimId is the id of one access, and the link it came from
// isn't named in the request.
Task<std::optional<std::string>> WorkspaceController::cancelarAcceso(std::string claimId) {
  PedidoDeAccion<void> pedido;
  pedido.pedir = [repo = repository, claimId] { return repo->cancelarAcceso(claimId); };
  pedido.siFalla("[enlaces] ", "no pude cancelar el acceso " + claimId, "");
  pedido.redactar = [](const std::exception_ptr& fallo) { return *textoCompleto(fallo); };
  co_return co_await _acciones.primeroElServidor(std::move(pedido), "Sin conexión");
}

// Shows the new setting before the server has confirmed it. The chat's id is fixed first, so that
// both the request and the undo reach the same chat even if another one is opened meanwhile.
Task<std::optional<std::string>> WorkspaceController::setAgentesPermitidos(bool allowed) {
  const std::string chatId = activeChatId;
  CambioDeClaves cambio;
  if (Json* chat = _chatPorId(chatId)) {
    // cambio records what the key held, which the undo step below needs. If the chat isn't in
    // memory it stays empty, and only the request is made.
    cambio.poner(*chat, "agentesPermitidos", Json(allowed));
    notifyListeners();
  }
  co_return co_await _confirmarEnServer(
      [this, repo = repository, chatId, allowed]() -> Task<> {
        // Taken before the request, to know afterwards whether the controller is still there to
        // reload its links.
        auto vivo = _alive.token();
        co_await repo->permitirAsistentes(chatId, allowed);
        if (vivo) co_await loadChatLinks();
      },
      [this, chatId, cambio] {
        // Searched for again, since the chat may have moved or left the list during the request.
        if (Json* chat = _chatPorId(chatId)) cambio.deshacer(*chat);
      },
      "No se pudo cambiar si el grupo acepta asistentes");
}

// False covers a link without a string id, no connection and a refusal alike; in the first two
// cases nothing is sent.
Task<bool> WorkspaceController::sacarAgenteDelGrupo(Json link) {
  const Json* id = link.is_object() ? json::find(link, "id") : nullptr;
  if (!conectado() || !id || !id->is_string()) co_return false;
  const std::string linkId = id->get<std::string>();
  // An "asistente" link loses only this chat, even with mine set, and so does someone else's link.
  // Only a link of another tipo with mine set goes on to revocarEnlace. A missing mine reads as
  // not the user's, which picks the narrower removal.
  const bool soloDelChat = json::text(link, "tipo") == "asistente" || !json::flag(link, "mine");
  auto vivo = _alive.token();
  auto repo = repository;
  try {
    if (soloDelChat) {
      co_await repo->revokeChatLink(activeChatId, linkId);
    } else {
      // The user's own link: revoked everywhere it opens.
      co_await repo->revocarEnlace(linkId);
    }
  } catch (...) {
    debugLog("[enlaces] ", "no pude sacar al agente: " + textoDelError(std::current_exception()));
    co_return false;
  }
  if (vivo) co_await loadChatLinks();
  co_return true;
}

// An empty list can mean no agents, no connection or a failed request; the caller can't tell them
// apart, and only the failure leaves a line in the log.
Task<std::vector<Json>> WorkspaceController::fetchAvailableAgents() {
  if (!conectado()) co_return std::vector<Json>{};
  auto repo = repository;
  try {
    co_return co_await repo->fetchAgents();
  } catch (...) {
    debugLog("[agentes] ", "no pude traerlos: " + textoDelError(std::current_exception()));
  }
  co_return std::vector<Json>{};
}

}  // namespace zavilo
