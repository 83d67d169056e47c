/*
 * Builds the controls that show and change a task's state and column: a bottom sheet of choices, a
 * dialog for a new column, a colour dialog and the chips that sit on a task. The sheet and the
 * dialogs are coroutines that open a layer on the `Navegador`, wait until it closes and then act
 * on its answer, so widgets report choices and the code after the wait carries them out. The
 * importance switch is the exception: it writes at once and leaves the sheet open. While the sheet
 * is up, a controller listener refills it from current data. Dismissing a layer gives no value,
 * which ends the flow without a change.
 */
#include "features/tableros/presentation/widgets/selector_de_estado.h"

#include <gtkmm/entry.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/image.h>
#include <gtkmm/switch.h>

#include "core/media/superficie_de_imagen.h"
#include "core/navegacion/navegacion_segura.h"
#include "core/widgets/adaptativo.h"
#include "core/utils/utf16.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/pintura.h"
#include "core/widgets/toaster.h"
#include "core/widgets/user_avatar.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/tableros/domain/tablero_clasico.h"
#include "features/tableros/presentation/widgets/estilos_de_tablero.h"
#include "features/tableros/presentation/widgets/movidas.h"
#include "features/tableros/presentation/widgets/movidas_por_estado.h"
#include "features/tableros/presentation/widgets/task_card.h"
#include "features/tableros/presentation/widgets/ubicacion_de_tarea.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"

namespace zavilo {
namespace {

// The answer of the sheet. A pressed row fills a single field and leaves the others at their
// defaults; a dismissed sheet gives no `EleccionDeEstado` at all, so an all-default value is not
// used to mean "cancelled".
struct EleccionDeEstado {
  std::optional<TaskWorkflow> workflow;
  std::optional<std::string> labelId;
  bool clearLabel = false;
  // Asks for the new column dialog before the move; the id of the column made there then takes the
  // place of `labelId`.
  bool newColumn = false;
};

// Looks the task up afresh by id and returns a copy, so the caller holds no reference into the
// controller's list. Gives nothing once the task is no longer among the active ones.
std::optional<Json> tareaActiva(const WorkspaceController& controller, const std::string& id) {
  for (const Json& tarea : controller.tareas().activeMilestones())
    if (json::optionalText(tarea, "id") == id) return tarea;
  return std::nullopt;
}


Gtk::Widget& seccion(const char* texto) {
  Gtk::Label& label = etiqueta(texto, {"zavilo-apagado", "zavilo-negrita"});
  label.set_margin_start(20);
  label.set_margin_top(12);
  return label;
}

// A row of the sheet: it closes the sheet with `eleccion`, or shows a check
// and cannot be pressed when it is the task's current place.
Gtk::Widget& opcion(const std::string& nombre, Gtk::Widget& marca, const std::string& texto, bool elegida,
                    EleccionDeEstado eleccion) {
  auto* fila = Gtk::make_managed<Gtk::Button>();
  fila->set_name(nombre);
  fila->get_style_context()->add_class("zavilo-plano");
  fila->get_accessible()->set_name(texto);
  auto* caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  caja->set_margin_start(8);
  caja->pack_start(marca, Gtk::PACK_SHRINK);
  caja->pack_start(etiqueta(texto, {"zavilo-tinta"}), Gtk::PACK_EXPAND_WIDGET);
  if (elegida) caja->pack_end(iconoDeTablero("object-select-symbolic", 18), Gtk::PACK_SHRINK);
  fila->add(*caja);
  fila->set_sensitive(!elegida);
  // The choice is copied into the handler, which belongs to the row itself, so the raw `fila` is
  // valid whenever it runs. The type handed over has to stay the one awaited in
  // `abrir<EleccionDeEstado>`.
  fila->signal_clicked().connect([fila, eleccion] { cerrarSiSigueAbierta(*fila, eleccion); });
  return *fila;
}

// A filled circle of `lado` pixels. The radius is half the shorter side of the space received, so
// a 14 by 14 allocation draws radius 7 around (7, 7); centring it vertically stops a taller row
// from stretching its height.
Gtk::Widget& punto(Argb color, int lado) {
  class Punto : public Lienzo {
   public:
    explicit Punto(Argb color) : color_(color) {}

   protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
      const double r = std::min(get_allocated_width(), get_allocated_height()) / 2.0;
      cr->arc(r, r, r, 0, 2 * M_PI);
      usarColor(cr->cobj(), color_);
      cr->fill();
      return true;
    }

   private:
    Argb color_;
  };
  auto* p = Gtk::make_managed<Punto>(color);
  p->set_size_request(lado, lado);
  p->set_valign(Gtk::ALIGN_CENTER);
  return *p;
}

// The sheet's content for the task as the controller has it now.
void llenarSelector(Gtk::Box& caja, WorkspaceController& controller, const std::string& id, const std::string& title,
                    std::optional<Toaster> toaster) {
  // This runs again on controller notifications, so the old rows go first or they would pile up.
  // If the task has left the active list meanwhile, the function stops here and the sheet stays
  // open with no rows.
  vaciar(caja);
  const auto tarea = tareaActiva(controller, id);
  if (!tarea) return;
  const ZaviloColors colores = coloresDelTema(caja);
  const std::vector<Json> labels = controller.tareas().activeLabels();
  const TaskWorkflow workflow = TareasDelWorkspace::workflowOfMilestone(*tarea);
  // A task stands either under a workflow state or under one of the group's labels. The "Sin
  // columna propia" and label rows below read this value to decide which of them carries the
  // check.
  const BoardColumn columna = boardColumnOf(*tarea, idsDeEtiquetas(controller.activeChat()));

  Gtk::Label& titulo = etiqueta(title, {"zavilo-titulo"});
  titulo.set_margin_start(20);
  caja.pack_start(titulo, Gtk::PACK_SHRINK);
  Gtk::Label& nombre = etiqueta(json::text(*tarea, "title"), {"zavilo-apagado"});
  nombre.set_margin_start(20);
  nombre.set_line_wrap(false);
  nombre.set_ellipsize(Pango::ELLIPSIZE_END);
  caja.pack_start(nombre, Gtk::PACK_SHRINK);

  caja.pack_start(seccion("ESTADO"), Gtk::PACK_SHRINK);
  for (TaskWorkflow estado : kTaskWorkflows) {
    const MilestoneState look = MilestoneState::base(colores, estado);
    // The icon is dereferenced without a test, so `MilestoneState::base` must give one for each
    // state in `kTaskWorkflows`. `milestoneStateChip` does test it, because a group's column may
    // come without an icon.
    caja.pack_start(opcion("estado-" + std::string(wireCode(estado)), iconoDeTablero(*look.icon, 20, look.color), look.name,
                           estado == workflow, {.workflow = estado}),
                    Gtk::PACK_SHRINK);
  }

  const bool realizada = workflow == TaskWorkflow::completed;
  auto* importante = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  importante->set_margin_start(16);
  importante->set_margin_end(16);
  importante->pack_start(iconoDeTablero("dialog-warning-symbolic", 20, colores.red), Gtk::PACK_SHRINK);
  auto* textos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  textos->pack_start(etiqueta("Importante", {"zavilo-tinta"}), Gtk::PACK_SHRINK);
  textos->pack_start(etiqueta(realizada ? "Una tarea realizada no lleva prioridad"
                                        : "Va arriba en su columna: no cambia el estado",
                              {"zavilo-apagado"}),
                     Gtk::PACK_SHRINK);
  importante->pack_start(*textos, Gtk::PACK_EXPAND_WIDGET);
  auto* interruptor = Gtk::make_managed<Gtk::Switch>();
  interruptor->set_name("estado-importante");
  interruptor->get_accessible()->set_name("Importante");
  interruptor->set_valign(Gtk::ALIGN_CENTER);
  // The value is set before the handler is connected. In the other order, refilling the sheet for
  // a critical task would itself count as a change and send a write, which could notify the
  // listener and refill it again.
  interruptor->set_active(json::text(*tarea, "status") == "critical");
  interruptor->set_sensitive(!realizada);
  // Saves straight away without closing the sheet. The handler takes copies of `id` and `toaster`
  // but holds the controller by reference, so the controller must outlive the sheet.
  interruptor->property_active().signal_changed().connect([interruptor, &controller, id, toaster] {
    spawn(setMilestoneCriticalWithNotice(toaster, controller, id, interruptor->get_active()), "[tablero] ");
  });
  importante->pack_end(*interruptor, Gtk::PACK_SHRINK);
  caja.pack_start(*importante, Gtk::PACK_SHRINK);

  caja.pack_start(seccion("COLUMNA DEL GRUPO"), Gtk::PACK_SHRINK);
  // With no labels there is no column to leave, so the row is left out. When shown, it is checked
  // if the task stands under a workflow state, that is, under no label.
  if (!labels.empty())
    caja.pack_start(opcion("estado-sin-columna", iconoDeTablero("view-column-symbolic", 20, colores.inkMuted),
                           "Sin columna propia", columna.workflow().has_value(), {.clearLabel = true}),
                    Gtk::PACK_SHRINK);
  for (const Json& label : labels) {
    const std::string labelId = json::text(label, "id");
    // A label whose colour is absent or cannot be parsed falls back to the theme's blue instead of
    // losing its dot.
    const Argb color = MilestoneState::parseHex(json::optionalText(label, "color")).value_or(colores.blue);
    caja.pack_start(opcion("estado-columna-" + labelId, punto(color, 14), json::text(label, "name"),
                           columna.labelId() == labelId, {.labelId = labelId}),
                    Gtk::PACK_SHRINK);
  }
  // Never marked as the current place, so it can be pressed whatever column the task is in.
  caja.pack_start(opcion("estado-nueva-columna", iconoDeTablero("list-add-symbolic", 20, colores.primary), "Nueva columna…",
                         false, {.newColumn = true}),
                  Gtk::PACK_SHRINK);
  // Needed on refills too: widgets added to a box already on screen stay hidden until they are
  // shown.
  caja.show_all();
}

// A flow box's cells only lay out: the controls inside take the focus.
void sinFocoEnLasCeldas(Gtk::FlowBox& caja) {
  // `Gtk::FlowBox` wraps what it is given in cells that can take focus themselves, which would add
  // a second Tab stop per control. Only cells present now are changed, so call this after the last
  // `add`.
  for (Gtk::Widget* celda : caja.get_children()) celda->set_can_focus(false);
}

// A row of colour circles; `alElegir` gets the colour text.
Gtk::Widget& circulosDeColor(int lado, const std::string& elegido, std::function<void(Gtk::Button&, std::string)> alElegir) {
  auto* fila = Gtk::make_managed<Gtk::FlowBox>();
  fila->set_selection_mode(Gtk::SELECTION_NONE);
  fila->set_column_spacing(10);
  fila->set_row_spacing(10);
  fila->set_max_children_per_line(6);
  for (const char* color : kColoresDeColumna) {
    auto* boton = Gtk::make_managed<Gtk::Button>();
    // Skips the first character of the colour text: "#45ACF7" gives the name "color-45ACF7".
    boton->set_name(std::string("color-") + (color + 1));
    boton->get_accessible()->set_name(std::string("Color ") + color);
    boton->get_style_context()->add_class("zavilo-plano");
    boton->add(punto(*colorDeTexto(color), lado));
    // Compares the texts exactly, so "#45acf7" would not mark the circle of "#45ACF7".
    if (elegido == color) boton->get_style_context()->add_class("tablero-color-elegido");
    boton->signal_clicked().connect([boton, color, alElegir] { alElegir(*boton, color); });
    fila->add(*boton);
  }
  sinFocoEnLasCeldas(*fila);
  return *fila;
}

}  // namespace

// Opens the sheet for a task, waits for a choice and applies it. `id` and `title` are taken by
// value because the coroutine outlives the call that started it; `controller` is a reference and
// must last until the move ends.
Task<> showMilestoneStateSelector(Gtk::Widget& contexto, WorkspaceController& controller, std::string id,
                                  std::string title) {
  // Boards with columns under the states have their own chooser, which takes over the whole
  // operation.
  if (controller.usaColumnasPorEstado) {
    co_await mostrarMoverAPorEstado(contexto, controller, std::move(id), std::move(title));
    co_return;
  }
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return;
  instalarEstilosDeTablero();
  Montaje vista(contexto);
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  caja.set_name("selector-de-estado");
  auto escucha = std::make_shared<ScopedConnection>();
  // Used for the first fill and as the listener. It refers to `caja` by reference, so it must not
  // run once the sheet's widgets are gone.
  auto llenar = [&caja, &controller, id, title, toaster = vista.toaster()] {
    llenarSelector(caja, controller, id, title, toaster);
  };
  llenar();
  *escucha = controller.addListener(llenar);
  auto& contenido = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  contenido.pack_start(conDesplazamiento(caja), Gtk::PACK_EXPAND_WIDGET);
  contenido.show_all();
  const auto eleccion =
      co_await navegador->abrir<EleccionDeEstado>(Capa::hoja, hojaInferior(contenido), opcionesDeHoja());
  // Stops the refills as soon as the sheet closes: the coroutine may still wait on the new column
  // dialog and the move, and a notification then would reach `caja` after its sheet has ended.
  escucha->disconnect();
  if (!eleccion) co_return;
  std::optional<std::string> labelId = eleccion->labelId;
  if (eleccion->newColumn) {
    // `contexto` may have been destroyed while the sheet was open, and the prompt needs it to find
    // its navigator, so this is checked before using it again.
    if (!vista.montado()) co_return;
    labelId = co_await showNewStatePrompt(contexto, controller);
    // No id means that no column was made, so the task stays where it is.
    if (!labelId) co_return;
  }
  // A state row sends just `workflow`, a column row just `labelId`, and "Sin columna propia" just
  // `clearLabel`. For a new column, `labelId` is the id just returned, so the column is created
  // before the task moves into it.
  co_await moveMilestoneWithNotice(vista.toaster(), controller, id,
                                   {.workflow = eleccion->workflow, .labelId = labelId,
                                    .clearLabel = eleccion->clearLabel});
}

// Asks for a name and a colour, creates the column and returns what `createLabel` answers. Gives
// nothing when there is no navigator, the dialog is cancelled or dismissed, or the name is blank.
Task<std::optional<std::string>> showNewStatePrompt(Gtk::Widget& contexto, WorkspaceController& controller) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return std::nullopt;
  instalarEstilosDeTablero();
  TarjetaDeDialogo dialogo = armarDialogo("dialogo-nueva-columna", "Nueva columna", "");
  auto* campo = Gtk::make_managed<Gtk::Entry>();
  campo->set_name("nueva-columna-nombre");
  campo->set_placeholder_text("Ej. En revisión, Bloqueado…");
  campo->get_accessible()->set_name("Nombre de la columna");
  // Shared between this coroutine and the circles' handler: presses write to it while the dialog
  // is open, and the last value is used on creation. The starting colour also decides which circle
  // is marked at first.
  auto elegido = std::make_shared<std::string>("#45ACF7");
  Gtk::Widget& circulos = circulosDeColor(34, *elegido, [elegido](Gtk::Button& boton, std::string color) {
    *elegido = color;
    // The button's parent is its flow box cell and the cell's parent is the row. The mark is
    // removed from the button in each cell before the pressed one gets it, so a single circle
    // stays marked.
    if (auto* fila = boton.get_parent() ? boton.get_parent()->get_parent() : nullptr)
      for (Gtk::Widget* hijo : static_cast<Gtk::Container*>(fila)->get_children())
        if (auto* celda = dynamic_cast<Gtk::Bin*>(hijo); celda && celda->get_child())
          celda->get_child()->get_style_context()->remove_class("tablero-color-elegido");
    boton.get_style_context()->add_class("tablero-color-elegido");
  });
  dialogo.tarjeta->reorder_child(*dialogo.botones, 1);
  dialogo.tarjeta->pack_start(*campo, Gtk::PACK_SHRINK);
  dialogo.tarjeta->pack_start(etiqueta("Color", {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  dialogo.tarjeta->pack_start(circulos, Gtk::PACK_SHRINK);
  // Position -1 is the end of the box, which puts the buttons below the field and circles packed
  // after them.
  dialogo.tarjeta->reorder_child(*dialogo.botones, -1);
  Gtk::Button& cancelar = boton("Cancelar", "cancelar", {"zavilo-texto"});
  Gtk::Button& crear = boton("Crear", "crear-columna", {"zavilo-lleno"});
  cancelar.signal_clicked().connect([&cancelar] { cerrarSiSigueAbierta(cancelar, false); });
  crear.signal_clicked().connect([&crear] { cerrarSiSigueAbierta(crear, true); });
  dialogo.botones->pack_start(cancelar, Gtk::PACK_SHRINK);
  dialogo.botones->pack_start(crear, Gtk::PACK_SHRINK);
  dialogo.tarjeta->show_all();
  campo->grab_focus();
  const auto respuesta = co_await navegador->abrir<bool>(Capa::dialogo, *dialogo.tarjeta);
  const std::string nombre(trim(campo->get_text().raw()));
  // Dismissal gives no value and counts as "Cancelar". The name was trimmed, so pressing "Crear"
  // with only spaces closes the dialog and creates nothing.
  if (!respuesta.value_or(false) || nombre.empty()) co_return std::nullopt;
  co_return co_await controller.tareas().createLabel(nombre, *elegido);
}

// Returns the colour text of the pressed circle, or nothing on dismissal. There is no confirm
// button: the press is the answer. Nothing is saved here; that is left to the caller.
Task<std::optional<std::string>> showStateColorPicker(Gtk::Widget& contexto, std::optional<std::string> current) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return std::nullopt;
  instalarEstilosDeTablero();
  TarjetaDeDialogo dialogo = armarDialogo("dialogo-color-de-columna", "Color de la columna", "");
  dialogo.tarjeta->pack_start(
      circulosDeColor(38, current.value_or(""),
                      [](Gtk::Button& boton, std::string color) { cerrarSiSigueAbierta(boton, color); }),
      Gtk::PACK_SHRINK);
  dialogo.tarjeta->reorder_child(*dialogo.botones, -1);
  dialogo.tarjeta->show_all();
  co_return co_await navegador->abrir<std::string>(Capa::dialogo, *dialogo.tarjeta);
}

// Without `onTap` the result is the bare pill; with it, the pill gains a down arrow and goes
// inside a button. Callers therefore get a different widget type in each case and should rely only
// on `Gtk::Widget`.
Gtk::Widget& milestoneStateChip(const MilestoneState& state, std::function<void()> onTap, bool compact) {
  instalarEstilosDeTablero();
  auto* pildora = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, compact ? 5 : 6);
  pildora->get_style_context()->add_class("tablero-chip");
  if (compact) pildora->get_style_context()->add_class("zavilo-compacto");
  const Argb color = state.color;
  pildora->signal_draw().connect(
      [pildora, color](const Cairo::RefPtr<Cairo::Context>& cr) {
        const double ancho = pildora->get_allocated_width(), alto = pildora->get_allocated_height();
        // The half-pixel inset keeps the 1 px border inside the widget: at a width of 80 the path
        // runs from 0.5 to 79.5, so the stroke covers 0 to 80.
        trazarRectanguloRedondeado(cr, 0.5, 0.5, ancho - 1, alto - 1, alto / 2);
        usarColor(cr->cobj(), color, 0.15);
        // Keeps the path, so the border below follows the same outline as the fill.
        cr->fill_preserve();
        usarColor(cr->cobj(), color, 0.45);
        cr->set_line_width(1);
        cr->stroke();
        // Lets drawing go on to the icon and the name. The handler is connected to run before the
        // default one (the `false` below), which puts this background under them.
        return false;
      },
      false);
  const ZaviloColors colores = coloresDelTema(*pildora);
  // The icon or dot uses the colour adapted by the theme, while the fill and border keep the
  // state's own colour at 15% and 45% opacity.
  const Argb legible = colores.legible(color);
  if (state.icon) pildora->pack_start(iconoDeTablero(*state.icon, compact ? 13 : 15, legible), Gtk::PACK_SHRINK);
  else pildora->pack_start(punto(legible, compact ? 6 : 7), Gtk::PACK_SHRINK);
  Gtk::Label& nombre = etiqueta(state.name, {"zavilo-negrita", "zavilo-tinta"});
  nombre.set_line_wrap(false);
  nombre.set_ellipsize(Pango::ELLIPSIZE_END);
  pildora->pack_start(nombre, Gtk::PACK_SHRINK);
  if (!onTap) {
    pildora->set_halign(Gtk::ALIGN_START);
    pildora->show_all();
    return *pildora;
  }
  pildora->pack_start(iconoDeTablero("pan-down-symbolic", compact ? 13 : 15), Gtk::PACK_SHRINK);
  auto* boton = Gtk::make_managed<Gtk::Button>();
  boton->set_name("chip-de-estado");
  boton->get_style_context()->add_class("zavilo-plano");
  // Gives the button a press area at least 44 px high; the pill, centred inside, keeps its own
  // smaller height.
  boton->set_size_request(-1, 44);
  boton->set_halign(Gtk::ALIGN_START);
  pildora->set_valign(Gtk::ALIGN_CENTER);
  boton->add(*pildora);
  boton->get_accessible()->set_name("Estado: " + state.name + ". Cambiar");
  boton->signal_clicked().connect(std::move(onTap));
  boton->show_all();
  return *boton;
}

// Lays out a task's chips and badges in a wrapping row. With `ubicacion` set, a line of states
// stands above and replaces the state and column chips, leaving the row for the badges. `tema`
// only supplies the colours.
Gtk::Widget& milestoneStateChips(const Gtk::Widget& tema, const Json& milestone, const OpcionesDeChips& opciones) {
  const ZaviloColors colores = coloresDelTema(tema);
  auto* fila = Gtk::make_managed<Gtk::FlowBox>();
  fila->set_selection_mode(Gtk::SELECTION_NONE);
  fila->set_column_spacing(6);
  fila->set_row_spacing(4);
  fila->set_homogeneous(false);
  if (!opciones.ubicacion) {
    fila->add(milestoneStateChip(MilestoneState::of(colores, milestone), opciones.onStateTap, opciones.compact));
    // Added when the task has a column of its own. It has no action, so changing state goes
    // through the first chip, and it is compact whatever `opciones.compact` says.
    if (auto columna = MilestoneState::columnOf(colores, milestone, opciones.labels))
      fila->add(milestoneStateChip(*columna, nullptr, true));
  }
  if (opciones.isQuestion) fila->add(taskQuestionBadge(opciones.answered, false));
  if (opciones.showPriority && json::text(milestone, "status") == "critical") fila->add(taskPriorityBadge());
  sinFocoEnLasCeldas(*fila);
  fila->show_all();
  if (!opciones.ubicacion) return *fila;
  // On a board by state the place says more than a chip: the line of states.
  auto* columna = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  columna->set_halign(Gtk::ALIGN_START);
  columna->pack_start(*Gtk::make_managed<LineaDeEstados>(*opciones.ubicacion, opciones.onStateTap), Gtk::PACK_SHRINK);
  if (!fila->get_children().empty()) columna->pack_start(*fila, Gtk::PACK_SHRINK);
  columna->show_all();
  return *columna;
}

}  // namespace zavilo
