// What the controller does with its companions: the message selection kept
// to the messages still there, the in-chat search over the active chat, and
// the playback-speed grace of the voice notes.

#include <utility>

#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

namespace {

constexpr Millis kGraciaDeVelocidad{4500};

}  // namespace

void WorkspaceController::clearMessageSelection() { seleccion.limpiar(); }

void WorkspaceController::_podarSeleccion() {
  if (seleccion.activa()) seleccion.podar(json::list(activeChat(), "messages"));
}

void WorkspaceController::openSearch() {
  _busqueda.abrir();
  notifyListeners();
}

void WorkspaceController::closeSearch() {
  _busqueda.cerrar();
  notifyListeners();
}

void WorkspaceController::updateSearch(std::string query) {
  _busqueda.buscar(std::move(query), json::list(activeChat(), "messages"));
  notifyListeners();
}

void WorkspaceController::stepSearch(int delta) {
  if (_busqueda.mover(delta)) notifyListeners();
}

void WorkspaceController::_empezarGraciaDeVelocidad() {
  _graciaDeVelocidad.cancel();
  _notaEnGracia.reset();
  _chatEnGracia.reset();
}

void WorkspaceController::_reiniciarGraciaDeVelocidad() {
  if (!_notaEnGracia || !_graciaDeVelocidad.isActive() || _disposed) return;
  _graciaDeVelocidad = _clock.startTimer(kGraciaDeVelocidad, [this] {
    _notaEnGracia.reset();
    _chatEnGracia.reset();
    notifyListeners();
  });
}

}  // namespace zavilo
