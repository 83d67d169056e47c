/*
 * Shows the status options in an adaptive menu whose content is drawn from the controller.
 * chooseStatus gives the menu a scroller holding a view made of two functions:
 * contenidoDelSelector builds the rows and firmaDelSelector tells whether they would look
 * different. A tap on a row starts elegir, which asks the controller for the change and closes the
 * picker on success, while a running save disables the controls and an error appears under the
 * options. Tasks started from buttons run unawaited, so whatever they touch after a wait must
 * still exist by then.
 */
#include "features/resumen/presentation/widgets/selector_de_mi_estado.h"

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/scrolledwindow.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/navegacion/navegador.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/boton_de_icono.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/resumen/presentation/widgets/crear_estado.h"
#include "features/resumen/presentation/widgets/piezas_de_personas.h"
#include "features/resumen/presentation/widgets/piezas_del_resumen.h"

namespace zavilo {
namespace {

using personas_del_resumen::texto;

constexpr const char* kTag = "[estados] ";

// Chooses the status; the picker closes when it held. The row is built
// again while the choice runs, so the picker is closed through its content,
// which lives as long as the picker.
Task<> elegir(Gtk::Widget* fila, MobileWorkspaceController* controller, std::string id) {
  // Climbs from the tapped button to the picker's scroller by its widget name. This happens before
  // the wait, while the row is sure to be in the tree; without that name above it, the climb ends
  // at the topmost widget.
  Gtk::Widget* contenido = fila;
  while (contenido->get_parent() && contenido->get_name() != "selector-de-estado") contenido = contenido->get_parent();
  // Taken before the wait, because the user may close the picker while the save runs. The token is
  // checked before the content is touched again.
  const AliveToken abierto = vidaDelWidget(*contenido);
  const bool hecho = co_await controller->selectAvailability(std::move(id));
  // When the change did not hold, the picker stays open, so the user can read the error there and
  // choose again.
  if (hecho && abierto) cerrarSiSigueAbierta(*contenido);
}

Gtk::Widget& filaDeOpcion(MobileWorkspaceController& controller, const AvailabilityOption& opcion) {
  const bool guardando = controller.saving();
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  auto* boton = Gtk::make_managed<Gtk::Button>();
  boton->set_name("estado-opcion-" + opcion.id);
  boton->get_style_context()->add_class("resumen-tocable");
  // Options, edit and delete are all disabled during a save, so no second change can be started
  // from the picker meanwhile.
  boton->set_sensitive(!guardando);
  auto* dentro = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  dentro->set_border_width(12);
  dentro->pack_start(*Gtk::make_managed<PuntoDeEstado>(opcion, 16), Gtk::PACK_SHRINK);
  dentro->pack_start(texto(opcion.name, {"resumen-nombre-14"}, true), Gtk::PACK_EXPAND_WIDGET);
  const std::optional<AvailabilityPerson> yo = controller.me();
  // Compares with the status the controller shows for the user, not with a field of the person.
  // While the user is unknown, no row is marked.
  const bool elegida = yo && controller.shown(*yo).id == opcion.id;
  if (elegida) {
    auto* marca = Gtk::make_managed<Gtk::Image>();
    marca->set_from_icon_name("object-select-symbolic", Gtk::ICON_SIZE_BUTTON);
    marca->get_style_context()->add_class("resumen-acento");
    dentro->pack_end(*marca, Gtk::PACK_SHRINK);
  }
  boton->add(*dentro);
  boton->get_accessible()->set_name(opcion.name + (elegida ? ", elegido" : ""));
  MobileWorkspaceController* c = &controller;
  // The id is copied into the handler, as the option belongs to a list that may change while the
  // picker is open.
  boton->signal_clicked().connect([boton, c, id = opcion.id] { spawn(elegir(boton, c, id), kTag); });
  fila->pack_start(*boton, Gtk::PACK_EXPAND_WIDGET);
  if (opcion.custom) {
    Gtk::Button& editar = botonDeIcono("estado-editar-" + opcion.id, "document-edit-symbolic", "Editar estado");
    editar.set_sensitive(!guardando);
    editar.signal_clicked().connect([&editar, c, opcion] {
      abrirEditorDeEstado(editar, *c, opcion);
    });
    fila->pack_start(editar, Gtk::PACK_SHRINK);
    Gtk::Button& borrar = botonDeIcono("estado-borrar-" + opcion.id, "user-trash-symbolic", "Borrar estado");
    borrar.set_sensitive(!guardando);
    borrar.signal_clicked().connect([&borrar, c, opcion] { spawn(confirmDeleteStatus(borrar, *c, opcion), kTag); });
    fila->pack_start(borrar, Gtk::PACK_SHRINK);
  }
  return *fila;
}

// What the picker shows: the options, the chosen one, a save running and
// the error. The controller notifies of many other changes (tasks, people,
// teams) while the picker is open.
std::string firmaDelSelector(MobileWorkspaceController& controller) {
  // The control characters part fields and rows, so neighbouring texts cannot run together: an id
  // "a" with name "bc" differs from "ab" with "c". A custom option with id "7", name "Foco" and
  // colour "rojo" adds those three and a "+", each set apart by \x1f and closed by \x1e.
  std::string firma;
  for (const AvailabilityOption& o : controller.options())
    firma += o.id + '\x1f' + o.name + '\x1f' + o.color + (o.custom ? "\x1f+" : "\x1f-") + '\x1e';
  const std::optional<AvailabilityPerson> yo = controller.me();
  // Whatever contenidoDelSelector starts to show must be added to this string too, or the open
  // picker would not follow its changes.
  if (yo) firma += controller.shown(*yo).id;
  firma += controller.saving() ? "\x1eguardando" : "\x1e";
  if (controller.error()) firma += '\x1e' + *controller.error();
  return firma;
}

Gtk::Widget& contenidoDelSelector(MobileWorkspaceController& controller) {
  personas_del_resumen::usarEstilos();
  auto* lista = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  lista->set_margin_start(8);
  lista->set_margin_end(8);
  lista->set_margin_bottom(16);
  Gtk::Label& titulo = texto("Mi estado", {"resumen-titulo-17"});
  titulo.set_margin_start(12);
  titulo.set_margin_top(8);
  titulo.set_margin_bottom(8);
  lista->pack_start(titulo, Gtk::PACK_SHRINK);
  for (const AvailabilityOption& opcion : controller.options())
    lista->pack_start(filaDeOpcion(controller, opcion), Gtk::PACK_SHRINK);
  if (controller.saving()) {
    auto* barra = Gtk::make_managed<Gtk::ProgressBar>();
    barra->set_name("estado-guardando");
    // The save reports no progress, so a pulse puts the bar in activity mode instead of showing a
    // fraction.
    barra->pulse();
    lista->pack_start(*barra, Gtk::PACK_SHRINK);
  }
  if (controller.error()) {
    Gtk::Label& error = texto(*controller.error(), {"resumen-error"});
    error.set_name("estado-error");
    error.set_margin_start(16);
    error.set_margin_end(16);
    error.set_margin_top(16);
    error.set_margin_bottom(16);
    lista->pack_start(error, Gtk::PACK_SHRINK);
  }
  auto* crear = Gtk::make_managed<Gtk::Button>();
  crear->set_name("estado-crear");
  crear->get_style_context()->add_class("resumen-tocable");
  crear->set_sensitive(!controller.saving());
  auto* dentro = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  dentro->set_border_width(12);
  auto* mas = Gtk::make_managed<Gtk::Image>();
  mas->set_from_icon_name("list-add-symbolic", Gtk::ICON_SIZE_BUTTON);
  dentro->pack_start(*mas, Gtk::PACK_SHRINK);
  dentro->pack_start(texto("Crear estado personalizado", {"resumen-nombre-14"}, true), Gtk::PACK_EXPAND_WIDGET);
  crear->add(*dentro);
  crear->get_accessible()->set_name("Crear estado personalizado");
  MobileWorkspaceController* c = &controller;
  crear->signal_clicked().connect(
      [crear, c] { abrirEditorDeEstado(*crear, *c, std::nullopt); });
  lista->pack_start(*crear, Gtk::PACK_SHRINK);
  return *lista;
}

}  // namespace

Task<> showAvailabilityPicker(const Gtk::Widget& contexto, MobileWorkspaceController& controller) {
  // The picker opens without waiting for the refresh. Until options arrive it has just the title
  // and the create button; their arrival changes the signature, which brings in the rows.
  if (controller.options().empty()) spawn(controller.refresh(), kTag);
  co_await chooseStatus(contexto, controller);
}

Task<> chooseStatus(const Gtk::Widget& contexto, MobileWorkspaceController& controller) {
  MobileWorkspaceController* c = &controller;
  ConstructorDeMenu construir = [c]() -> Gtk::Widget& {
    auto* desplazable = Gtk::make_managed<Gtk::ScrolledWindow>();
    desplazable->set_name("selector-de-estado");
    desplazable->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    // The scroller asks for the height of its rows and starts scrolling only when the cap set
    // below is reached.
    desplazable->set_propagate_natural_height(true);
    desplazable->add(*Gtk::make_managed<VistaQueSigue>(
        *c, [c]() -> Gtk::Widget& { return contenidoDelSelector(*c); }, [c] { return firmaDelSelector(*c); }));
    // At most three quarters of the window's height.
    desplazable->signal_map().connect([desplazable] {
      // The navigator is searched for on mapping, when the scroller is already inside the window.
      // With a navigator 800 pixels high the cap is 600; without one no cap is set.
      if (Navegador* navegador = Navegador::de(*desplazable))
        desplazable->set_max_content_height(navegador->get_allocated_height() * 3 / 4);
    });
    desplazable->show_all();
    return *desplazable;
  };
  OpcionesDeMenu opciones;
  // The menu keeps the address of the widget, so `contexto` has to live until the picker closes.
  opciones.ancla = &contexto;
  co_await mostrarMenuAdaptativo(contexto, construir, 380, opciones);
}

Task<> confirmDeleteStatus(const Gtk::Widget& contexto, MobileWorkspaceController& controller,
                           AvailabilityOption opcion) {
  // The option is taken by value because it is needed again after the user's answer, when the row
  // that offered it may have been rebuilt.
  const bool si = co_await confirmarAdaptativo(contexto, "¿Borrar el estado «" + opcion.name + "»?",
                                               "No se puede deshacer.", "Borrar", true, "confirmar-borrar-estado");
  // The controller can be disposed while the question is open, so it is asked again before the
  // deletion.
  if (!si || controller.disposed()) co_return;
  co_await controller.deleteAvailability(opcion.id);
}

}  // namespace zavilo
