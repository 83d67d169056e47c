/*
 * Shows a simple left pane whose parts are all packed once and then shown or hidden by the
 * controller's panel mode. `actualizar` runs at the end of the constructor and on each chat list
 * notice; it writes the visible chats as text keys and passes them to the on-demand list only when
 * they differ from the last ones. The list asks `fila` to turn a key back into a button. Typing
 * only sets the controller's query, and clicks go out through callbacks the screen may leave
 * empty.
 */
#include "features/workspace/presentation/views/panel_izquierdo_provisional.h"

#include "features/workspace/presentation/controllers/workspace_controller.h"

#include <gtkmm/button.h>

namespace zavilo {

// A mode not named here counts as the chat list, since `actualizar` shows the search field and the
// rows whenever there is no title.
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
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      controller_(controller),
      acciones_(std::move(acciones)),
      filas_(*Gtk::make_managed<ListaBajoDemanda>([this](const std::string& clave) -> Gtk::Widget& {
        return fila(clave);
      }, 40)) {
  set_name("left_chats_panel");
  get_style_context()->add_class("zavilo-superficie");
  cabecera_.property_margin() = 8;
  auto* volver = Gtk::make_managed<Gtk::Button>();
  volver->set_name("panel-izquierdo-volver");
  volver->set_image_from_icon_name("go-previous-symbolic");
  volver->set_relief(Gtk::RELIEF_NONE);
  volver->get_style_context()->add_class("zavilo-plano");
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
  salir_->get_style_context()->add_class("zavilo-texto");
  salir_->signal_clicked().connect([this] {
    if (acciones_.onLogout) acciones_.onLogout();
  });
  pack_start(*salir_, Gtk::PACK_SHRINK);

  filas_.set_name("lista-de-chats");
  filas_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  filas_.set_overlay_scrolling(false);
  filas_.get_accessible()->set_name("Lista de chats");
  pack_start(filas_, Gtk::PACK_EXPAND_WIDGET);
  // Everything is shown first and `actualizar` then hides what the mode does not call for; the
  // other way round, the hidden parts would come back.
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
  // A key is the chat's id, its name and whether it is open, so a row is
  // built again only when what it shows changed.
  const std::string abierto = controller_.chatCerrado ? "" : controller_.activeChatId;
  std::vector<std::string> claves;
  for (const Json* chat : controller_.chatsVisibles()) {
    const std::string id = json::text(*chat, "id");
    // The open chat "c7" named "Ana" gives "c7", a tab, then "1Ana". An id must hold no tab, as
    // `fila` cuts at the first one; a name may.
    claves.push_back(id + '\t' + (id == abierto ? "1" : "0") + json::text(*chat, "name"));
  }
  // Order counts in the comparison, so chats that only changed places are laid out again too.
  if (claves == claves_) return;
  // Copied before the next line moves the keys away.
  claves_ = claves;
  filas_.ponerClaves(std::move(claves));
}

// Reads the key back by position. With "c7", tab, "1Ana" the tab is at 2, the open flag at 3 and
// the name starts at 4; a chat without a name leaves an empty text.
Gtk::Widget& PanelIzquierdoProvisional::fila(const std::string& clave) {
  const std::size_t tab = clave.find('\t');
  const std::string id = clave.substr(0, tab);
  auto* boton = Gtk::make_managed<Gtk::Button>(clave.substr(tab + 2));
  boton->set_name("fila-chat");
  boton->set_relief(Gtk::RELIEF_NONE);
  boton->get_style_context()->add_class("zavilo-plano");
  if (clave[tab + 1] == '1') boton->get_style_context()->add_class("zavilo-seleccionado");
  if (auto* rotulo = dynamic_cast<Gtk::Label*>(boton->get_child())) {
    rotulo->set_xalign(0);
    rotulo->set_ellipsize(Pango::ELLIPSIZE_END);
  }
  boton->property_margin() = 2;
  // The id is captured by value, because `clave` is only a reference and the click comes later.
  boton->signal_clicked().connect([this, id] {
    if (acciones_.onChatSelected) acciones_.onChatSelected(id);
  });
  boton->show_all();
  return *boton;
}

}  // namespace zavilo
