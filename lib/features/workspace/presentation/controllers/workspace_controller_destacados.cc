// Stars: the starred list and its load, starring and unstarring, and the
// helper that realtime events share with them (a message starred or
// unstarred with the starred list kept in step).

#include <algorithm>
#include <utility>

#include "core/runtime/debug_log.h"
#include "features/workspace/data/workspace_repository.h"
#include "core/utils/utf16.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

namespace {

// Keeps two traces of a star in step: the flag on the message in its chat, and the record in
// _destacados. Starring and unstarring change both through _ponerDestacado and tell the listeners
// before the server is asked; each request carries an undo step, and the one for unstarring goes
// through _volverADestacar. cargarDestacados replaces the records with the server's list. Either
// trace can exist without the other, because a starred message may not be loaded in its chat, so
// the code looks at both before deciding that there is nothing to do.
constexpr const char* kNoSeDestaca = "Ese mensaje no se puede destacar";

}  // namespace

bool WorkspaceController::esDestacado(const Json& message) { return json::flag(message, "starred"); }

// Records whose chat is not in memory are skipped here but stay in _destacados, so they show again
// once the chat is back.
std::vector<MensajeDestacado> WorkspaceController::destacados() const {
  std::vector<MensajeDestacado> visibles;
  for (const MensajeDestacado& registro : _destacados) {
    if (_chatPorId(registro.chatId)) visibles.push_back(registro);
  }
  return visibles;
}

// The chat's current name wins over the one saved in the record, so a renamed chat reads right. A
// name of "  Ventas " gives "Ventas"; a blank one, or a chat not in memory, falls back to
// registro.chatName.
std::string WorkspaceController::nombreDeChatDestacado(const MensajeDestacado& registro) const {
  const Json* chat = _chatPorId(registro.chatId);
  const Json* nombre = chat ? json::find(*chat, "name") : nullptr;
  // is_string has to come first: get_ref throws on a value of another type.
  if (nombre && nombre->is_string() && !trim(nombre->get_ref<const std::string&>()).empty()) {
    return std::string(trim(nombre->get_ref<const std::string&>()));
  }
  return registro.chatName;
}

// The passed message decides the direction: if it carries the star, this becomes quitarDestacado.
// A message without a string id, or one that sePuedeFijar rejects, is turned down before anything
// changes.
Task<std::optional<std::string>> WorkspaceController::alternarDestacado(std::string chatId, Json message) {
  const Json* idValor = json::find(message, "id");
  if (!idValor || !idValor->is_string()) co_return std::string(kNoSeDestaca);
  const std::string id = idValor->get<std::string>();
  if (esDestacado(message)) co_return co_await quitarDestacado(chatId, id);
  if (!sePuedeFijar(message)) co_return std::string(kNoSeDestaca);
  _ponerDestacado(chatId, id, true, message);
  notifyListeners();

  PedidoDeAccion<std::optional<std::int64_t>> pedido;
  pedido.pedir = [repo = repository, chatId, id] { return repo->destacarMensaje(chatId, id); };
  // The record was stamped with the local clock; the server's time replaces it. It is searched for
  // again by id because the list may have changed during the request, and a record that is gone is
  // left alone.
  pedido.alConfirmar = [this, id](std::optional<std::int64_t> starredAt) {
    if (!starredAt) return;
    auto registro = std::find_if(_destacados.begin(), _destacados.end(),
                                 [&](const MensajeDestacado& destacado) { return destacado.messageId == id; });
    if (registro != _destacados.end()) registro->starredAt = *starredAt;
  };
  pedido.deshacer = [this, chatId, id] { _ponerDestacado(chatId, id, false); };
  pedido.siFalla("[destacados] ", "falló destacar " + id, "No se pudo destacar el mensaje", Redaccion::delServidor);
  co_return co_await _acciones.confirmar(std::move(pedido));
}

// Notes what is about to go (the record, its position, the star on the message) before
// _ponerDestacado removes it, since the undo step can't work it out afterwards.
Task<std::optional<std::string>> WorkspaceController::quitarDestacado(std::string chatId, std::string messageId) {
  auto registro = std::find_if(_destacados.begin(), _destacados.end(),
                               [&](const MensajeDestacado& destacado) { return destacado.messageId == messageId; });
  std::optional<MensajeDestacado> quitado;
  std::size_t posicion = 0;
  if (registro != _destacados.end()) {
    quitado = *registro;
    posicion = static_cast<std::size_t>(registro - _destacados.begin());
  }
  std::optional<Json> copia = _mensajeEnMemoria(chatId, messageId);
  const bool estaba = copia && esDestacado(*copia);
  // With neither a record nor a star there is nothing to take away, so the server is not asked.
  if (!quitado && !estaba) co_return std::nullopt;
  _ponerDestacado(chatId, messageId, false);
  notifyListeners();

  PedidoDeAccion<void> pedido;
  pedido.pedir = [repo = repository, chatId, messageId] { return repo->quitarDestacado(chatId, messageId); };
  pedido.deshacer = [this, chatId, messageId, quitado, posicion, estaba] {
    _volverADestacar(chatId, messageId, quitado, posicion, estaba);
  };
  pedido.siFalla("[destacados] ", "falló quitar " + messageId, "No se pudo quitar el destacado", Redaccion::delServidor);
  co_return co_await _acciones.confirmar(std::move(pedido));
}

void WorkspaceController::_volverADestacar(const std::string& chatId, const std::string& messageId,
                                           const std::optional<MensajeDestacado>& registro, std::size_t posicion,
                                           bool marcado) {
  // A record or a star that came back meanwhile (an event) is not doubled.
  const bool hayRegistro = std::any_of(_destacados.begin(), _destacados.end(), [&](const MensajeDestacado& destacado) {
    return destacado.messageId == messageId;
  });
  if (registro && !hayRegistro) {
    // The list may have shrunk since the position was taken: position 4 in a list that now holds 2
    // is cut to 2, the end. Without the limit the iterator would point outside the vector.
    _destacados.insert(_destacados.begin() + static_cast<std::ptrdiff_t>(std::min(posicion, _destacados.size())),
                       *registro);
  }
  if (marcado) _estrellaCambiadaEn[messageId] = ++_vueltaDeEstrellas;
  std::optional<Json> copia = marcado ? _mensajeEnMemoria(chatId, messageId) : std::nullopt;
  if (copia && !esDestacado(*copia)) {
    (*copia)["starred"] = true;
    _reemplazarMensaje(chatId, messageId, std::move(*copia));
  }
}

// Returns whether the flag or the list changed and leaves notifying to the caller. A repeated call
// with the same state finds the flag equal and the record already there or already gone, so it
// adds no second record and returns false.
bool WorkspaceController::_ponerDestacado(const std::string& chatId, const std::string& messageId, bool starred,
                                          std::optional<Json> message, std::optional<std::int64_t> starredAt) {
  _estrellaCambiadaEn[messageId] = ++_vueltaDeEstrellas;
  std::optional<Json> copia = _mensajeEnMemoria(chatId, messageId);
  bool cambio = false;
  if (copia && esDestacado(*copia) != starred) {
    if (starred) {
      (*copia)["starred"] = true;
    } else {
      copia->erase("starred");
    }
    // Passed as a copy, not moved: copia may still be needed below as the source of the new
    // record.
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
  // The caller's message is preferred; the one in memory serves when none was given.
  std::optional<Json> fuente = message ? std::move(message) : std::move(copia);
  if (!fuente) {
    // A record can't be built without the message, so the whole list is asked for again. If it was
    // never loaded there is nothing on hand to correct.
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
  // The source may have been copied before it was starred, so the flag is set here whatever it
  // says.
  nuevo.message["starred"] = true;
  _destacados.insert(_destacados.begin(), std::move(nuevo));
  return true;
}

// Removes only the record; the star on the message itself stays as it is.
bool WorkspaceController::_sacarDeDestacados(const std::string& messageId) {
  return std::erase_if(_destacados, [&](const MensajeDestacado& destacado) {
           return destacado.messageId == messageId;
         }) > 0;
}

Task<> WorkspaceController::cargarDestacados() {
  if (!conectado()) {
    // Without a connection the list in memory counts as loaded, so nobody keeps waiting for it.
    _destacadosCargados = true;
    notifyListeners();
    co_return;
  }
  // A second call returns at once and does not wait for the load already running. The flag is set
  // before the first co_await, which is what keeps two loads from overlapping.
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
      // Entries that fromMap can't read are dropped one by one; the rest of the list is still
      // used.
      if (auto destacado = MensajeDestacado::fromMap(entrada)) destacados.push_back(std::move(*destacado));
    }
    // Swapped in only once the whole answer has been read, so a failed load leaves the earlier
    // list in place.
    _destacados = std::move(destacados);
    _destacadosCargados = true;
  } catch (...) {
    debugLog("[destacados] ", "falló traer la lista: " + textoDelError(std::current_exception()));
  }
  // Checked again because a failure also lands here, possibly after the controller is gone.
  if (!vivo) co_return;
  _cargandoDestacados = false;
  notifyListeners();
}

}  // namespace zavilo
