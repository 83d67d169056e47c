// The star and pin helpers that realtime events and the message actions
// share: a message starred or unstarred with the starred list kept in step,
// and a chat's pin set or cleared.

#include <algorithm>
#include <utility>

#include "core/runtime/debug_log.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/domain/models/mensaje_fijado.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

namespace {

bool esDestacado(const Json& message) { return json::flag(message, "starred"); }

}  // namespace

bool WorkspaceController::_ponerDestacado(const std::string& chatId, const std::string& messageId, bool starred,
                                          std::optional<Json> message, std::optional<std::int64_t> starredAt) {
  std::optional<Json> copia = _mensajeEnMemoria(chatId, messageId);
  bool cambio = false;
  if (copia && esDestacado(*copia) != starred) {
    if (starred) {
      (*copia)["starred"] = true;
    } else {
      copia->erase("starred");
    }
    _reemplazarMensaje(chatId, messageId, *copia);
    cambio = true;
  }
  auto registro = std::find_if(_destacados.begin(), _destacados.end(),
                               [&](const MensajeDestacado& destacado) { return destacado.messageId == messageId; });
  if (!starred && registro != _destacados.end()) {
    _destacados.erase(registro);
    return true;
  }
  if (!starred || registro != _destacados.end()) return cambio;
  std::optional<Json> fuente = message ? std::move(message) : std::move(copia);
  if (!fuente) {
    if (_destacadosCargados) spawn(cargarDestacados(), "[destacados] ");
    return cambio;
  }
  const Json* chat = _chatPorId(chatId);
  MensajeDestacado nuevo;
  nuevo.messageId = messageId;
  nuevo.chatId = chatId;
  nuevo.chatName = chat ? json::text(*chat, "name") : "";
  nuevo.isGroup = chat && json::flag(*chat, "isGroup");
  nuevo.starredAt = starredAt ? *starredAt : _clock.nowMs();
  nuevo.message = std::move(*fuente);
  nuevo.message["starred"] = true;
  _destacados.insert(_destacados.begin(), std::move(nuevo));
  return true;
}

bool WorkspaceController::_sacarDeDestacados(const std::string& messageId) {
  return std::erase_if(_destacados, [&](const MensajeDestacado& destacado) {
           return destacado.messageId == messageId;
         }) > 0;
}

bool WorkspaceController::_desfijarSiEsElFijado(const std::string& chatId, const std::string& messageId) {
  const Json* chat = _chatPorId(chatId);
  const Json* fijado = chat ? json::find(*chat, "pinnedMessage") : nullptr;
  std::optional<MensajeFijado> pin = fijado ? MensajeFijado::fromMap(*fijado) : std::nullopt;
  if (!pin || pin->messageId != messageId) return false;
  _ponerMensajeFijado(chatId, Json());
  return true;
}

void WorkspaceController::_ponerMensajeFijado(const std::string& chatId, const Json& pinnedMessage) {
  Json* chat = _chatPorId(chatId);
  if (!chat) return;
  if (pinnedMessage.is_object()) {
    (*chat)["pinnedMessage"] = pinnedMessage;
  } else {
    chat->erase("pinnedMessage");
  }
  _persistChat(chatId);
}

Task<> WorkspaceController::cargarDestacados() {
  if (!conectado()) {
    _destacadosCargados = true;
    notifyListeners();
    co_return;
  }
  if (_cargandoDestacados) co_return;
  auto vivo = _alive.token();
  auto repo = repository;
  _cargandoDestacados = true;
  notifyListeners();
  try {
    std::vector<Json> lista = co_await repo->misDestacados();
    if (!vivo) co_return;
    std::vector<MensajeDestacado> destacados;
    for (const Json& entrada : lista) {
      if (auto destacado = MensajeDestacado::fromMap(entrada)) destacados.push_back(std::move(*destacado));
    }
    _destacados = std::move(destacados);
    _destacadosCargados = true;
  } catch (...) {
    debugLog("[destacados] ", "falló traer la lista: " + textoDelError(std::current_exception()));
  }
  if (!vivo) co_return;
  _cargandoDestacados = false;
  notifyListeners();
}

}  // namespace zavilo
