// Loading a chat's history into memory: the cached copy first, for an
// instant display, then what the server has after the chat's sync cursor.
// One load per chat at a time; the merge rules live in historial_de_mensajes.

#include <utility>

#include "core/runtime/debug_log.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"
#include "features/workspace/presentation/controllers/historial_de_mensajes.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

namespace {

// The newest stored messages shown at once when a chat loads.
constexpr int kPrimeraPaginaLocal = 100;

}  // namespace

// A load in flight, with the callers that asked for the same chat meanwhile.
struct WorkspaceController::CargaDeHistoria {
  std::vector<Completion<>> esperando;
};

Task<> WorkspaceController::loadMessages(std::string chatId) {
  if (!conectado()) co_return;
  if (auto enCurso = _cargasEnCurso.find(chatId); enCurso != _cargasEnCurso.end()) {
    Completion<> fin;
    enCurso->second->esperando.push_back(fin);
    co_await fin.task();
    co_return;
  }
  auto vivo = _alive.token();
  auto carga = std::make_shared<CargaDeHistoria>();
  _cargasEnCurso[chatId] = carga;
  try {
    co_await _cargarMensajes(chatId);
  } catch (...) {
    debugLog("[chat] ", "no se pudo cargar " + chatId + ": " + textoDelError(std::current_exception()));
  }
  if (vivo) {
    _cargasEnCurso.erase(chatId);
    _precargarAudiosDe(chatId);
    if (chatId == activeChatId) _podarSeleccion();
  }
  for (const Completion<>& fin : carga->esperando) fin.resolve();
}

ReglasDeFusion WorkspaceController::_reglasDeFusion(const Json& chat, std::optional<std::uint64_t> pedidaEn) const {
  ReglasDeFusion reglas;
  if (pedidaEn && !_estrellaCambiadaEn.empty()) {
    reglas.estrellaPosterior = [this, vuelta = *pedidaEn](const std::string& id) {
      const auto cambio = _estrellaCambiadaEn.find(id);
      return cambio != _estrellaCambiadaEn.end() && cambio->second > vuelta;
    };
  }
  reglas.quitadosLocalmente = &_quitadosLocalmente;
  reglas.tieneEnvio = [this](const std::string& id) { return _envio._envios.contains(id); };
  reglas.limpiarReacciones = [this, &chat](Json& message) { _sinReaccionesDeBloqueados(message, chat); };
  if (!_ocultosPorBloqueo.empty()) {
    reglas.fueraDeVista = [this](const Json& message) {
      const std::optional<std::string> remitente = json::optionalText(message, "senderId");
      return !json::flag(message, "isMe") && remitente && _ocultosPorBloqueo.contains(*remitente);
    };
  }
  return reglas;
}

bool WorkspaceController::_fusionarMensajes(const std::string& chatId, const std::vector<Json>& tanda,
                                            bool delDisco, std::optional<std::uint64_t> pedidaEn) {
  Json* chat = _chatPorId(chatId);
  return chat && fusionarMensajes(*chat, tanda, delDisco, _reglasDeFusion(*chat, pedidaEn));
}

Task<> WorkspaceController::_cargarMensajes(std::string chatId) {
  if (!_chatPorId(chatId)) co_return;
  auto vivo = _alive.token();
  auto store = localStore;
  try {
    std::vector<Json> guardados = co_await store->loadMessages(chatId, kPrimeraPaginaLocal);
    if (!vivo) co_return;
    if (_fusionarMensajes(chatId, guardados, /*delDisco=*/true)) notifyListeners();
  } catch (...) {
    debugLog("[local] ", "no se pudieron leer los mensajes de " + chatId + ": " +
                             textoDelError(std::current_exception()));
  }
  if (!vivo) co_return;

  try {
    bool sincronizada = false;
    try {
      sincronizada = co_await store->isHistorySynced(chatId);
    } catch (...) {
      sincronizada = false;
    }
    std::optional<std::int64_t> cursor;
    if (sincronizada) {
      try {
        cursor = co_await store->cursorDeSync(chatId);
      } catch (...) {
        cursor.reset();
      }
    }
    if (!vivo) co_return;
    // Taken out now, so that a reload asked while the page is on its way
    // finds no entry and is kept for after it.
    std::optional<std::int64_t> pedida;
    if (auto tomada = _recargasPendientes.extract(chatId)) pedida = tomada.mapped();
    if (pedida && cursor && *pedida < *cursor) cursor = pedida;

    std::vector<Json> tanda;
    const std::uint64_t pedidaEn = _vueltaDeEstrellas;
    try {
      tanda = co_await _pedirDesde(chatId, cursor);
    } catch (...) {
      if (vivo && pedida) _anotarRecarga(chatId, *pedida);
      throw;
    }
    if (!vivo) co_return;
    _historiaCargada.insert(chatId);
    if (!sincronizada) _guardarSinEsperar(store->markHistorySynced(chatId));
    // Without a cursor a short first page is the whole history.
    std::optional<std::int64_t> inicio =
        cursor ? cursor : (tanda.size() >= kPaginaDeHistoria ? masViejoDe(tanda) : std::optional<std::int64_t>(0));
    if (tanda.empty()) {
      if (inicio) _guardarSinEsperar(store->bajarInicioContiguo(chatId, *inicio));
    } else {
      spawn(_guardarTandaSincronizada(store, chatId, tanda, masNuevoDe(tanda), inicio), "[chat] ");
      const bool confirmadas = _reconciliarPendientes(chatId, tanda);
      if (_fusionarMensajes(chatId, tanda, /*delDisco=*/false, pedidaEn) || confirmadas) notifyListeners();
    }
  } catch (...) {
    debugLog("[chat] ", "no se pudo sincronizar " + chatId + ": " + textoDelError(std::current_exception()));
  }
  if (!vivo || !_historiaCargada.contains(chatId)) co_return;
  // A reload asked while the page was on its way: that page went out with
  // the old cursor, so the reload runs now.
  auto tarde = _recargasPendientes.extract(chatId);
  if (!tarde) co_return;
  co_await _traerNuevos(chatId, tarde.mapped());
  if (vivo && _isViewingChat(chatId)) _marcarLeidoAgrupado(chatId);
}

Task<std::vector<Json>> WorkspaceController::_pedirDesde(std::string chatId, std::optional<std::int64_t> cursor) {
  PedirPagina pedir = [repo = repository, chatId](std::optional<std::int64_t> despuesDe) {
    return repo->fetchMessages(chatId, kPaginaDeHistoria, std::nullopt, despuesDe);
  };
  co_return co_await pedirDesde(std::move(pedir), cursor);
}

Task<> WorkspaceController::_guardarTandaSincronizada(std::shared_ptr<LocalStore> store, std::string chatId,
                                                     std::vector<Json> tanda, std::optional<std::int64_t> masNuevo,
                                                     std::optional<std::int64_t> inicio) {
  // In this order, each awaited: the marks never move past messages that
  // were not stored.
  try {
    if (!tanda.empty()) co_await store->upsertMessages(chatId, std::move(tanda));
    if (masNuevo) co_await store->avanzarCursorDeSync(chatId, *masNuevo);
    if (inicio) co_await store->bajarInicioContiguo(chatId, *inicio);
  } catch (...) {
    debugLog("[chat] ", "no se pudo guardar la tanda de " + chatId + ": " + textoDelError(std::current_exception()));
  }
}

Task<> WorkspaceController::_traerNuevos(std::string chatId, std::optional<std::int64_t> desde) {
  auto vivo = _alive.token();
  auto store = localStore;
  try {
    try {
      if (std::optional<std::int64_t> cursor = co_await store->cursorDeSync(chatId)) {
        desde = desde ? std::min(*desde, *cursor) : *cursor;
      }
    } catch (...) {
      // The since-time stays as given.
    }
    if (!vivo) co_return;
    const std::uint64_t pedidaEn = _vueltaDeEstrellas;
    std::vector<Json> tanda = co_await _pedirDesde(chatId, desde);
    if (!vivo || tanda.empty()) co_return;
    spawn(_guardarTandaSincronizada(store, chatId, tanda, masNuevoDe(tanda), std::nullopt), "[chat] ");
    const bool confirmadas = _reconciliarPendientes(chatId, tanda);
    if (_fusionarMensajes(chatId, tanda, /*delDisco=*/false, pedidaEn) || confirmadas) notifyListeners();
  } catch (...) {
    debugLog("[chat] ", "no se pudieron traer los nuevos de " + chatId + ": " +
                            textoDelError(std::current_exception()));
  }
}

}  // namespace zavilo
