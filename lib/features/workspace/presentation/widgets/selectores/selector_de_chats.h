#pragma once
// The sheet "Reenviar a…": the controller's chats less the open one, ticked
// one or more at a time; confirming closes the sheet and then hands the
// chosen chat maps, in the order they were ticked, to the caller's callback.
// It sends nothing itself.

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "features/workspace/presentation/widgets/selectores/piezas.h"

namespace zavilo {

class WorkspaceController;

// The sheet's content: title, search, the list that follows the controller,
// and the confirm button.
class SelectorDeChats : public Gtk::Box {
 public:
  SelectorDeChats(WorkspaceController& controller, std::optional<std::string> excluido);

  const std::vector<Json>& elegidos() const { return elegidos_; }

 private:
  void reconstruir();
  std::vector<std::string> huella() const;
  void alternar(const Json& chat);
  Gtk::Widget& crearFila(const std::string& id);

  WorkspaceController& controller_;
  std::optional<std::string> excluido_;
  std::string consulta_;
  std::vector<Json> elegidos_;
  std::vector<Json> visibles_;  // copies, so a row never reads a replaced list
  selectores::ListaConAviso lista_;
  Gtk::Button confirmar_;
  // What the rows show of the controller's chats, and whether they loaded:
  // the list is built again only when it changes.
  ValueNotifier<std::vector<std::string>> listado_;
  ScopedConnection escucha_, escuchaDelListado_;
};

// Opens the sheet; completes when it closes. `alElegir` runs only on
// confirmation, after the sheet has closed.
Task<> showChatPickerSheet(Gtk::Widget& contexto, WorkspaceController& controller, std::optional<std::string> excluido,
                           std::function<void(std::vector<Json>)> alElegir);

}  // namespace zavilo
