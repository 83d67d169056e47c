#pragma once
// "Compartir contacto": the people of the user's contacts that can be shared
// (named, not agents), searched by name, user name or phone and ticked one or
// more at a time. It answers copies of the chosen contact maps, or nothing
// when dismissed; the caller sends them.

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include <optional>
#include <string>
#include <vector>

#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "features/workspace/presentation/widgets/selectores/piezas.h"

namespace zavilo {

class WorkspaceController;

// The picker's content; the send button closes its layer with the choice.
class SelectorDeContactos : public Gtk::Box {
 public:
  explicit SelectorDeContactos(WorkspaceController& controller);

 private:
  void reconstruir();
  Gtk::Widget& crearFila(const std::string& clave);
  void marcar();
  std::vector<std::string> huella() const;

  WorkspaceController& controller_;
  std::string consulta_;
  std::vector<Json> elegidos_;
  std::vector<Json> visibles_;
  selectores::ListaConAviso lista_;
  Gtk::Button enviar_;
  // What the rows show of the controller's contacts: the list is built again
  // only when it changes.
  ValueNotifier<std::vector<std::string>> listado_;
  ScopedConnection escucha_, escuchaDelListado_;
};

// A 420 x 560 dialog in a desktop-wide window, else a sheet of 75 % of the
// height. With no contacts and a server to ask, it refreshes them once.
Task<std::optional<std::vector<Json>>> mostrarSelectorDeContactos(Gtk::Widget& contexto,
                                                                  WorkspaceController& controller);

}  // namespace zavilo
