/*
 * Builds the phone and tablet home out of a bottom bar, a section body and the personal board's
 * list view. The bar reports taps through onSelected without moving its own highlight; the
 * selection and the unread count come in through mostrar, while its labels follow the teams
 * notifier. The section body listens to the controller and picks its content in mostrarCuerpo: the
 * board, the body a builder supplies, or a plain title. Click handlers and listeners hold
 * references to the controller, so it has to outlive these widgets.
 */
#include "features/resumen/presentation/widgets/inicio_del_resumen.h"

#include <gtkmm/image.h>
#include <gtkmm/scrolledwindow.h>

#include "core/widgets/boton_de_icono.h"
#include "core/widgets/vida_de_widgets.h"
#include "core/widgets/vistas_pequenas.h"
#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/resumen/presentation/widgets/barra_de_vista.h"
#include "features/resumen/presentation/widgets/mi_tablero_con_boton.h"
#include "features/resumen/presentation/widgets/mi_tablero_segun_vista.h"
#include "features/resumen/presentation/widgets/piezas_del_resumen.h"
#include "features/resumen/presentation/widgets/tareas_del_resumen.h"

namespace zavilo {
namespace {

// Both arrays share their index with destinos_, rotulos_ and the texts in rotular, and onSelected
// receives that same index. Reorder them together, and keep chats at 0, where the constructor puts
// the badge and mostrar expects it.
constexpr const char* kClaves[] = {"inicio-chats", "inicio-mi-tablero", "inicio-equipo"};
constexpr const char* kIconos[] = {"chat-message-new-symbolic", "view-grid-symbolic", "system-users-symbolic"};

}  // namespace

std::string tituloDeEstado(const MobileWorkspaceController& controller) {
  return controller.equipos().habilitado ? "Equipo" : "Estado";
}

MobileHomeNavigation::MobileHomeNavigation(ValueNotifier<bool>& equiposHabilitados, std::function<void(int)> onSelected)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0), equipos_(equiposHabilitados) {
  set_name("navegacion-inicio");
  set_homogeneous(true);
  get_style_context()->add_class("zavilo-superficie");
  get_style_context()->add_class("resumen-barra-inferior");
  for (int i = 0; i < 3; ++i) {
    auto& boton = *Gtk::make_managed<Gtk::Button>();
    boton.set_name(kClaves[i]);
    boton.set_relief(Gtk::RELIEF_NONE);
    boton.get_style_context()->add_class("zavilo-plano");
    auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    auto& icono = *Gtk::make_managed<Gtk::Image>(kIconos[i], Gtk::ICON_SIZE_LARGE_TOOLBAR);
    if (i == 0) {
      // The badge is given the icon and is packed in its place, so the icon must not be packed
      // into the box as well: a GTK widget can have one parent.
      insignia_ = Gtk::make_managed<InsigniaDeNoLeidos>(icono, "@surface");
      insignia_->set_name("pestana-chats-no-leidos");
      insignia_->set_halign(Gtk::ALIGN_CENTER);
      // Room on the right for the badge, which starts over the icon.
      icono.set_halign(Gtk::ALIGN_START);
      insignia_->set_size_request(48, -1);
      caja.pack_start(*insignia_, Gtk::PACK_SHRINK);
    } else {
      caja.pack_start(icono, Gtk::PACK_SHRINK);
    }
    rotulos_[i] = Gtk::make_managed<Gtk::Label>();
    caja.pack_start(*rotulos_[i], Gtk::PACK_SHRINK);
    boton.add(caja);
    // The callback and i are copied, because the parameter and the loop variable are gone by the
    // time a tap arrives. With an empty onSelected a tap does nothing.
    boton.signal_clicked().connect([onSelected, i] {
      if (onSelected) onSelected(i);
    });
    destinos_[i] = &boton;
    pack_start(boton, Gtk::PACK_EXPAND_WIDGET);
  }
  // rotular and mostrar dereference the buttons, labels and badge without a null check, so the
  // listener and the first calls have to come after the loop that creates them.
  escucha_ = equipos_.addListener([this] { rotular(); });
  rotular();
  mostrar(0, 0);
  show_all();
}

void MobileHomeNavigation::rotular() {
  const char* textos[] = {"Chats", "Mi tablero", equipos_.value() ? "Equipo" : "Estado"};
  for (int i = 0; i < 3; ++i) {
    rotulos_[i]->set_text(textos[i]);
    // Index 0 is left out because mostrar sets the accessible name of the chats button.
    if (i > 0) destinos_[i]->get_accessible()->set_name(textos[i]);
  }
}

// Restates the whole bar on each call, so no earlier selection has to be remembered. mostrar(0, 3)
// gives the chats button the tooltip "Chats, 3 sin leer" and the description "Chats, 3 sin leer.
// Sección elegida"; mostrar(1, 0) leaves its description empty and gives button 1 "Sección
// elegida". An index outside 0 to 2 highlights nothing.
void MobileHomeNavigation::mostrar(int seleccionada, int chatsSinLeer) {
  insignia_->ponerCantidad(chatsSinLeer);
  const std::string ayuda = chatsSinLeer < 1 ? "Chats" : "Chats, " + std::to_string(chatsSinLeer) + " sin leer";
  destinos_[0]->set_tooltip_text(ayuda);
  destinos_[0]->get_accessible()->set_name("Chats");
  for (int i = 0; i < 3; ++i) {
    auto estilo = destinos_[i]->get_style_context();
    if (i == seleccionada) estilo->add_class("zavilo-seleccionado");
    else estilo->remove_class("zavilo-seleccionado");
    // The unread count and the chosen section are read after the name.
    std::string descripcion = i == 0 && chatsSinLeer > 0 ? ayuda : std::string();
    if (i == seleccionada) descripcion += descripcion.empty() ? "Sección elegida" : ". Sección elegida";
    destinos_[i]->get_accessible()->set_description(descripcion);
  }
}

// The returned row is managed but has no parent yet, so the caller has to pack it into a
// container.
Gtk::Widget& barraDeLaLista(MobileWorkspaceController& controller) {
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  fila.pack_start(*Gtk::make_managed<BarraDeVista>(controller), Gtk::PACK_SHRINK);
  auto& actualizar = botonDeIcono("resumen-actualizar", "view-refresh-symbolic", "Actualizar");
  actualizar.signal_clicked().connect([&controller] { spawn(controller.refresh(), "[resumen] "); });
  fila.pack_start(actualizar, Gtk::PACK_SHRINK);
  fila.show_all();
  return fila;
}

MobileWorkspaceHome::MobileWorkspaceHome(MobileWorkspaceController& controller, bool showPeople,
                                         EntradasDelResumen entradas)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      controller_(controller),
      showPeople_(showPeople),
      entradas_(std::move(entradas)) {
  set_name(showPeople ? "inicio-estado" : "inicio-mi-tablero-cuerpo");
  get_style_context()->add_class("zavilo-fondo");
  pack_start(*Gtk::make_managed<InitialLoadBar>(controller_), Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<ErrorDelResumen>(controller_), Gtk::PACK_SHRINK);
  cuerpo_.set_vexpand(true);
  pack_start(cuerpo_, Gtk::PACK_EXPAND_WIDGET);
  escucha_ = controller_.addListener([this] { mostrarCuerpo(); });
  mostrarCuerpo();
  show_all();
}


// The body changes only with the section's kind, so a rebuild keeps the
// list's scroll.
void MobileWorkspaceHome::mostrarCuerpo() {
  const bool equipos = controller_.equipos().habilitado;
  // equiposMostrados_ is empty until the first call, which therefore builds. After that the board
  // is kept for good, and the people section is rebuilt only when the teams flag flips, which also
  // brings its fallback title up to date.
  if (equiposMostrados_ && (!showPeople_ || *equiposMostrados_ == equipos)) return;
  equiposMostrados_ = equipos;
  vaciar(cuerpo_);
  Gtk::Widget* cuerpo = nullptr;
  if (!showPeople_) {
    // The board under its floating new-task button, which reads the state
    // of the column in view from it.
    MiTableroConBoton::Opciones o;
    o.onNewTask = entradas_.onNewTask;
    // Asked when the board's button needs it, not now, so groups that appear later count. A
    // missing groupBoards means no groups.
    o.hayGrupos = [this] { return entradas_.groupBoards && !entradas_.groupBoards().empty(); };
    o.porEstado = [this] { return controller_.tableroPorEstado().has_value(); };
    o.builder = [this](ValueNotifier<TaskWorkflow>& visible) -> Gtk::Widget& {
      MiTableroSegunVista::Opciones vista;
      // The notifier belongs to the MiTableroConBoton being built; handing on its address lets the
      // view and the button share one visible state.
      vista.estadoVisible = &visible;
      return *Gtk::make_managed<MiTableroSegunVista>(controller_, entradas_, vista);
    };
    cuerpo = Gtk::make_managed<MiTableroConBoton>(std::move(o));
  } else if (entradas_.cuerpoDeEstado) {
    cuerpo = entradas_.cuerpoDeEstado(false);
  }
  // Reached with null when there is no builder or when the builder gave no widget.
  if (cuerpo == nullptr) {
    Gtk::Label& titulo = textoDelResumen(tituloDeEstado(controller_), 17, 700);
    titulo.property_margin() = 16;
    cuerpo = &titulo;
  }
  cuerpo->set_vexpand(true);
  cuerpo_.pack_start(*cuerpo, Gtk::PACK_EXPAND_WIDGET);
  cuerpo_.show_all();
}

Gtk::Widget& vistaLista(MobileWorkspaceController& controller, const EntradasDelResumen& entradas,
                        std::function<Gtk::Widget*()> viewBar) {
  auto& desplazable = *Gtk::make_managed<Gtk::ScrolledWindow>();
  desplazable.set_name("mi-tablero-vista-lista");
  desplazable.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_ALWAYS);
  TaskGroups::Opciones opciones;
  opciones.viewBar = std::move(viewBar);
  // The exits are copied because entradas is the caller's reference and may be gone at the first
  // tap. The scrolled window and the controller are held by reference.
  opciones.onOpen = [&desplazable, &controller, salidas = entradas.salidas](const MobileTask& tarea) {
    spawn(openTask(desplazable, controller, tarea, salidas), "[resumen] ");
  };
  opciones.onOpenState = [&desplazable, &controller, salidas = entradas.salidas](TaskWorkflow estado) {
    abrirPaginaDeEstado(desplazable, controller, estado, salidas);
  };
  // Read once, while the list is built, unlike hayGrupos in mostrarCuerpo.
  opciones.hayTablerosDeGrupo = entradas.groupBoards && !entradas.groupBoards().empty();
  desplazable.add(*Gtk::make_managed<TaskGroups>(controller, std::move(opciones)));
  // The caller must place the widget returned here, not the scrolled window itself.
  return tirarParaActualizar(desplazable, controller);
}

}  // namespace zavilo
