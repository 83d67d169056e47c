#include "features/workspace/presentation/views/workspace_view.h"

#include "core/utils/json.h"
#include "core/utils/marco_de_ventana.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

#include <gtkmm/button.h>
#include <gtkmm/scrolledwindow.h>

namespace zavilo {

WorkspaceView::WorkspaceView(std::shared_ptr<WorkspaceController> controller,
                             std::function<void()> vincularDispositivo, std::function<void()> alCerrarSesion,
                             bool poseeElControlador)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      controller_(controller ? std::move(controller) : std::make_shared<WorkspaceController>()),
      vincularDispositivo_(std::move(vincularDispositivo)),
      alCerrarSesion_(std::move(alCerrarSesion)),
      // A view given no controller made its own, so it is the owner.
      poseeElControlador_(poseeElControlador || !controller) {
  set_name("vista-workspace");
  get_style_context()->add_class("zavilo-fondo");

  auto* barra = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  barra->property_margin() = 12;
  // Below the frame's caption strip, clear of the window buttons.
  barra->set_margin_top(12 + static_cast<int>(kAltoDeFranja));
  auto* titulo = Gtk::make_managed<Gtk::Label>("Chats");
  titulo->set_name("titulo-chats");
  titulo->get_style_context()->add_class("zavilo-tinta");
  titulo->set_halign(Gtk::ALIGN_START);
  barra->pack_start(*titulo, Gtk::PACK_EXPAND_WIDGET);
  auto* salir = Gtk::make_managed<Gtk::Button>("Cerrar sesión");
  salir->set_name("boton-cerrar-sesion");
  salir->get_style_context()->add_class("zavilo-texto");
  salir->signal_clicked().connect([this] { cerrarSesion(); });
  barra->pack_end(*salir, Gtk::PACK_SHRINK);
  pack_start(*barra, Gtk::PACK_SHRINK);

  estado_ = Gtk::make_managed<Gtk::Label>();
  estado_->set_name("estado-workspace");
  estado_->get_style_context()->add_class("zavilo-apagado");
  pack_start(*estado_, Gtk::PACK_SHRINK);

  auto* desplazable = Gtk::make_managed<Gtk::ScrolledWindow>();
  desplazable->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  desplazable->set_overlay_scrolling(false);
  lista_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  lista_->set_name("lista-de-chats");
  desplazable->add(*lista_);
  pack_start(*desplazable, Gtk::PACK_EXPAND_WIDGET);

  escucha_ = controller_->addListener([this] { mostrarChats(); });
  controller_->onSesionPerdida = [this] { cerrarSesion(); };
  show_all();
  mostrarChats();
  spawn(controller_->loadFromBackend(), "[workspace] ");
}

WorkspaceView::~WorkspaceView() {
  escucha_ = {};
  controller_->onSesionPerdida = nullptr;
  if (poseeElControlador_) controller_->dispose();
}

void WorkspaceView::mostrarChats() {
  for (Gtk::Widget* fila : lista_->get_children()) {
    lista_->remove(*fila);
    delete fila;
  }
  for (const Json* chat : controller_->chatsVisibles()) {
    auto* fila = Gtk::make_managed<Gtk::Label>(json::text(*chat, "name"));
    fila->set_name("fila-chat");
    fila->set_halign(Gtk::ALIGN_START);
    fila->property_margin() = 10;
    fila->get_style_context()->add_class("zavilo-tinta");
    lista_->pack_start(*fila, Gtk::PACK_SHRINK);
  }
  lista_->show_all();
  const bool cargando = controller_->initialLoading && controller_->chatsVisibles().empty();
  estado_->set_text(cargando ? "Cargando…" : controller_->loadError.value_or(""));
  estado_->set_visible(cargando || controller_->loadError.has_value());
}

void WorkspaceView::cerrarSesion() {
  if (cerrando_) return;
  cerrando_ = true;
  if (alCerrarSesion_) alCerrarSesion_();
}

}  // namespace zavilo
