#include "features/workspace/presentation/views/panel_izquierdo_provisional.h"

#include "features/workspace/presentation/controllers/workspace_controller.h"

#include <gtkmm/button.h>
#include <gtkmm/scrolledwindow.h>

namespace zavilo {

std::optional<std::string> tituloDelPanel(const std::string& modo) {
  if (modo == "profile") return "Perfil";
  if (modo == "settings") return "Configuración";
  if (modo == "new_chat") return "Nuevo chat";
  if (modo == "archived") return "Archivados";
  if (modo == "destacados") return "Mensajes destacados";
  return std::nullopt;
}

PanelIzquierdoProvisional::PanelIzquierdoProvisional(WorkspaceController& controller,
                                                     AccionesDelPanelIzquierdo acciones)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), controller_(controller), acciones_(std::move(acciones)) {
  set_name("left_chats_panel");
  get_style_context()->add_class("zavilo-superficie");
  cabecera_.property_margin() = 8;
  auto* volver = Gtk::make_managed<Gtk::Button>();
  volver->set_name("panel-izquierdo-volver");
  volver->set_image_from_icon_name("go-previous-symbolic");
  volver->set_relief(Gtk::RELIEF_NONE);
  volver->set_tooltip_text("Atrás");
  volver->get_accessible()->set_name("Atrás");
  volver->signal_clicked().connect([this] {
    if (acciones_.onVolverALaLista) acciones_.onVolverALaLista();
  });
  cabecera_.pack_start(*volver, Gtk::PACK_SHRINK);
  titulo_.set_name("titulo-panel-izquierdo");
  titulo_.get_style_context()->add_class("zavilo-tinta");
  cabecera_.pack_start(titulo_, Gtk::PACK_SHRINK);
  pack_start(cabecera_, Gtk::PACK_SHRINK);

  busqueda_.set_name("buscar-chat");
  busqueda_.set_placeholder_text("Buscar");
  busqueda_.get_accessible()->set_name("Buscar un chat");
  busqueda_.property_margin() = 8;
  busqueda_.signal_changed().connect([this] { controller_.setChatSearchQuery(busqueda_.get_text()); });
  pack_start(busqueda_, Gtk::PACK_SHRINK);
  salir_ = Gtk::make_managed<Gtk::Button>("Cerrar sesión");
  salir_->set_name("boton-cerrar-sesion");
  salir_->property_margin() = 12;
  salir_->signal_clicked().connect([this] {
    if (acciones_.onLogout) acciones_.onLogout();
  });
  pack_start(*salir_, Gtk::PACK_SHRINK);

  auto* desplazable = Gtk::make_managed<Gtk::ScrolledWindow>();
  desplazable->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  desplazable->set_overlay_scrolling(false);
  desplazable->get_accessible()->set_name("Lista de chats");
  filas_.set_name("lista-de-chats");
  desplazable->add(filas_);
  pack_start(*desplazable, Gtk::PACK_EXPAND_WIDGET);
  show_all();
  escucha_ = controller_.avisoListaDeChats.addListener([this] { actualizar(); });
  actualizar();
}

void PanelIzquierdoProvisional::actualizar() {
  const std::optional<std::string> titulo = tituloDelPanel(controller_.leftPanelMode());
  cabecera_.set_visible(titulo.has_value());
  busqueda_.set_visible(!titulo);
  titulo_.set_text(titulo.value_or(""));
  filas_.set_visible(!titulo);
  salir_->set_visible(controller_.leftPanelMode() == "settings");
  // Rows are laid out again only when what they show changed.
  std::string firma = controller_.chatCerrado ? "" : controller_.activeChatId;
  const std::vector<const Json*> chats = controller_.chatsVisibles();
  for (const Json* chat : chats) firma += '\n' + json::text(*chat, "id") + '\t' + json::text(*chat, "name");
  if (firma == firma_) return;
  firma_ = std::move(firma);
  for (Gtk::Widget* fila : filas_.get_children()) {
    filas_.remove(*fila);
    delete fila;
  }
  for (const Json* chat : chats) {
    const std::string id = json::text(*chat, "id");
    auto* fila = Gtk::make_managed<Gtk::Button>(json::text(*chat, "name"));
    fila->set_name("fila-chat");
    fila->set_relief(Gtk::RELIEF_NONE);
    if (auto* rotulo = dynamic_cast<Gtk::Label*>(fila->get_child())) {
      rotulo->set_xalign(0);
      rotulo->set_ellipsize(Pango::ELLIPSIZE_END);
    }
    fila->property_margin() = 2;
    if (!controller_.chatCerrado && id == controller_.activeChatId)
      fila->get_style_context()->add_class("zavilo-seleccionado");
    fila->signal_clicked().connect([this, id] {
      if (acciones_.onChatSelected) acciones_.onChatSelected(id);
    });
    filas_.pack_start(*fila, Gtk::PACK_SHRINK);
  }
  filas_.show_all();
}

}  // namespace zavilo
