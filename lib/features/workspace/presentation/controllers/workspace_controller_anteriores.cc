// Older history on demand: one batch at a time per chat, from the cache's
// contiguous range when it has the messages, else from the server, and the
// walk back to a given message.

#include <algorithm>

#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/historial_de_mensajes.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

namespace {

// Batches more per `cargarAnteriores` when a batch only moved the contiguous
// start, and calls of it per `traerHastaMensaje`.
constexpr int kPasadasExtra = 3;
// Each call runs one batch plus up to three more, so a walk asks for at most 20 * 4 = 80 batches.
constexpr int kLlamadasHastaMensaje = 20;

}  // namespace

Task<bool> WorkspaceController::cargarAnteriores(std::string chatId) {
  co_return co_await _cargarAnteriores(std::move(chatId), kPasadasExtra);
}

Task<bool> WorkspaceController::_cargarAnteriores(std::string chatId, int pasadas) {
  auto vivo = _alive.token();
  for (;;) {
    const TandaAgregada tanda = co_await _unaTandaAnterior(chatId);
    if (tanda.agrego || !tanda.avanzo || pasadas <= 0 || !vivo) co_return tanda.agrego;
    --pasadas;
  }
}

Task<WorkspaceController::TandaAgregada> WorkspaceController::_unaTandaAnterior(std::string chatId) {
  if (!conectado() || _pidiendoAnteriores.contains(chatId) || _sinMasAnteriores.contains(chatId)) co_return TandaAgregada{};
  const Json* chat = _chatPorId(chatId);
  // A first plan without the range start only tells whether there is anything to ask for, before
  // the chat is marked busy.
  if (!chat || !planearTandaAnterior(json::list(*chat, "messages"), std::nullopt)) co_return TandaAgregada{};

  auto vivo = _alive.token();
  auto store = localStore;
  auto repo = repository;
  // No suspension lies between the check above and this mark, so a second call for the same chat
  // finds it and returns at once.
  _pidiendoAnteriores.insert(chatId);
  avisoMensajes.avisar(chatId);
  TandaAgregada resultado;
  try {
    std::optional<std::int64_t> inicio;
    try {
      inicio = co_await store->inicioContiguo(chatId);
    } catch (...) {
      // An unreadable start counts as unknown: the disk is skipped and the server asked.
      inicio.reset();
    }
    if (!vivo) co_return TandaAgregada{};
    // Looked up again after the wait, since the chats may have changed meanwhile and the old
    // pointer may no longer hold.
    chat = _chatPorId(chatId);
    const auto plan = chat ? planearTandaAnterior(json::list(*chat, "messages"), inicio) : std::nullopt;
    if (plan) {
      std::vector<Json> tanda;
      // With a start of 1000, the filter below drops a stored message at 1000 and keeps one at
      // 1001.
      if (inicio) {
        try {
          tanda = co_await store->loadMessagesBefore(chatId, plan->antesDe, plan->limite);
        } catch (...) {
          tanda.clear();
        }
        if (!vivo) co_return TandaAgregada{};
        // Only what lies inside the contiguous range is known to have no gaps.
        std::erase_if(tanda, [&](const Json& m) { return json::integer(m, "createdAtMs") <= *inicio; });
        chat = _chatPorId(chatId);
        tanda = sinLosQueYaEstan(chat ? json::list(*chat, "messages") : json::emptyList(), std::move(tanda));
      }
      const bool delDisco = !tanda.empty();
      std::optional<std::size_t> recibidos;
      if (!delDisco) {
        std::vector<Json> pagina = co_await repo->fetchMessages(chatId, plan->limite, plan->antesDe);
        if (!vivo) co_return TandaAgregada{};
        recibidos = pagina.size();
        chat = _chatPorId(chatId);
        tanda = sinLosQueYaEstan(chat ? json::list(*chat, "messages") : json::emptyList(), pagina);
        std::optional<std::int64_t> nuevoInicio;
        // The start moves only if the known range reaches below the point asked from. With a limit
        // of 50, 20 messages received give 0, as nothing older is left; a full 50 give
        // `masViejoDe` of the page.
        if (inicio && *inicio < plan->antesDe)
          nuevoInicio = *recibidos < static_cast<std::size_t>(plan->limite) ? std::optional<std::int64_t>(0)
                                                                            : masViejoDe(pagina);
        if (nuevoInicio) {
          co_await _guardarTandaSincronizada(store, chatId, std::move(pagina), std::nullopt, nuevoInicio);
          // Progress without new messages lets `_cargarAnteriores` try again; the start must drop,
          // say from 3000 to 2000, so that a batch that moved nothing ends the loop.
          resultado.avanzo = tanda.empty() && *nuevoInicio < *inicio;
        } else if (!pagina.empty()) {
          _guardarSinEsperar(store->upsertMessages(chatId, std::move(pagina)));
        }
      }
      if (!vivo) co_return TandaAgregada{};
      // Only a server page can end the history: `recibidos` stays empty for a disk batch, however
      // short.
      if (recibidos && *recibidos < static_cast<std::size_t>(plan->limite)) _sinMasAnteriores.insert(chatId);
      if (!tanda.empty()) resultado.agrego = _fusionarMensajes(chatId, tanda, delDisco);
    }
  } catch (...) {
    // Both flags false stop the caller's loop, and the busy mark is still removed below.
    resultado = {};
  }
  if (!vivo) co_return TandaAgregada{};
  _pidiendoAnteriores.erase(chatId);
  avisoMensajes.avisar(chatId);
  co_return resultado;
}

Task<bool> WorkspaceController::traerHastaMensaje(std::string chatId, std::string messageId) {
  if (_mensajeEnMemoria(chatId, messageId)) co_return true;
  auto vivo = _alive.token();
  co_await loadMessages(chatId);
  for (int llamada = 0; llamada < kLlamadasHastaMensaje; ++llamada) {
    if (!vivo || _mensajeEnMemoria(chatId, messageId)) break;
    // False also comes back while another batch for this chat is running, so the walk can end
    // before the history does.
    if (!co_await _cargarAnteriores(chatId, kPasadasExtra)) break;
  }
  co_return vivo && _mensajeEnMemoria(chatId, messageId).has_value();
}

}  // namespace zavilo
