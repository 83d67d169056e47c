/*
 * Keeps the list of recent boards in memory and mirrors it to the preferences. Both loading and
 * registering build a joined list with the newest ids in front and pass it to poner, which trims
 * it, stores it and notifies listeners.
 */
#include "features/tableros/domain/tableros_recientes.h"

#include <algorithm>

#include "core/preferences/preferences.h"

namespace zavilo {

TablerosRecientes& TablerosRecientes::instancia() {
  static TablerosRecientes recientes(nullptr);
  return recientes;
}

Preferences& TablerosRecientes::preferencias() { return preferencias_ ? *preferencias_ : Preferences::instance(); }

void TablerosRecientes::poner(std::vector<std::string> ids) {
  std::vector<std::string> unicos;
  for (std::string& id : ids) {
    if (unicos.size() == kMaximo) break;
    // The first occurrence wins, so registering b over a, b goes through b, a, b and ends as b, a.
    if (std::find(unicos.begin(), unicos.end(), id) == unicos.end()) unicos.push_back(std::move(id));
  }
  ids_ = std::move(unicos);
  notifyListeners();
}

void TablerosRecientes::cargar() {
  if (cargado_) return;
  // Set before reading, so an absent stored list is not looked up again.
  cargado_ = true;
  const auto guardados = preferencias().getStringList(kClave);
  if (!guardados) return;
  std::vector<std::string> juntos = ids_;
  juntos.insert(juntos.end(), guardados->begin(), guardados->end());
  poner(std::move(juntos));
}

void TablerosRecientes::registrar(const std::string& id) {
  // The stored list is read before the first write, which would replace it.
  cargar();
  std::vector<std::string> juntos{id};
  juntos.insert(juntos.end(), ids_.begin(), ids_.end());
  poner(std::move(juntos));
  // A failed write keeps what this run registered.
  preferencias().setStringList(kClave, ids_);
}

}  // namespace zavilo
