#pragma once
// The messages the user has marked in the active chat's feed. A change
// notifier of its own, so marking one message rebuilds only the feed rows and
// the selection bar, never the whole workspace.

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/runtime/notifier.h"
#include "core/utils/json.h"

namespace zavilo {

// Whether a message map can be selected: its "id" is a non-empty text and its
// "type" is not "system".
bool mensajeSeleccionable(const Json& message);

// The set of selected message ids, in the order they were selected.
class SeleccionDeMensajes : public Notifier {
 public:
  bool activa() const { return !ids_.empty(); }
  std::size_t cantidad() const { return ids_.size(); }
  bool contiene(const std::string& id) const { return presentes_.contains(id); }
  // The selected ids, oldest selection first.
  const std::vector<std::string>& ids() const { return ids_; }

  // Deselects a selected id, else selects it; always notifies.
  void alternar(const std::string& id);
  // Selects several ids; notifies when the count changed.
  void agregar(const std::vector<std::string>& ids);
  // Deselects the id; notifies and answers true only when it was selected.
  bool quitar(const std::string& id);
  // Keeps the ids for which `test` holds; notifies when the count changed.
  void retener(const std::function<bool(const std::string&)>& test);
  // Empties a non-empty selection and notifies; an empty one stays quiet.
  void limpiar();

  // The selected messages of `messages` (a chat's list, oldest first), in
  // feed order rather than in the order they were selected. A map without an
  // "id" is looked up as "".
  Json seleccionadosEnOrden(const Json& messages) const;
  // Drops the ids that no longer name a selectable message of `messages`
  // (after a reload the message may be gone or have become a system notice).
  void podar(const Json& messages);

  // From now on nothing notifies; the listeners are not called again.
  void dispose() { cerrada_ = true; }

 private:
  void avisar();
  bool sumar(const std::string& id);

  std::vector<std::string> ids_;
  std::unordered_set<std::string> presentes_;
  bool cerrada_ = false;
};

}  // namespace zavilo
