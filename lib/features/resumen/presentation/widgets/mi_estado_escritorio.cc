/*
 * Builds the desktop status card, its selectable status chips and the small per-status counters.
 * The card reads the controller once, in its constructor, and registers no listener, so it shows
 * the state of that moment and has to be built anew to show a later one. While a save is running
 * it gives the chips no action, which disables them, and adds a spinner. Clicks go back to the
 * controller or open the status editor and chooser.
 */
#include "features/resumen/presentation/widgets/mi_estado_escritorio.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/image.h>
#include <gtkmm/spinner.h>

#include "core/widgets/color_del_tema.h"
#include "features/resumen/domain/reglas_de_personas.h"
#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/resumen/presentation/widgets/crear_estado.h"
#include "features/resumen/presentation/widgets/piezas_de_personas.h"
#include "features/resumen/presentation/widgets/piezas_del_resumen.h"
#include "features/resumen/presentation/widgets/selector_de_mi_estado.h"

namespace zavilo {
namespace {

using personas_del_resumen::texto;

// Makes a row that wraps its children onto further lines when the width runs out. Selection is off
// because the children are buttons with clicks of their own.
Gtk::FlowBox& envolvente(int entre, int entreLineas) {
  auto* caja = Gtk::make_managed<Gtk::FlowBox>();
  caja->set_selection_mode(Gtk::SELECTION_NONE);
  caja->set_column_spacing(entre);
  caja->set_row_spacing(entreLineas);
  caja->set_homogeneous(false);
  // GTK's default of 7 children per line would wrap the chips even where there is room for more.
  caja->set_max_children_per_line(30);
  caja->set_valign(Gtk::ALIGN_CENTER);
  return *caja;
}

// The FlowBox children take no focus of their own: the buttons inside do.
void agregar(Gtk::FlowBox& caja, Gtk::Widget& hijo) {
  // FlowBox puts a child that is not a FlowBoxChild into a wrapper of its own, so the parent to
  // change exists only after the add.
  caja.add(hijo);
  if (auto* envoltura = hijo.get_parent()) envoltura->set_can_focus(false);
}

}  // namespace

// The action decides whether the chip is enabled, and elegido only affects its looks and
// descriptions, so a chosen chip stays clickable when it has an action.
BotonEstado::BotonEstado(const AvailabilityOption& opcion, bool elegido, std::function<void()> accion) {
  personas_del_resumen::usarEstilos();
  set_name("estado-elegir-" + opcion.id);
  get_style_context()->add_class("resumen-chip");
  if (elegido) get_style_context()->add_class("resumen-elegido");
  auto* dentro = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  dentro->pack_start(*Gtk::make_managed<PuntoDeEstado>(opcion, 12), Gtk::PACK_SHRINK);
  dentro->pack_start(texto(opcion.name, {}, true), Gtk::PACK_SHRINK);
  add(*dentro);
  set_tooltip_text(ayudaDeBotonEstado(opcion, elegido));
  get_accessible()->set_name(opcion.name);
  if (elegido) get_accessible()->set_description("Tu estado actual");
  // Has to be read before the next line moves the action away.
  set_sensitive(static_cast<bool>(accion));
  if (accion) signal_clicked().connect(std::move(accion));
  // The chip's colours are the status's own, read once the theme is known.
  signal_realize().connect([this, opcion, elegido] {
    const ZaviloColors colores = coloresDelTema(*this);
    const std::string color = hexDe(colores.legible(availabilityColor(*this, opcion), colores.surface));
    auto estilo = Gtk::CssProvider::create();
    estilo->load_from_data(elegido ? "button { border-color: " + color + "; background-color: alpha(" + color +
                                         ", 0.18); }"
                                   : "button { }");
    // Added to this button's own style context, so the rule's "button" selector reaches no other
    // chip. The raised priority puts it above providers registered at plain application priority.
    get_style_context()->add_provider(estilo, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 3);
  });
}

ConteoEstado::ConteoEstado(const AvailabilityOption& opcion, int cantidad)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4) {
  personas_del_resumen::usarEstilos();
  set_name("estado-conteo-" + opcion.id);
  pack_start(*Gtk::make_managed<PuntoDeEstado>(opcion, 10), Gtk::PACK_SHRINK);
  // Name and number form one text: an option called "Libre" with a count of 3 reads "Libre 3".
  pack_start(texto(opcion.name + " " + std::to_string(cantidad), {"resumen-bajada-13"}, true), Gtk::PACK_SHRINK);
}

MiEstadoEscritorio::MiEstadoEscritorio(MobileWorkspaceController& controller)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  personas_del_resumen::usarEstilos();
  set_name("mi-estado-escritorio");
  get_style_context()->add_class("resumen-tarjeta");
  set_border_width(16);
  const std::optional<AvailabilityPerson> yo = controller.me();
  // Without an own entry the card stays an empty frame: name, style and border are set, but it has
  // no children.
  if (!yo) return;
  const AvailabilityOption mio = controller.shown(*yo);
  const bool guardando = controller.saving();
  // The handlers below copy this plain pointer, so the controller must live at least as long as
  // the buttons.
  MobileWorkspaceController* c = &controller;

  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 24);
  auto* bloque = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  // A minimum width of 220 for the identity block; -1 leaves the height to its content.
  bloque->set_size_request(220, -1);
  bloque->pack_start(*Gtk::make_managed<PersonAvatar>(*yo, mio, 24), Gtk::PACK_SHRINK);
  auto* textos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  textos->set_valign(Gtk::ALIGN_CENTER);
  textos->pack_start(texto("Mi estado", {"resumen-negrita-15"}, true), Gtk::PACK_SHRINK);
  Gtk::Label& asi = texto("Así te ven: " + mio.name, {"resumen-bajada-13"}, true);
  asi.set_max_width_chars(32);
  textos->pack_start(asi, Gtk::PACK_SHRINK);
  bloque->pack_start(*textos, Gtk::PACK_EXPAND_WIDGET);
  fila.pack_start(*bloque, Gtk::PACK_SHRINK);

  Gtk::FlowBox& chips = envolvente(8, 8);
  bool hayPropios = false;
  // One pass makes the chips and also notes whether a custom option exists, which decides further
  // down if the "Editar mis estados" button appears.
  for (const AvailabilityOption& opcion : controller.options()) {
    hayPropios = hayPropios || opcion.custom;
    std::function<void()> accion;
    // During a save the action stays empty and BotonEstado disables itself, so a second choice
    // cannot start from here. The id is copied because the handler outlives the loop's option.
    if (!guardando) accion = [c, id = opcion.id] { spawn(c->selectAvailability(id), "[estados] "); };
    agregar(chips, *Gtk::make_managed<BotonEstado>(opcion, opcion.id == mio.id, std::move(accion)));
  }
  Gtk::Button* nuevo =
      &personas_del_resumen::botonConIcono("estado-nuevo", "Nuevo estado", "list-add-symbolic", "resumen-chip", "resumen-acento");
  nuevo->set_sensitive(!guardando);
  nuevo->signal_clicked().connect(
      [nuevo, c] { abrirEditorDeEstado(*nuevo, *c, std::nullopt); });
  agregar(chips, *nuevo);
  if (hayPropios) {
    Gtk::Button* gestionar = &personas_del_resumen::botonConIcono("estado-gestionar", "Editar mis estados",
                                                                  "preferences-system-symbolic", "zavilo-texto");
    gestionar->signal_clicked().connect([gestionar, c] { spawn(chooseStatus(*gestionar, *c), "[estados] "); });
    agregar(chips, *gestionar);
  }
  if (guardando) {
    auto* rueda = Gtk::make_managed<Gtk::Spinner>();
    rueda->set_size_request(18, 18);
    rueda->start();
    agregar(chips, *rueda);
  }
  chips.set_halign(Gtk::ALIGN_START);
  fila.pack_start(chips, Gtk::PACK_EXPAND_WIDGET);
  pack_start(fila, Gtk::PACK_SHRINK);
}

}  // namespace zavilo
