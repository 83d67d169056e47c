#pragma once
// The small sub-panels of the left panel: new chat (actions and the
// contacts found by the contact search) and starred messages (the panel its
// owner builds, with this panel's header).

#include <string>

#include <gtkmm/button.h>

#include "features/workspace/presentation/widgets/sidebar/contexto_del_panel.h"
#include "features/workspace/presentation/widgets/sidebar/piezas_del_panel.h"

namespace zavilo {

// A rounded tile with a tinted icon and a label; the whole tile is its button.
class NewChatActionTile : public sidebar::TeselaDelPanel {
 public:
  NewChatActionTile(const std::string& icon, const std::string& label, std::function<void()> onTap)
      : TeselaDelPanel({icon, label, {}, /*conChevron=*/false, std::move(onTap)}) {}
};

class PanelDeNuevoChat : public SubPanelDelPanel {
 public:
  explicit PanelDeNuevoChat(ContextoDelPanel& contexto);
  void actualizar() override;

 private:
  void volver();

  sidebar::PildoraDeBusqueda busqueda_;
  Gtk::Box contactos_{Gtk::ORIENTATION_VERTICAL, 4};
  std::optional<std::string> consultaMostrada_;
  std::size_t cuantosMostrados_ = 0;
};

class PanelDeDestacados : public SubPanelDelPanel {
 public:
  explicit PanelDeDestacados(ContextoDelPanel& contexto);
  void actualizar() override {}
};

}  // namespace zavilo
