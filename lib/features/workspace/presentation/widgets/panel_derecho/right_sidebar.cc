/*
 * Fills the workspace's right panel with the contact, the group's info, one task or the task list,
 * and builds it again each time the controller notifies. The group's info and the task detail come
 * from callbacks in `acciones_`, with a plain notice shown where one is not set.
 * ContactInfoSidebar reads the controller once, in its constructor, and has no listener of its
 * own, so it follows changes by being built again with the panel. Closing a task from its detail
 * ends in resolveSelectedMilestone, which starts the request and leaves the detail without waiting
 * for the answer.
 */
#include "features/workspace/presentation/widgets/panel_derecho/right_sidebar.h"

#include <gtkmm/eventbox.h>
#include <gtkmm/gesturelongpress.h>
#include <gtkmm/switch.h>

#include "core/config/api_config.h"
#include "core/widgets/avisos.h"
#include "core/widgets/pintura.h"
#include "core/widgets/user_avatar.h"
#include "core/widgets/vida_de_widgets.h"
#include "core/widgets/vistas_pequenas.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/reglas_de_paneles/reglas_de_paneles.h"
#include "features/workspace/presentation/widgets/dialogos/workspace_dialogs.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"
#include "features/workspace/presentation/widgets/dialogos/seguridad_dialogs.h"
#include "features/workspace/presentation/widgets/dialogs/image_viewer_dialog.h"

namespace zavilo {
namespace {

// Each rule sits under the name of its own view, so a widget with the same name elsewhere keeps
// its look.
constexpr const char* kCss = R"css(
#info-del-contacto #contacto-nombre { font-size: 20px; font-weight: 700; color: @ink; }
#info-del-contacto #contacto-usuario { background-color: @surfaceRaised; border-radius: 999px; padding: 4px 12px;
                                       font-size: 12.5px; color: @inkMuted; }
#panel-resumen-del-grupo #resumen-nombre { font-weight: 700; color: @ink; }
)css";

// Takes the place of a view whose callback is not set, so the panel always has a widget to show.
Gtk::Widget& aviso(const std::string& texto) {
  Gtk::Label& label = etiqueta(texto, {"zavilo-apagado"});
  label.set_name("panel-sin-vista");
  label.set_halign(Gtk::ALIGN_CENTER);
  return label;
}

// A card of rows on the raised surface.
Gtk::Box& tarjeta() {
  auto* caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  caja->get_style_context()->add_class("zavilo-superficie");
  caja->get_style_context()->add_class("zavilo-borde");
  return *caja;
}

}  // namespace

// The closure given to the base reads `controller_` and `acciones_`, so the first build is left to
// the constructor's body, when both are set.
RightSidebar::RightSidebar(WorkspaceController& controller, AccionesDelPanelDerecho acciones)
    : ContenidoReconstruible([this]() -> Gtk::Widget& { return construir(); }),
      controller_(controller),
      acciones_(std::move(acciones)) {
  set_name("panel-derecho");
  instalarCss(kCss);
  set_orientation(Gtk::ORIENTATION_VERTICAL);
  reconstruir();
  // A notification replaces the whole view, so handlers must not count on a widget of an earlier
  // build still being there.
  escucha_ = controller_.addListener([this] { reconstruir(); });
}

// New widgets start hidden, so each fresh view is shown here, whichever branch made it.
Gtk::Widget& RightSidebar::construir() {
  Gtk::Widget& vista = elegirVista();
  vista.show_all();
  return vista;
}

// The choice rests on the active chat, the panel's mode and whether a task is selected, all read
// again at each build.
Gtk::Widget& RightSidebar::elegirVista() {
  const bool escritorio = controller_.isDesktopLayout;
  switch (vistaDelPanel(controller_.activeChat(), controller_.rightPanelMode,
                        controller_.selectedMilestone.has_value())) {
    case VistaDelPanel::contacto:
      return *Gtk::make_managed<ContactInfoSidebar>(controller_, acciones_.closeOverride);
    case VistaDelPanel::infoDelGrupo: {
      if (!acciones_.infoDelGrupo) return aviso("Info del grupo");
      // Captures the controller and not the panel, so going back does not depend on this panel
      // still being there.
      auto volver = [c = &controller_] { c->closeWorkspaceInfo(); };
      // On the desktop the same action is passed a second time, as the third argument; elsewhere
      // that argument is an empty function.
      return acciones_.infoDelGrupo(volver, escritorio, escritorio ? std::function<void()>(volver) : nullptr);
    }
    case VistaDelPanel::detalleDeTarea:
      return detalle();
    case VistaDelPanel::listaDeTareas:
      return lista();
  }
  // Fallback for a value that no case above returns for.
  return lista();
}

// The bar with the board button and the group's summary belong to the desktop layout; elsewhere
// the column starts at the task section.
Gtk::Widget& RightSidebar::lista() {
  const bool escritorio = controller_.isDesktopLayout;
  const Json& chat = controller_.activeChat();
  auto* columna = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  columna->set_name("panel-tareas");
  if (escritorio) {
    Gtk::Button& tablero = boton("Tablero", "sidebar-open-board", {"zavilo-texto"});
    tablero.set_image_from_icon_name("view-grid-symbolic", Gtk::ICON_SIZE_BUTTON);
    tablero.set_always_show_image(true);
    tablero.set_tooltip_text("Tablero del grupo");
    tablero.signal_clicked().connect([this] {
      // The callback is looked up at the tap; with none set the button does nothing.
      if (acciones_.boardOverride) acciones_.boardOverride();
    });
    columna->pack_start(barraConCierre("Tareas del grupo", &tablero, acciones_.closeOverride), Gtk::PACK_SHRINK);

    auto* resumen = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    resumen->set_name("panel-resumen-del-grupo");
    resumen->set_border_width(20);
    resumen->get_style_context()->add_class("zavilo-superficie");
    const std::string nombre = json::text(chat, "name");
    OpcionesDeAvatar avatar;
    avatar.icon = "system-users-symbolic";
    avatar.radius = 36;
    avatar.imageUrl = ApiConfig::mediaUrl(json::optionalText(chat, "avatarUrl"));
    auto& icono = *Gtk::make_managed<UserAvatar>(std::move(avatar));
    icono.set_name("resumen-avatar");
    icono.set_halign(Gtk::ALIGN_CENTER);
    icono.get_accessible()->set_name(nombre);
    resumen->pack_start(icono, Gtk::PACK_SHRINK);
    Gtk::Label& titulo = etiqueta(nombre, {"zavilo-titulo"});
    titulo.set_name("resumen-nombre");
    titulo.set_halign(Gtk::ALIGN_CENTER);
    titulo.set_justify(Gtk::JUSTIFY_CENTER);
    resumen->pack_start(titulo, Gtk::PACK_SHRINK);
    Gtk::Label& miembros = etiqueta(textoDeMiembros(controller_.activeMembersTyped().size()), {"zavilo-apagado"});
    miembros.set_name("panel-miembros");
    miembros.set_halign(Gtk::ALIGN_CENTER);
    resumen->pack_start(miembros, Gtk::PACK_SHRINK);
    Gtk::Button& info = boton("Info del grupo", "panel-info-del-grupo", {"zavilo-borde"});
    info.set_image_from_icon_name("emblem-system-symbolic", Gtk::ICON_SIZE_BUTTON);
    info.set_always_show_image(true);
    info.set_halign(Gtk::ALIGN_CENTER);
    info.signal_clicked().connect([c = &controller_] { c->openWorkspaceInfo(); });
    resumen->pack_start(info, Gtk::PACK_SHRINK);
    columna->pack_start(*resumen, Gtk::PACK_SHRINK);
  }

  // A copy for this build, so the section's count, the empty check and the rows' positions all
  // agree.
  const std::vector<Json> visibles = controller_.tareas().visibleMilestones();
  Gtk::Label& seccion = etiqueta(tituloDeTareas(visibles.size()), {"zavilo-apagado"});
  seccion.set_name("panel-seccion-tareas");
  seccion.set_margin_start(16);
  seccion.set_margin_top(12);
  seccion.set_margin_bottom(8);
  columna->pack_start(seccion, Gtk::PACK_SHRINK);

  // The empty state takes the space of the rows and returns early. Its button runs the same
  // callback as the desktop's "Tablero" and is there in both layouts.
  if (visibles.empty()) {
    OpcionesDeEstadoVacio vacio;
    vacio.icono = "flag-symbolic";
    vacio.titulo = "Este grupo todavía no tiene tareas";
    vacio.mensaje = "Creá una desde el tablero, o desde el menú de un mensaje del chat.";
    vacio.accion = "Abrir el tablero";
    vacio.iconoDeAccion = "view-grid-symbolic";
    vacio.alAccionar = [this] {
      if (acciones_.boardOverride) acciones_.boardOverride();
    };
    auto* estado = Gtk::make_managed<EmptyState>(vacio);
    estado->set_name("vacio-sin-hitos");
    columna->pack_start(*estado, Gtk::PACK_EXPAND_WIDGET);
    return *columna;
  }
  auto* filas = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  filas->set_border_width(12);
  // The position among the visible tasks is handed to the row, which uses it in its widget names
  // and to find the task when there is no id.
  for (std::size_t i = 0; i < visibles.size(); ++i) filas->pack_start(fila(visibles[i], i), Gtk::PACK_SHRINK);
  columna->pack_start(conDesplazamiento(*filas), Gtk::PACK_EXPAND_WIDGET);
  return *columna;
}

// Makes one row: a main button that opens the task, a state button where one applies, and a
// secondary gesture for those who manage the chat.
Gtk::Widget& RightSidebar::fila(const Json& tarea, std::size_t visible) {
  const Json* crudo = json::find(tarea, "id");
  const auto id = crudo ? json::asString(*crudo) : std::nullopt;
  Gtk::Box& contenido = filaConIcono("task-due-symbolic", json::text(tarea, "title"));
  // The task is captured by value, because the list it comes from is gone once the build ends.
  auto alTocar = [this, tarea, visible, id] {
    // A task with an id ends here even if its callback is not set; onSelectMilestone is for tasks
    // without one.
    if (id) {
      if (acciones_.abrirTareaDelGrupo) acciones_.abrirTareaDelGrupo(*id);
      return;
    }
    if (!acciones_.onSelectMilestone) return;
    // The row's position counts visible tasks only, so the index passed on is worked out with the
    // active list as well. Both lists are read at the tap, not when the row was built.
    const int indice = indiceDeTarea(controller_.tareas().activeMilestones(), controller_.tareas().visibleMilestones(), visible);
    acciones_.onSelectMilestone(tarea, indice, controller_.isDesktopLayout);
  };
  Gtk::Widget& principal = tocable(contenido, "tarea-" + std::to_string(visible), alTocar);
  // The state chip sits beside the row's button, never inside it: a button
  // takes every press over its whole area.
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  fila->get_style_context()->add_class("zavilo-borde");
  fila->pack_start(principal, Gtk::PACK_EXPAND_WIDGET);
  // The state is chosen by id, so a task without one gets no state button.
  if (id && acciones_.elegirEstado) {
    Gtk::Button& estado = boton("Estado", "tarea-estado-" + std::to_string(visible), {"zavilo-borde"});
    estado.set_valign(Gtk::ALIGN_CENTER);
    estado.signal_clicked().connect([this, id = *id] { acciones_.elegirEstado(id); });
    fila->pack_end(estado, Gtk::PACK_SHRINK);
  }
  // The right to manage is checked while building, so a change in it shows in the rows from the
  // next build on.
  if (acciones_.accionesDeTarea && controller_.canManageActiveChat()) {
    // Touch users reach the task's actions by a long press, mouse users by the secondary button
    // below.
    auto gesto = Gtk::GestureLongPress::create(principal);
    gesto->signal_pressed().connect([this, tarea](double, double) { acciones_.accionesDeTarea(tarea); });
    // Connected to run before the button's own handler (the false at the end). Returning true for
    // button 3 ends the press here, while other buttons return false and go on to the normal
    // click.
    principal.signal_button_press_event().connect(
        [this, tarea](GdkEventButton* evento) {
          if (evento->button != 3) return false;
          acciones_.accionesDeTarea(tarea);
          return true;
        },
        false);
    // A widget does not own its gestures: without this the gesture would be freed at the end of
    // the block and the long press would do nothing.
    mantenerConElWidget(principal, gesto);
  }
  return *fila;
}

// Needs a selected task, which elegirVista reports to vistaDelPanel before coming here. The task
// is copied, so the view does not lean on the controller's selection while it is being closed.
Gtk::Widget& RightSidebar::detalle() {
  if (!acciones_.detalleDeTarea) return aviso("Detalle de la tarea");
  const Json tarea = *controller_.selectedMilestone;
  return acciones_.detalleDeTarea(tarea, [this](std::optional<std::string> estado) {
    resolveSelectedMilestone(*this, controller_, std::move(estado));
  });
}

// Everything shown is read here, once; the handlers that need later state go back to the
// controller.
ContactInfoSidebar::ContactInfoSidebar(WorkspaceController& controller, std::function<void()> onClose)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("info-del-contacto");
  instalarCss(kCss);
  // The name is the chat's own, so the view has a title even when no contact is found.
  const std::string nombre = json::text(controller.activeChat(), "name");
  const Json* encontrado =
      contactoDelChat(controller.contacts(), controller._availabilityUserIdForChat(controller.activeChat()), nombre);
  // An empty object replaces a contact that was not found, so the reads below need no null check
  // of their own.
  const Json contacto = encontrado ? *encontrado : Json::object();
  const std::string usuario = json::text(contacto, "username");
  const std::string telefono = json::text(contacto, "phone");
  const auto foto = ApiConfig::mediaUrl(json::optionalText(contacto, "avatarUrl"));

  // Only the desktop layout gets a bar with a close button from this view.
  if (controller.isDesktopLayout) pack_start(barraConCierre("Info del contacto", nullptr, onClose), Gtk::PACK_SHRINK);

  auto* cuerpo = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  cuerpo->set_margin_start(16);
  cuerpo->set_margin_end(16);
  cuerpo->set_margin_top(28);
  cuerpo->set_margin_bottom(28);
  Gtk::Widget& avatar = avatarDeNombre(nombre, 52, foto);
  // The avatar is a label, which has no window of its own to receive clicks, so it goes inside an
  // event box. Without a photo there is nothing to enlarge and it is packed directly.
  if (foto) {
    auto* toque = Gtk::make_managed<Gtk::EventBox>();
    toque->set_name("contacto-foto");
    toque->add(avatar);
    // The navigator is looked up at the tap, since this view is not placed in it yet while being
    // built. The address and the name are copied because the constructor's variables are gone by
    // then.
    toque->signal_button_release_event().connect([toque, url = *foto, nombre](GdkEventButton*) {
      if (auto* navegador = Navegador::de(*toque)) {
        ImageViewerDialog::Opciones opciones;
        opciones.mediaUrl = url;
        opciones.nombre = nombre;
        ImageViewerDialog::abrir(*navegador, std::move(opciones));
      }
      return true;
    });
    cuerpo->pack_start(*toque, Gtk::PACK_SHRINK);
  } else {
    cuerpo->pack_start(avatar, Gtk::PACK_SHRINK);
  }
  Gtk::Label& titulo = etiqueta(nombre, {});
  titulo.set_name("contacto-nombre");
  titulo.set_halign(Gtk::ALIGN_CENTER);
  cuerpo->pack_start(titulo, Gtk::PACK_SHRINK);
  // A contact without a username gets no pill, so a lone "@" is not shown.
  if (!usuario.empty()) {
    Gtk::Label& pildora = etiqueta("@" + usuario, {});
    pildora.set_name("contacto-usuario");
    pildora.set_halign(Gtk::ALIGN_CENTER);
    cuerpo->pack_start(pildora, Gtk::PACK_SHRINK);
  }

  Gtk::Box& datos = tarjeta();
  Gtk::Label& numero = etiqueta(telefono.empty() ? "Sin número" : telefono, {"zavilo-apagado"});
  numero.set_name("contacto-telefono");
  Gtk::Box& filaTelefono = filaConIcono("call-start-symbolic", "Teléfono", false, &numero);
  datos.pack_start(filaTelefono, Gtk::PACK_SHRINK);
  cuerpo->pack_start(datos, Gtk::PACK_SHRINK);

  Gtk::Box& acciones = tarjeta();
  auto* silencio = Gtk::make_managed<Gtk::Switch>();
  silencio->set_name("contacto-silenciar");
  // Set before the signal is connected, so showing the stored state does not run the handler.
  silencio->set_active(json::flag(controller.activeChat(), "isMuted"));
  silencio->get_accessible()->set_name("Silenciar notificaciones");
  silencio->property_active().signal_changed().connect([silencio, c = &controller] {
    // Acts only when the switch and the active chat differ, so a change that merely matches the
    // stored state is not sent again.
    if (silencio->get_active() != json::flag(c->activeChat(), "isMuted")) c->setActiveChatMuted(silencio->get_active());
  });
  acciones.pack_start(filaConIcono("audio-volume-muted-symbolic", "Silenciar notificaciones", false, silencio),
                      Gtk::PACK_SHRINK);
  // Copied now, so the wallpaper dialog opens for the chat this view was built for, even if the
  // active one has changed by the tap.
  const std::string chatId = controller.activeChatId;
  acciones.pack_start(tocable(filaConIcono("preferences-desktop-wallpaper-symbolic", "Fondo de este chat"),
                              "contacto-fondo",
                              [this, c = &controller, chatId] {
                                spawn(WorkspaceDialogs::showChatWallpaperSettings(*this, *c, "chat", chatId), "fondo desde el panel");
                              }),
                      Gtk::PACK_SHRINK);
  const auto peer = controller._availabilityUserIdForChat(controller.activeChat());
  // Blocking needs both a server and a user id for the other side; with either lacking, the row is
  // left out.
  if (controller.trabajaConServidor() && peer) {
    // Icon and wording follow the state at building time, so a change in blocking shows once the
    // view is built again.
    const bool bloqueado = controller.estaBloqueado(peer);
    Gtk::Box& fila = filaConIcono(bloqueado ? "changes-allow-symbolic" : "action-unavailable-symbolic",
                                  textoDeBloqueo(bloqueado, nombre), !bloqueado);
    acciones.pack_start(tocable(fila, "contacto-bloquear",
                                [this, c = &controller, nombre, id = *peer] {
                                  spawn(alternarBloqueo(*this, *c, nombre, id), "bloqueo desde el panel");
                                }),
                        Gtk::PACK_SHRINK);
  }
  cuerpo->pack_start(acciones, Gtk::PACK_SHRINK);
  pack_start(conDesplazamiento(*cuerpo), Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

// Closes the selected task with `estado`. The request is spawned and not waited for, so the detail
// goes away at once and `contexto` is there for the notice if the request fails.
void resolveSelectedMilestone(const Gtk::Widget& contexto, WorkspaceController& controller,
                              std::optional<std::string> estado) {
  if (controller.selectedMilestone) {
    const Json* id = json::find(*controller.selectedMilestone, "id");
    // A task whose id is absent or null sends no request.
    if (id && !id->is_null()) {
      const std::string texto = json::asText(*id).value_or("");
      spawn(avisarSiFalla(contexto, controller.tareas().closeMilestone(texto, estado), tituloDeFalloAlCerrar(estado)),
            "cerrar la tarea elegida");
    }
  }
  // Runs in every case, even with no task selected or no request sent.
  controller.tareas().closeMilestoneDetails();
}

}  // namespace zavilo
