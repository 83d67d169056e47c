#pragma once
// The page "Enviar a…" for items other applications hand over: a preview of
// what arrived, the user's chats with a search, one chat chosen at a time and
// "Abrir chat", which closes the page with that chat's id. Leaving any other
// way answers none; the page sends nothing.

#include <gtkmm/box.h>
#include <gtkmm/searchentry.h>

#include <optional>
#include <string>
#include <vector>

#include "core/runtime/notifier.h"
#include "core/utils/json.h"
#include "features/workspace/presentation/selectores/compartido.h"
#include "features/workspace/presentation/widgets/selectores/piezas.h"

namespace zavilo {

class WorkspaceController;

class ShareTargetScreen : public Gtk::Box {
 public:
  ShareTargetScreen(WorkspaceController& controller, std::vector<SharedItem> items);

  const std::optional<std::string>& elegido() const { return elegido_; }

 private:
  void contenido();
  void lista();
  std::vector<std::string> huella() const;
  void barraDeEnvio(const Json* chat);
  Gtk::Widget& crearFila(const std::string& id);

  WorkspaceController& controller_;
  std::vector<SharedItem> items_;
  std::optional<std::string> elegido_;
  std::vector<Json> visibles_;
  Gtk::SearchEntry& searchController_;
  selectores::ListaConAviso lista_;
  Gtk::Box barra_{Gtk::ORIENTATION_HORIZONTAL, 12};
  // What the page shows of the controller's chats and of their loading: the
  // page is built again only when it changes.
  ValueNotifier<std::vector<std::string>> listado_;
  ScopedConnection escucha_, escuchaDelListado_;
};

// The preview strip of the items: up to three pictures, else an icon box,
// then the summary.
Gtk::Widget& vistaPreviaDeCompartidos(const std::vector<SharedItem>& items);

}  // namespace zavilo
