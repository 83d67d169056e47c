// What the controller does with its companions: the message selection kept
// to the messages still there, and the in-chat search over the active chat.

#include <utility>

#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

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

}  // namespace zavilo
