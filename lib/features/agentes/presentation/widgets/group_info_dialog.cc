/*
 * Builds the group's panel from the controller's current state and runs the conversations behind
 * its buttons. The constructor stacks sections made by the private builder methods; these read the
 * controller while they build, so newer data shows only in a panel, or a member row, that is built
 * again. Taps spawn the free coroutines in the unnamed namespace, which ask the user what is
 * needed, call the controller and show a returned error through toastSiFalla or avisar. Those
 * coroutines receive a widget of the section and the controller, never the panel itself, and they
 * take a Montaje before their first wait to learn later whether the view is still there.
 */
#include "features/agentes/presentation/widgets/group_info_dialog.h"

#include <algorithm>

#include <gtkmm/adjustment.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/switch.h>

#include "core/config/api_config.h"
#include "core/navegacion/navegacion_segura.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/escucha_fina.h"
#include "features/agentes/domain/reglas_del_grupo.h"
#include "features/agentes/presentation/widgets/agentes_del_grupo.h"
#include "features/agentes/presentation/widgets/agregar_miembro_dialog.h"
#include "features/agentes/presentation/widgets/external_access_sheet.h"
#include "features/agentes/presentation/widgets/piezas_de_agentes.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"
#include "features/workspace/presentation/widgets/dialogos/seguridad_dialogs.h"
#include "features/workspace/presentation/widgets/dialogos/workspace_dialogs.h"
#include "features/workspace/presentation/widgets/dialogs/image_viewer_dialog.h"
#include "features/workspace/presentation/widgets/equipos/avatar_de_grupo.h"
#include "features/workspace/presentation/widgets/selectores/piezas.h"

namespace zavilo {
namespace {

// A change's error, as an error toast while the panel's root is there.
Task<> toastSiFalla(Montaje vista, Task<std::optional<std::string>> cambio) {
  // The change runs to its end before the view is looked at. An empty optional means success and
  // shows nothing; the task is moved because awaiting it uses it up.
  const auto error = co_await std::move(cambio);
  if (error) avisar(vista, *error, true);
}

// Shared question of the coroutines that remove, switch off, leave or delete. They go on only with
// a true answer; the fixed last argument gives all of them the same kind of dialog.
Task<bool> confirmar(Gtk::Widget& contexto, std::string titulo, std::string mensaje, std::string confirmar) {
  return confirmarAdaptativo(contexto, std::move(titulo), std::move(mensaje), std::move(confirmar), true);
}

// Asks for a name in a dialog and sends it to the controller. The dialog's answer is an optional
// string: Guardar and Enter in the entry close it with the typed text, Cancelar closes it with
// none, and nombreNuevo decides whether what came back is a name worth sending.
Task<> renombrar(Gtk::Widget& contexto, WorkspaceController& controller) {
  // Taken while contexto is certainly alive. The dialog can stay open for long, and the panel may
  // be rebuilt or closed meanwhile, so montado() is asked before the change is sent.
  Montaje vista(contexto);
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return;
  TarjetaDeDialogo dialogo = armarDialogo("renombrar-grupo", "Nombre del grupo de trabajo", "");
  auto* campo = Gtk::make_managed<Gtk::Entry>();
  campo->set_name("nombre-del-grupo-nuevo");
  campo->get_accessible()->set_name("Nombre del grupo de trabajo");
  // The entry starts with the current name, so a small correction doesn't need retyping.
  campo->set_text(json::text(controller.activeChat(), "name"));
  dialogo.tarjeta->pack_start(*campo, Gtk::PACK_SHRINK);
  // pack_start left the entry as the card's last child; index 1 makes it the second one, ahead of
  // whatever followed the first.
  dialogo.tarjeta->reorder_child(*campo, 1);
  Gtk::Button& cancelar = boton("Cancelar", "cancelar-nombre", {"zavilo-texto"});
  Gtk::Button& guardar = boton("Guardar", "guardar-nombre", {"zavilo-lleno"});
  cancelar.signal_clicked().connect([&cancelar] { cerrarSiSigueAbierta(cancelar); });
  // The text is read at the click, not when the handler is connected, so the dialog answers with
  // what the entry holds at that moment.
  guardar.signal_clicked().connect([&guardar, campo] { cerrarSiSigueAbierta(guardar, campo->get_text().raw()); });
  campo->signal_activate().connect([campo] { cerrarSiSigueAbierta(*campo, campo->get_text().raw()); });
  dialogo.botones->pack_start(cancelar, Gtk::PACK_SHRINK);
  dialogo.botones->pack_start(guardar, Gtk::PACK_SHRINK);
  dialogo.tarjeta->show_all();
  // The answer is kept in a variable rather than awaited at once, which leaves room to give the
  // entry the focus between opening the dialog and waiting for it.
  auto respuesta = navegador->abrir<std::string>(Capa::dialogo, *dialogo.tarjeta);
  campo->grab_focus();
  const auto nuevo = agentes::nombreNuevo(co_await std::move(respuesta));
  // Two ways to end without a change: no usable name, or a view that went away while the dialog
  // was open.
  if (!nuevo || !vista.montado()) co_return;
  co_await toastSiFalla(vista, controller.renameGroup(*nuevo));
}

// Offers the sources for a group photo and runs the chosen one. Both the avatar and its camera
// button lead here, so the caller has already checked that the user may manage the group.
Task<> menuDeAvatar(Gtk::Widget& contexto, WorkspaceController& controller) {
  Montaje vista(contexto);
  std::vector<AccionAdaptativa<std::string>> acciones{
      {"pick", "Elegir foto de la galería", "image-x-generic-symbolic"},
      {"camera", "Tomar foto", "camera-photo-symbolic"},
      {"file", "Elegir archivo (incluye SVG)", "document-open-symbolic"}};
  // Removing is offered only when the chat has an avatarUrl. With an empty one the menu keeps its
  // three sources; otherwise it has four entries.
  if (!json::text(controller.activeChat(), "avatarUrl").empty())
    acciones.push_back({"remove", "Quitar foto", "edit-delete-symbolic", true});
  const auto elegida = co_await elegirAccionAdaptativa<std::string>(contexto, std::move(acciones));
  // A menu closed without a choice gives an empty optional. The strings compared below are the
  // first fields of the actions above, so a renamed value must change in both places.
  if (!elegida || !vista.montado()) co_return;
  if (*elegida == "pick") co_await toastSiFalla(vista, controller.pickGroupAvatar());
  if (*elegida == "camera") co_await toastSiFalla(vista, controller.pickGroupAvatar(OrigenDeImagen::camara));
  if (*elegida == "file") co_await toastSiFalla(vista, controller.pickGroupAvatarFile());
  if (*elegida == "remove") co_await controller.removeGroupAvatar();
}

// The dialog returns the chosen user as JSON, or nothing when none was chosen; only its id and
// name are passed on to the controller.
Task<> agregarMiembro(Gtk::Widget& contexto, WorkspaceController& controller) {
  Montaje vista(contexto);
  const auto usuario = co_await AgregarMiembroDialog::mostrar(contexto, controller);
  if (!usuario || !vista.montado()) co_return;
  co_await toastSiFalla(vista, controller.addMember(json::text(*usuario, "id"), json::text(*usuario, "name")));
}

// miembro is taken by value because the coroutine reads its id after the question is answered,
// when the row that started it may have been rebuilt.
Task<> quitarMiembro(Gtk::Widget& contexto, WorkspaceController& controller, Member miembro) {
  Montaje vista(contexto);
  const bool si = co_await confirmar(contexto, "¿Quitar a " + miembro.name + "?",
                                     "Va a dejar de ver los mensajes y las tareas de este grupo de trabajo. Más "
                                     "adelante se puede volver a agregar.",
                                     "Quitar");
  if (!si || !vista.montado()) co_return;
  co_await toastSiFalla(vista, controller.removeMember(miembro.id));
}

// Shows only the actions that the rules granted when the row was built. opciones.admin is an
// optional text that does two jobs: its presence allows the action and its content is the label.
Task<> opcionesDeMiembro(Gtk::Widget& contexto, WorkspaceController& controller, Member miembro,
                         agentes::OpcionesDeMiembro opciones) {
  Montaje vista(contexto);
  std::vector<AccionAdaptativa<std::string>> acciones;
  if (opciones.admin) acciones.push_back({"admin", *opciones.admin, "emblem-system-symbolic"});
  if (opciones.quitar) acciones.push_back({"remove", "Quitar del grupo de trabajo", "list-remove-symbolic", true});
  const auto elegida = co_await elegirAccionAdaptativa<std::string>(contexto, std::move(acciones));
  if (!elegida || !vista.montado()) co_return;
  // The action sends the opposite of the role held in the row's copy of the member: isAdmin true
  // asks for false, and false asks for true.
  if (*elegida == "admin") co_await toastSiFalla(vista, controller.setMemberAdmin(miembro.id, !miembro.isAdmin));
  // Removing asks a second question in its own coroutine. miembro can be moved because nothing
  // reads it afterwards; the branch above runs for a different value of elegida.
  if (*elegida == "remove") co_await quitarMiembro(contexto, controller, std::move(miembro));
}

// permitir is the position the switch has already taken, not the value stored in the chat.
// Switching on goes straight to the controller, while switching off asks first because it
// disconnects assistants that are in use.
Task<> cambiarAsistentes(Gtk::Widget& contexto, WorkspaceController& controller, bool permitir) {
  Montaje vista(contexto);
  if (!permitir) {
    const bool si = co_await confirmar(contexto, "¿Desactivar los asistentes?",
                                       "Los asistentes que hoy leen este grupo se desconectan ahora, y nadie puede "
                                       "sumar uno nuevo hasta que lo vuelvas a permitir. El grupo recibe un aviso.",
                                       "Desactivar");
    if (!si) {
      // The user's tap moved the switch before the question, so refusing must undo it on screen.
      // Notifying makes the panel build again, and asistentes() reads the unchanged value from the
      // chat.
      controller.notifyListeners();  // the switch shows the value it still has
      co_return;
    }
  }
  co_await toastSiFalla(vista, controller.setAgentesPermitidos(permitir));
}

// Leaves the group after a question. The panel is closed whether or not the controller returned an
// error, unlike in eliminar, which keeps it open on failure.
Task<> salir(Gtk::Widget& contexto, WorkspaceController& controller) {
  Montaje vista(contexto);
  const std::string nombre = json::text(controller.activeChat(), "name");
  const bool si = co_await confirmar(contexto, "¿Salir de «" + nombre + "»?",
                                     "Si sos el administrador, otro miembro va a tomar ese rol.", "Salir");
  if (!si || !vista.montado()) co_return;
  const auto error = co_await controller.leaveWorkspace();
  // The view is checked a second time because leaving is another wait: the panel may have gone
  // while the controller worked, and then there is nothing to close or to report on.
  if (!vista.montado()) co_return;
  controller.closeWorkspaceInfo();
  if (error) avisar(vista, *error, true);
}

// Deletes the group for everybody after a question that names it. Only a deletion without error
// closes the panel; with one, the panel stays and the toast tells why.
Task<> eliminar(Gtk::Widget& contexto, WorkspaceController& controller) {
  Montaje vista(contexto);
  const std::string nombre = json::text(controller.activeChat(), "name");
  const bool si = co_await confirmar(contexto, "¿Eliminar el grupo de trabajo?",
                                     "Se eliminará «" + nombre +
                                         "» para TODOS los miembros, junto con sus mensajes y tareas. Esta acción no "
                                         "se puede deshacer.",
                                     "Eliminar");
  if (!si || !vista.montado()) co_return;
  const auto error = co_await controller.deleteWorkspace();
  if (!vista.montado()) co_return;
  if (error) {
    avisar(vista, *error, true);
  } else {
    controller.closeWorkspaceInfo();
  }
}

// A row of the tasks box: icon, title, optional subtitle and a chevron.
Gtk::Widget& filaDeTareas(const std::string& nombre, const std::string& icono, const std::string& titulo,
                          const std::optional<std::string>& subtitulo, std::function<void()> alTocar) {
  // The row is an ordinary box until tocable wraps it in a button, which then carries the widget
  // name and the tap handler.
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  fila->set_size_request(-1, 44);
  fila->set_border_width(6);
  fila->pack_start(agentes::icono(icono, "agentes-acento"), Gtk::PACK_SHRINK);
  auto* textos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  textos->set_valign(Gtk::ALIGN_CENTER);
  textos->pack_start(agentes::texto(titulo, {"zavilo-negrita"}), Gtk::PACK_SHRINK);
  if (subtitulo) textos->pack_start(agentes::texto(*subtitulo, {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  // The texts take the spare width, which pushes the chevron to the far edge whatever the length
  // of the title.
  fila->pack_start(*textos, Gtk::PACK_EXPAND_WIDGET);
  fila->pack_end(agentes::icono("go-next-symbolic", "agentes-apagado", 16), Gtk::PACK_SHRINK);
  Gtk::Button& boton = tocable(*fila, nombre, std::move(alTocar));
  // The accessible name is set to the title alone, so the button is announced by what it opens and
  // not by its icons or the count in the subtitle.
  boton.get_accessible()->set_name(titulo);
  return boton;
}

// A row of the footer: the same text is drawn and used as accessible name, and peligrosa is handed
// to filaConIcono to mark the rows for leaving and deleting.
Gtk::Widget& filaDePie(const std::string& nombre, const std::string& icono, const std::string& texto, bool peligrosa,
                       std::function<void()> alTocar) {
  Gtk::Box& fila = filaConIcono(icono, texto, peligrosa);
  fila.set_border_width(4);
  Gtk::Button& boton = tocable(fila, nombre, std::move(alTocar));
  boton.get_accessible()->set_name(texto);
  return boton;
}

}  // namespace

// Builds the sections from top to bottom, once. Rights are read here and in the builders, so a
// section the user may not use is left out instead of being hidden later. The footer's place
// depends on the layout: inside the scrolled column, or fixed below it on the desktop.
GroupInfoDialog::GroupInfoDialog(WorkspaceController& controller, Acciones acciones)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), controller_(controller), acciones_(std::move(acciones)) {
  agentes::usarEstilos();
  set_name("info-del-grupo");
  if (acciones_.conCabecera) pack_start(cabecera(), Gtk::PACK_SHRINK);
  auto* columna = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  columna->set_border_width(12);
  columna->pack_start(avatar(), Gtk::PACK_SHRINK);
  columna->pack_start(nombre(), Gtk::PACK_SHRINK);
  columna->pack_start(tareas(), Gtk::PACK_SHRINK);
  if (controller_.canManageActiveChat()) columna->pack_start(politica(), Gtk::PACK_SHRINK);
  // asistentes() returns a null pointer when there is no row to show, which is why it alone among
  // the builders gives a pointer.
  if (Gtk::Widget* fila = asistentes()) columna->pack_start(*fila, Gtk::PACK_SHRINK);
  columna->pack_start(encabezadoDeMiembros(), Gtk::PACK_SHRINK);
  const std::vector<Member> miembros = controller_.activeMembersTyped();
  if (miembros.empty()) columna->pack_start(agentes::texto("Sin miembros", {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  for (const Member& m : miembros) {
    const std::string id = m.id;
    // Each member's row sits in its own listener on avisoDisponibilidad, keyed by the member's id,
    // so a change of availability can redraw that row without the whole panel. The builder copies
    // m because the vector it comes from ends with this constructor, while the builder can be
    // called later.
    auto* fila = Gtk::make_managed<EscuchaFina<>>(
        EscuchaFina<>::Canales{{&controller_.avisoDisponibilidad, [id] { return std::optional(id); }}},
        [this, m]() -> Gtk::Widget& { return filaDeMiembro(m); });
    columna->pack_start(*fila, Gtk::PACK_SHRINK);
  }
  // Handlers here and in the builders capture the controller's address instead of this when they
  // need nothing else of the panel. The controller must therefore outlive the widgets.
  WorkspaceController* c = &controller_;
  columna->pack_start(*Gtk::make_managed<AgentesDelGrupo>(controller_.chatLinks,
                                                          [c](Json link) { return c->sacarAgenteDelGrupo(link); }),
                      Gtk::PACK_SHRINK);
  // Both layouts leave the footer 12 px from the sides: in the column the border gives 12 and
  // pie(0) adds none, while on the desktop the footer is outside that border and pie(12) adds it.
  const bool escritorio = controller_.isDesktopLayout;
  if (!escritorio) columna->pack_start(pie(0), Gtk::PACK_SHRINK);
  Gtk::ScrolledWindow& desplazable = conDesplazamiento(*columna);
  // The control that takes the focus scrolls into view.
  columna->set_focus_vadjustment(desplazable.get_vadjustment());
  pack_start(desplazable, Gtk::PACK_EXPAND_WIDGET);
  if (escritorio) pack_start(pie(12), Gtk::PACK_SHRINK);
  show_all();
}

// The header, packed only when conCabecera is set. The arrow's handler copies the volver callback
// and tests it, so a panel made without one has an arrow that does nothing.
Gtk::Widget& GroupInfoDialog::cabecera() {
  auto* barra = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  barra->set_border_width(8);
  Gtk::Button& volver = botonDeIcono("info-volver", "go-previous-symbolic", "Volver a las tareas");
  volver.signal_clicked().connect([v = acciones_.volver] {
    if (v) v();
  });
  barra->pack_start(volver, Gtk::PACK_SHRINK);
  Gtk::Label& titulo = agentes::texto("Info del grupo", {"zavilo-titulo"});
  // One line with an ellipsis keeps the header's height fixed and lets a narrow panel shrink the
  // title instead of wrapping it.
  titulo.set_line_wrap(false);
  titulo.set_ellipsize(Pango::ELLIPSIZE_END);
  barra->pack_start(titulo, Gtk::PACK_EXPAND_WIDGET);
  return *barra;
}

// The picture and what a tap on it does. With a photo, a tap opens the viewer for anyone. Without
// one, a manager's tap opens the photo menu, and for other users the picture is not a button at
// all. A manager also gets the camera button over the corner, the only way to the menu when a
// photo exists.
Gtk::Widget& GroupInfoDialog::avatar() {
  const Json& chat = controller_.activeChat();
  const std::string nombre = json::text(chat, "name");
  const std::string ruta = json::text(chat, "avatarUrl");
  // An empty path gives no photo, and mediaUrl returns an optional too. Everything below tests
  // foto and not ruta, so a path that yields no address counts as no photo.
  const std::optional<std::string> foto = ruta.empty() ? std::nullopt : ApiConfig::mediaUrl(ruta);
  const bool gestiona = controller_.canManageActiveChat();
  auto* capa = Gtk::make_managed<Gtk::Overlay>();
  capa->set_halign(Gtk::ALIGN_CENTER);
  auto* imagen = Gtk::make_managed<AvatarDeGrupo>(46, foto, std::nullopt, nombre);
  WorkspaceController* c = &controller_;
  if (!foto && !gestiona) {
    capa->add(*imagen);
  } else {
    // capa can be captured as a raw pointer because the button lives inside it and goes away with
    // it. foto and nombre are copies, so the viewer shows what the panel was built with.
    Gtk::Button& boton = tocable(*imagen, "info-avatar", [capa, c, foto, nombre] {
      if (foto) {
        if (Navegador* navegador = Navegador::de(*capa)) {
          ImageViewerDialog::Opciones opciones;
          opciones.mediaUrl = foto;
          opciones.nombre = nombre;
          ImageViewerDialog::abrir(*navegador, std::move(opciones));
        }
      } else {
        spawn(menuDeAvatar(*capa, *c), "[grupo] ");
      }
    });
    boton.get_accessible()->set_name(foto ? "Ver la foto del grupo" : "Cambiar la foto del grupo");
    capa->add(boton);
  }
  if (gestiona) {
    // An overlay child aligned to the end on both axes sits in the lower corner on top of the
    // picture and takes its own clicks there.
    Gtk::Button& camara = botonDeIcono("info-camara", "camera-photo-symbolic", "Cambiar la foto del grupo");
    camara.set_halign(Gtk::ALIGN_END);
    camara.set_valign(Gtk::ALIGN_END);
    camara.signal_clicked().connect([&camara, c] { spawn(menuDeAvatar(camara, *c), "[grupo] "); });
    capa->add_overlay(camara);
  }
  return *capa;
}

// The name under its heading, with a pencil only for those who can manage the group. A new name
// isn't written into this label: it appears when the panel is built again from the chat.
Gtk::Widget& GroupInfoDialog::nombre() {
  auto* caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  caja->pack_start(agentes::texto("NOMBRE DEL GRUPO DE TRABAJO", {"agentes-seccion"}), Gtk::PACK_SHRINK);
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  Gtk::Label& nombre = agentes::texto(json::text(controller_.activeChat(), "name"), {"zavilo-titulo"});
  nombre.set_name("info-nombre-del-grupo");
  fila->pack_start(nombre, Gtk::PACK_EXPAND_WIDGET);
  if (controller_.canManageActiveChat()) {
    Gtk::Button& editar = botonDeIcono("info-editar-nombre", "document-edit-symbolic", "Editar nombre");
    WorkspaceController* c = &controller_;
    editar.signal_clicked().connect([&editar, c] { spawn(renombrar(editar, *c), "[grupo] "); });
    fila->pack_end(editar, Gtk::PACK_SHRINK);
  }
  caja->pack_start(*fila, Gtk::PACK_SHRINK);
  return *caja;
}

// The tasks box. The number of open tasks is shown in one row only: under the tasks row when
// abrirTareas exists, and otherwise under the board row, which is then the only one.
Gtk::Widget& GroupInfoDialog::tareas() {
  const std::vector<Json> visibles = controller_.tareas().visibleMilestones();
  // Open means any workflow other than completed. With three visible milestones, one of them
  // completed, abiertas is 2.
  const std::size_t abiertas = static_cast<std::size_t>(std::count_if(visibles.begin(), visibles.end(), [](const Json& t) {
    return TareasDelWorkspace::workflowOfMilestone(t) != TaskWorkflow::completed;
  }));
  auto* caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  caja->pack_start(agentes::texto("TAREAS", {"agentes-seccion"}), Gtk::PACK_SHRINK);
  auto* marco = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  marco->get_style_context()->add_class("agentes-tarjeta");
  // This callback is tested before its row is built, so it can be handed over as it is; the board
  // row is built in any case and tests its callback at the tap.
  if (acciones_.abrirTareas) {
    marco->pack_start(filaDeTareas("info-tareas", "view-list-symbolic", "Tareas del grupo",
                                   agentes::abiertasDeTareas(abiertas), acciones_.abrirTareas),
                      Gtk::PACK_SHRINK);
  }
  marco->pack_start(filaDeTareas("info-tablero", "view-grid-symbolic", "Tablero del grupo",
                                 acciones_.abrirTareas ? std::nullopt
                                                       : std::optional(agentes::abiertasDelTablero(abiertas)),
                                 [t = acciones_.abrirTablero] {
                                   if (t) t();
                                 }),
                    Gtk::PACK_SHRINK);
  caja->pack_start(*marco, Gtk::PACK_SHRINK);
  return *caja;
}

// The switch for who may edit the group. It is packed for users who can manage the group but
// reacts only for an admin, so someone who manages without being admin sees the rule and can't
// change it.
Gtk::Widget& GroupInfoDialog::politica() {
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  fila->pack_start(agentes::texto("Solo administradores pueden editar el grupo", {"zavilo-tinta"}),
                   Gtk::PACK_EXPAND_WIDGET);
  auto* interruptor = Gtk::make_managed<Gtk::Switch>();
  interruptor->set_name("switch-politica");
  interruptor->get_accessible()->set_name("Solo administradores pueden editar el grupo");
  const Json* politica = json::find(controller_.activeChat(), "adminsOnlyManage");
  // Only an explicit boolean false turns it off. A missing key or a value of another type shows
  // the switch on, the restrictive reading.
  interruptor->set_active(!(politica && politica->is_boolean() && !politica->get<bool>()));
  interruptor->set_sensitive(controller_.isActiveChatAdmin());
  interruptor->set_valign(Gtk::ALIGN_CENTER);
  WorkspaceController* c = &controller_;
  // Connected after set_active on purpose: the signal fires for changes made in code as well, and
  // an earlier connection would send the stored value back to the server while the panel is being
  // built.
  interruptor->property_active().signal_changed().connect([interruptor, c] {
    spawn(toastSiFalla(Montaje(*interruptor), c->setManagePolicy(interruptor->get_active())), "[grupo] ");
  });
  fila->pack_end(*interruptor, Gtk::PACK_SHRINK);
  return *fila;
}

// The switch for members' assistants, or null when the chat has no agentesPermitidos key or the
// user is no admin. A chat without the key thus shows no switch, rather than one with a guessed
// position.
Gtk::Widget* GroupInfoDialog::asistentes() {
  const Json* permitidos = json::find(controller_.activeChat(), "agentesPermitidos");
  if (!permitidos || !controller_.isActiveChatAdmin()) return nullptr;
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  fila->set_name("fila-asistentes");
  auto* textos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  textos->pack_start(agentes::texto("Permitir asistentes de los miembros", {"zavilo-tinta"}), Gtk::PACK_SHRINK);
  textos->pack_start(agentes::texto("Claude, ChatGPT u otros que cada uno conecte", {"zavilo-apagado"}),
                     Gtk::PACK_SHRINK);
  fila->pack_start(*textos, Gtk::PACK_EXPAND_WIDGET);
  auto* interruptor = Gtk::make_managed<Gtk::Switch>();
  interruptor->set_name("switch-asistentes");
  interruptor->get_accessible()->set_name("Permitir asistentes de los miembros");
  // As in politica(), only a boolean false shows it off. It is set before the signal is connected,
  // so building the row never opens the question of cambiarAsistentes.
  interruptor->set_active(!(permitidos->is_boolean() && !permitidos->get<bool>()));
  interruptor->set_valign(Gtk::ALIGN_CENTER);
  WorkspaceController* c = &controller_;
  interruptor->property_active().signal_changed().connect([interruptor, c] {
    spawn(cambiarAsistentes(*interruptor, *c, interruptor->get_active()), "[grupo] ");
  });
  fila->pack_end(*interruptor, Gtk::PACK_SHRINK);
  return fila;
}

// Counts the same activeMembersTyped() list that the constructor draws, so the number in the
// heading matches the rows below it.
Gtk::Widget& GroupInfoDialog::encabezadoDeMiembros() {
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  fila->set_margin_top(8);
  fila->pack_start(agentes::texto(agentes::encabezadoDeMiembros(controller_.activeMembersTyped().size()),
                                  {"agentes-seccion"}),
                   Gtk::PACK_EXPAND_WIDGET);
  if (controller_.canManageActiveChat()) {
    Gtk::Button& agregar = boton("Agregar", "info-agregar-miembro", {"zavilo-texto", "zavilo-acento"});
    agregar.set_image_from_icon_name("contact-new-symbolic", Gtk::ICON_SIZE_BUTTON);
    agregar.set_always_show_image(true);
    WorkspaceController* c = &controller_;
    agregar.signal_clicked().connect([&agregar, c] { spawn(agregarMiembro(agregar, *c), "[grupo] "); });
    fila->pack_end(agregar, Gtk::PACK_SHRINK);
  }
  return *fila;
}

// One member's row. The rules turn the user's rights and the member into opciones, which decide
// three things here: the \"(vos)\" suffix, whether there is an options button, and whether the row
// can be tapped. It reads the controller on every call, since the listener can ask for it again.
Gtk::Widget& GroupInfoDialog::filaDeMiembro(const Member& m) {
  const std::optional<std::string> yo = controller_.myUserId();
  // The four values are positional: own id known, admin, may manage, may delete the group. A
  // missing or empty id makes the first one false.
  const agentes::DerechosEnElGrupo derechos{yo && !yo->empty(), controller_.isActiveChatAdmin(),
                                            controller_.canManageActiveChat(), controller_.puedoEliminarGrupo()};
  const agentes::OpcionesDeMiembro opciones =
      agentes::opcionesDeMiembro(derechos, m, controller_.esMiembroProtegido(m), yo);
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  fila->set_border_width(2);
  fila->pack_start(selectores::avatarDeFila(m.name, m.avatarUrl, false, 16), Gtk::PACK_SHRINK);
  auto* textos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  Gtk::Label& nombre = agentes::texto(m.name + (opciones.propia ? " (vos)" : ""), {"zavilo-tinta"});
  nombre.set_line_wrap(false);
  nombre.set_ellipsize(Pango::ELLIPSIZE_END);
  textos->pack_start(nombre, Gtk::PACK_SHRINK);
  // Availability is the part that changes under a standing panel; no known state simply leaves the
  // name alone.
  if (const auto estado = controller_.availabilityOf(m.id))
    textos->pack_start(agentes::texto(estado->name, {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  fila->pack_start(*textos, Gtk::PACK_EXPAND_WIDGET);
  // One chip at most, with the responsible role first: a member with both flags and id 7 gets
  // \"Responsable\" and the name rol-responsable-7.
  if (m.isResponsable || m.isAdmin) {
    Gtk::Label& rol = agentes::texto(m.isResponsable ? "Responsable" : "Admin", {"agentes-chip"});
    rol.set_name((m.isResponsable ? "rol-responsable-" : "rol-admin-") + m.id);
    rol.set_valign(Gtk::ALIGN_CENTER);
    fila->pack_start(rol, Gtk::PACK_SHRINK);
  }
  WorkspaceController* c = &controller_;
  if (opciones.admin || opciones.quitar) {
    Gtk::Button& mas = botonDeIcono("opciones-miembro-" + m.id, "view-more-symbolic", "Opciones de " + m.name);
    // m and opciones are copied into the handler, so the menu offers what the row was drawn with
    // even if the controller's list has changed since.
    mas.signal_clicked().connect([&mas, c, m, opciones] { spawn(opcionesDeMiembro(mas, *c, m, opciones), "[grupo] "); });
    fila->pack_end(mas, Gtk::PACK_SHRINK);
  }
  // The user's own row stays a plain box with no profile behind it. It calls show_all itself
  // because the constructor's call reaches only rows that exist by then.
  if (opciones.propia) {
    fila->set_name("miembro-" + m.id);
    fila->show_all();
    return *fila;
  }
  // The handler keeps its own copy of the member and of the direct chat callback; fila is inside
  // the button and serves as the context for opening the profile.
  Gtk::Button& boton = tocable(*fila, "miembro-" + m.id, [fila, c, m, abrir = acciones_.abrirChatDirecto] {
    spawn(showMemberProfile(*fila, m.avatarUrl, *c, m.name, abrir, m.id), "[grupo] ");
  });
  boton.get_accessible()->set_name(m.name);
  boton.show_all();
  return boton;
}

// The footer. Wallpaper and leaving are there for every user, external accesses need the right to
// manage, and deleting has a separate right of its own. The handlers use the footer box as
// context, which lives as long as its rows.
Gtk::Widget& GroupInfoDialog::pie(int margen) {
  auto* pie = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  pie->set_margin_start(margen);
  pie->set_margin_end(margen);
  WorkspaceController* c = &controller_;
  if (controller_.canManageActiveChat()) {
    pie->pack_start(filaDePie("info-accesos-externos", "insert-link-symbolic", "Accesos externos", false,
                              [pie, c] { spawn(showExternalAccessSheet(*pie, *c), "[enlaces] "); }),
                    Gtk::PACK_SHRINK);
  }
  pie->pack_start(filaDePie("info-fondo", "preferences-desktop-wallpaper-symbolic", "Fondo de este grupo de trabajo",
                            false,
                            [pie, c] {
                              // activeChatId is read at the tap through the controller, not stored
                              // when the footer is built.
                              spawn(WorkspaceDialogs::showChatWallpaperSettings(*pie, *c, "chat", c->activeChatId),
                                    "[grupo] ");
                            }),
                  Gtk::PACK_SHRINK);
  pie->pack_start(filaDePie("info-salir", "system-log-out-symbolic", "Salir del grupo de trabajo", true,
                            [pie, c] { spawn(salir(*pie, *c), "[grupo] "); }),
                  Gtk::PACK_SHRINK);
  if (controller_.puedoEliminarGrupo()) {
    pie->pack_start(filaDePie("info-eliminar-grupo", "user-trash-symbolic", "Eliminar grupo de trabajo", true,
                              [pie, c] { spawn(eliminar(*pie, *c), "[grupo] "); }),
                    Gtk::PACK_SHRINK);
  }
  return *pie;
}

}  // namespace zavilo
