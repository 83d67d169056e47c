#include "features/workspace/presentation/widgets/sidebar/left_sidebar.h"

#include <utility>

#include "core/navegacion/navegador.h"
#include "core/widgets/avisos.h"
#include "core/widgets/menu_de_opciones.h"
#include "core/widgets/vistas_pequenas.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/widgets/sidebar/panel_de_chats.h"
#include "features/workspace/presentation/widgets/sidebar/paneles_de_usuario.h"
#include "features/workspace/presentation/widgets/sidebar/paneles_pequenos.h"
#include "features/workspace/presentation/widgets/sidebar/piezas_del_panel.h"

namespace zavilo {
namespace {

constexpr int kFundidoMs = 250;

// The outlined starred flower in the accent colour, as the menu's icon.
Gtk::Widget& flor() {
  auto* vista = Gtk::make_managed<FlorDestacado>(false, 20);
  vista->get_style_context()->add_class("panel-acento");
  return *vista;
}

}  // namespace

bool ContextoDelPanel::escritorio() const { return controller.isDesktopLayout; }

LeftSidebar::LeftSidebar(WorkspaceController& controller, Glib::RefPtr<Gtk::EntryBuffer> chatSearchController,
                         Glib::RefPtr<Gtk::EntryBuffer> contactSearchController, CallbacksDelPanel callbacks,
                         ThemeController* tema)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      contexto_{controller, std::move(chatSearchController), std::move(contactSearchController), std::move(callbacks),
                tema, std::nullopt} {
  sidebar::instalarEstilo();
  set_name("left-sidebar");
  get_style_context()->add_class("panel-izquierdo");
  selector_.set_name("left-sidebar-selector");
  selector_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_CROSSFADE);
  selector_.set_transition_duration(kFundidoMs);
  selector_.set_interpolate_size(false);
  selector_.set_homogeneous(false);
  // The faded-out sub-panel leaves once the fade has ended.
  selector_.property_transition_running().signal_changed().connect([this] {
    if (!selector_.get_transition_running()) soltarAnteriores();
  });
  pack_start(selector_, true, true);
  escritorio_ = contexto_.escritorio();
  modo_ = panel::subPanelDe(controller.leftPanelMode());
  mostrarModo(false);
  // A burst of notices in one turn (a resync, a message that moves its chat
  // and counts it unread) reads the controller once, after the last.
  escucha_ = controller.addListener([this] { pedirActualizacion(); });
  escuchaDeLista_ = controller.avisoListaDeChats.addListener([this] { pedirActualizacion(); });
  show_all();
}

LeftSidebar::~LeftSidebar() {
  escucha_.disconnect();
  escuchaDeLista_.disconnect();
}

void LeftSidebar::pedirActualizacion() {
  if (dibujado_ || !get_mapped()) {
    alAcabarElTurno_.pedir();
    return;
  }
  // On screen but not drawn yet: the cached start's notices (its chats, the
  // open chat's history, the wallpapers) come in turns of their own before
  // the first frame, which shows only the last state. They are read once,
  // as that frame starts and before it lays the panel out.
  if (antesDelCuadro_) return;
  antesDelCuadro_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
    antesDelCuadro_ = 0;
    actualizar();
    return false;
  });
}

bool LeftSidebar::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  dibujado_ = true;
  return Gtk::Box::on_draw(cr);
}

void LeftSidebar::on_unmap() {
  // Off screen no frame comes: the refresh waits for the end of the turn.
  if (antesDelCuadro_) {
    remove_tick_callback(std::exchange(antesDelCuadro_, 0));
    alAcabarElTurno_.pedir();
  }
  Gtk::Box::on_unmap();
}

SubPanelDelPanel& LeftSidebar::construir(panel::SubPanel cual) {
  switch (cual) {
    case panel::SubPanel::archivados: return *Gtk::make_managed<PanelDeArchivados>(contexto_);
    case panel::SubPanel::nuevoChat: return *Gtk::make_managed<PanelDeNuevoChat>(contexto_);
    case panel::SubPanel::perfil: return *Gtk::make_managed<PanelDePerfil>(contexto_);
    case panel::SubPanel::ajustes: return *Gtk::make_managed<PanelDeAjustes>(contexto_);
    case panel::SubPanel::destacados: return *Gtk::make_managed<PanelDeDestacados>(contexto_);
    case panel::SubPanel::chats: break;
  }
  return *Gtk::make_managed<PanelDeChats>(contexto_);
}

void LeftSidebar::mostrarModo(bool fundir) {
  // Only the sub-panel shown now stays to fade out; any older one goes.
  soltarAnteriores();
  SubPanelDelPanel& nuevo = construir(modo_);
  const SubPanelDelPanel* anterior = actual_;
  actual_ = &nuevo;
  const std::string nombre = std::string(panel::claveDe(modo_)) + "#" + std::to_string(++vistas_);
  selector_.add(nuevo, nombre);
  nuevo.show();
  selector_.set_visible_child(nombre, fundir ? Gtk::STACK_TRANSITION_TYPE_CROSSFADE : Gtk::STACK_TRANSITION_TYPE_NONE);
  if (!fundir && anterior) soltarAnteriores();
}

void LeftSidebar::soltarAnteriores() {
  for (Gtk::Widget* hijo : selector_.get_children()) {
    if (hijo == actual_) continue;
    selector_.remove(*hijo);
    destruirLuego(*hijo);
  }
}

void LeftSidebar::actualizar() {
  alAcabarElTurno_.cancelar();
  if (antesDelCuadro_) remove_tick_callback(std::exchange(antesDelCuadro_, 0));
  const panel::SubPanel modo = panel::subPanelDe(contexto_.controller.leftPanelMode());
  const bool escritorio = contexto_.escritorio();
  if (modo != modo_) {
    modo_ = modo;
    escritorio_ = escritorio;
    mostrarModo(true);
    return;
  }
  if (escritorio != escritorio_ && modo_ != panel::SubPanel::chats) {
    // Headers exist only at desktop width: the sub-panel is built for the new width.
    escritorio_ = escritorio;
    mostrarModo(false);
    return;
  }
  escritorio_ = escritorio;
  if (actual_) actual_->actualizar();
}

void LeftSidebar::enfocarBusqueda() {
  // The shortcut that goes back to the chat list focuses its search in the
  // same turn: the mode it has just set is read now.
  actualizar();
  if (modo_ != panel::SubPanel::chats || !actual_) return;
  if (auto* chats = dynamic_cast<PanelDeChats*>(actual_)) chats->enfocarBusqueda();
}

void LeftSidebar::ponerVersion(std::string version, std::string compilacion) {
  contexto_.version = std::pair(std::move(version), std::move(compilacion));
  // Only the settings show it; any other sub-panel reads nothing new.
  if (actual_ && modo_ == panel::SubPanel::ajustes) actual_->actualizar();
}

void LeftSidebar::showMainMenu(Gtk::Widget& ancla, WorkspaceController& controller, std::function<void()> onLogout,
                               std::function<void()> onLinkDevice, std::function<void()> onNewGroup,
                               std::function<void(Gtk::Widget&)> onAgentes) {
  auto tarea = [](Gtk::Widget& ancla, WorkspaceController& controller, std::function<void()> onLogout,
                  std::function<void()> onLinkDevice, std::function<void()> onNewGroup,
                  std::function<void(Gtk::Widget&)> onAgentes) -> Task<> {
    const auto esquina = sidebar::enNavegador(ancla, 0, ancla.get_allocated_height());
    if (!esquina) co_return;
    const auto ref = std::make_shared<sidebar::RefDebil>(ancla);
    std::vector<OpcionDeMenu> opciones{
        {"new_group", "menu-nuevo-grupo", "system-users-symbolic", "Nuevo grupo de trabajo"},
        {"profile", "menu-perfil", "avatar-default-symbolic", "Perfil"},
        {"destacados", "menu-destacados", "", "Mensajes destacados", false, &flor()},
        {"settings", "menu-configuracion", "emblem-system-symbolic", "Configuración"},
        {"agentes", "menu-agentes", "applications-science-symbolic", "Agentes"},
    };
    if (onLinkDevice) opciones.push_back({"link_device", "menu-vincular", "camera-photo-symbolic", "Vincular dispositivo"});
    opciones.push_back({"logout", "menu-cerrar-sesion", "system-log-out-symbolic", "Cerrar sesión", true});
    const auto elegido =
        co_await elegirEnMenu(ancla, std::move(opciones), Rectangulo{esquina->x, esquina->y, 40, 40});
    if (!elegido) co_return;
    if (*elegido == "profile" || *elegido == "destacados" || *elegido == "settings") {
      controller.setLeftPanelMode(*elegido);
    } else if (*elegido == "agentes") {
      if (ref->vivo() && onAgentes) onAgentes(ancla);
    } else if (*elegido == "new_group") {
      if (onNewGroup) onNewGroup();
    } else if (*elegido == "link_device") {
      if (onLinkDevice) onLinkDevice();
    } else if (*elegido == "logout" && ref->vivo()) {
      const bool si = co_await confirmarAccion(
          ancla, "¿Cerrar sesión?",
          "Para volver a entrar en este dispositivo vas a necesitar el QR desde tu teléfono, un código de acceso o un "
          "link de invitación.",
          "Cerrar sesión");
      if (si && onLogout) onLogout();
    }
  };
  spawn(tarea(ancla, controller, std::move(onLogout), std::move(onLinkDevice), std::move(onNewGroup),
              std::move(onAgentes)),
        "[panel] ");
}

}  // namespace zavilo
