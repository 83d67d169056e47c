/*
 * Builds the rows, state sections, grouped list and single-state page that show a person's tasks,
 * and carries out the moves asked for from them. A swipe or a long press on a row ends in one
 * shared coroutine that marks the task, awaits the controller and takes the mark back with a
 * notice if the move is refused. The list and the page listen to the controller and rebuild their
 * content when it notifies, so a row can vanish while its own move is running. For that reason the
 * move functions take the task by value and the notice handle is looked up before any wait, while
 * the controller is held by reference and has to outlive the widgets.
 */
#include "features/resumen/presentation/widgets/tareas_del_resumen.h"

#include <cmath>

#include <glibmm/main.h>

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/navegacion/navegador.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/arrastre_en_ventana.h"
#include "core/widgets/boton_de_icono.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/pintura.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/resumen/presentation/widgets/columnas_propias.h"
#include "features/resumen/presentation/widgets/piezas_del_resumen.h"
#include "features/tableros/domain/estado_de_tablero.h"
#include "features/tableros/domain/marcas_de_movida.h"
#include "features/tableros/presentation/widgets/estilos_de_tablero.h"
#include "features/tableros/presentation/widgets/mover_tarea.h"
#include "features/tableros/presentation/widgets/selector_de_estado.h"
#include "features/tableros/presentation/widgets/task_card.h"

namespace zavilo {
namespace {

// The second rule strips the button that wraps a section's header, so a header that can be clicked
// looks the same as a plain one.
constexpr const char* kEstilos = R"css(
.resumen-seccion { background-color: @surface; border-radius: 16px; }
.resumen-seccion > button.resumen-encabezado { padding: 0; border: none; box-shadow: none; background: none; }
)css";

// The order here is the order in which both move sheets offer the states.
constexpr TaskWorkflow kEstados[] = {TaskWorkflow::pending, TaskWorkflow::active, TaskWorkflow::completed};

// Gives an owned string, used in widget names and in the "estado:" keys that elegirColumnaODestino
// later turns back into a state.
std::string wire(TaskWorkflow estado) { return std::string(wireCode(estado)); }

// The notice of a refused move, when its screen is still there.
void avisarFallo(const std::optional<Toaster>& toaster, const MobileWorkspaceController& controller) {
  // There may have been no toaster around the widget, or its screen may have closed during the
  // move; in both cases the failure passes without a notice.
  if (!toaster || !toaster->mounted()) return;
  const auto& texto = controller.actionError();
  // The controller's own text wins; a null or an empty one falls back to the general sentence, so
  // the notice is never blank.
  showTaskErrorNotice(*toaster, texto && !texto->empty() ? *texto : std::string("No se pudo mover la tarea."));
}

// Marks the task, runs the move, and takes the mark back with a notice when
// it fails.
Task<> moverMarcando(std::optional<Toaster> toaster, MobileWorkspaceController& controller, std::string id,
                     std::function<Task<bool>()> mover) {
  // Set before the wait, so the mark is in place for as long as the move runs.
  markTaskMoved(id);
  // The closure came in by value, so it and the task copy inside it stay in this coroutine's frame
  // until the move ends.
  const bool hecho = co_await mover();
  // After a success the mark stays. A controller disposed during the wait also ends here, before
  // its error text is read.
  if (hecho || controller.disposed()) co_return;
  clearTaskMoved(id);
  avisarFallo(toaster, controller);
}

// The destination of a state: its label, icon and colour.
template <typename T>
TaskMoveTarget<T> destinoDeEstado(const ZaviloColors& colores, TaskWorkflow estado, T valor) {
  // The value type is a template parameter because one sheet identifies its choices by the state
  // itself and the other by a text key; label, icon and colour are the same for both.
  const MilestoneState aspecto = MilestoneState::base(colores, estado);
  return {std::move(valor), aspecto.name, aspecto.icon.value_or("media-record-symbolic"), workflowColor(colores, estado)};
}

// The chevron at the end of a header that opens its state's page.
Gtk::Widget* chevron(Argb tinta) { return &iconoDeTablero("go-next-symbolic", 20, tinta); }

}  // namespace

void instalarEstilosDeSeccion() { instalarCss(kEstilos); }

// Moves a task between states only. It doesn't look at own columns; moverAEstadoConAviso does that
// first.
Task<> moveTaskWithNotice(std::optional<Toaster> toaster, MobileWorkspaceController& controller, MobileTask tarea,
                          TaskWorkflow estado) {
  // Choosing the state the task already has ends here, with no mark, no request and no notice.
  if (tarea.workflowState == estado) co_return;
  const std::string id = tarea.id;
  co_await moverMarcando(toaster, controller, id,
                         [&controller, tarea, estado] { return controller.moveTask(tarea, estado); });
}

// Moves a task to a state from wherever it is. A task in an own column still has a state, so a
// pending task taken from such a column to "pending" would be dropped by the equality check in
// moveTaskWithNotice; it goes through moverAColumnaDeEstado instead.
Task<> moverAEstadoConAviso(std::optional<Toaster> toaster, MobileWorkspaceController& controller, MobileTask tarea,
                            TaskWorkflow estado) {
  if (!controller.columnaDe(tarea)) {
    co_await moveTaskWithNotice(toaster, controller, std::move(tarea), estado);
    co_return;
  }
  const std::string id = tarea.id;
  co_await moverMarcando(toaster, controller, id,
                         [&controller, tarea, estado] { return controller.moverAColumnaDeEstado(tarea, estado); });
}

// Puts a task in an own column. Nothing here compares it with the column the task is in, so that
// request reaches the controller too.
Task<> ubicarConAviso(std::optional<Toaster> toaster, MobileWorkspaceController& controller, MobileTask tarea,
                      std::string columnaId) {
  const std::string id = tarea.id;
  co_await moverMarcando(toaster, controller, id, [&controller, tarea, columnaId] {
    return controller.ubicarTarea(tarea, columnaId);
  });
}

Task<> chooseTaskMove(Gtk::Widget& contexto, MobileWorkspaceController& controller, MobileTask tarea) {
  // Toaster and colours are read before the sheet opens, because the widget may be gone by the
  // time it closes; it isn't touched after that wait.
  const std::optional<Toaster> toaster = Toaster::maybeOf(contexto);
  const ZaviloColors colores = coloresDelTema(contexto);
  std::vector<TaskMoveTarget<TaskWorkflow>> destinos;
  for (TaskWorkflow estado : kEstados) destinos.push_back(destinoDeEstado(colores, estado, estado));
  const auto elegido = co_await showTaskMoveSheet(contexto, tarea.workflowState, destinos, tarea.title);
  if (!elegido) co_return;
  // The task may have changed while the sheet was open, so the current one is moved, or the old
  // copy if the controller no longer has it. If it reached the chosen state meanwhile, the move
  // ends without a request.
  const MobileTask actual = controller.currentTask(tarea.id).value_or(tarea);
  co_await moveTaskWithNotice(toaster, controller, actual, *elegido);
}

// Offers states and own columns in one sheet. The two kinds share a text key with a prefix,
// "estado:" plus the wire code or "columna:" plus the id, and the prefix of the answer decides
// which move runs.
Task<> elegirColumnaODestino(Gtk::Widget& contexto, MobileWorkspaceController& controller, MobileTask tarea) {
  const std::optional<Toaster> toaster = Toaster::maybeOf(contexto);
  const ZaviloColors colores = coloresDelTema(contexto);
  const auto suColumna = controller.columnaDe(tarea);
  // The own column wins over the state: a pending task in column c1 is shown as being in
  // "columna:c1", which leaves "pending" as a different destination.
  const std::string actual = suColumna ? "columna:" + suColumna->id : "estado:" + wire(tarea.workflowState);
  std::vector<TaskMoveTarget<std::string>> destinos;
  for (TaskWorkflow estado : kEstados) destinos.push_back(destinoDeEstado(colores, estado, "estado:" + wire(estado)));
  // A null column list counts as empty, leaving just the states. A column whose colour can't be
  // parsed is shown in blue.
  for (const ColumnaPropia& columna : controller.columnas().value_or(std::vector<ColumnaPropia>{}))
    destinos.push_back({"columna:" + columna.id, columna.nombre, "view-column-symbolic",
                        MilestoneState::parseHex(columna.color).value_or(colores.blue)});
  const auto elegido = co_await showTaskMoveSheet(contexto, actual, destinos, tarea.title);
  if (!elegido) co_return;
  const MobileTask vigente = controller.currentTask(tarea.id).value_or(tarea);
  if (elegido->starts_with("columna:")) {
    // The 8 is the length of "columna:", so "columna:c1" gives "c1". It has to change together
    // with the prefix.
    co_await ubicarConAviso(toaster, controller, vigente, elegido->substr(8));
    co_return;
  }
  // The 7 is the length of "estado:". A code that matches no state gives no value, and then
  // nothing moves.
  if (const auto estado = taskWorkflowFromWire(elegido->substr(7)))
    co_await moverAEstadoConAviso(toaster, controller, vigente, *estado);
}

// Reads the controller once, while being built, and doesn't listen to it. A later change of the
// task shows when the owner of the row builds it again.
TaskRow::TaskRow(const MobileTask& tarea, OpcionesDeFila opciones)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), tarea_(tarea), opciones_(std::move(opciones)) {
  set_name("task-" + tarea_.id);
  MobileWorkspaceController* controller = opciones_.controller;
  const TaskCardData datos = taskCardData(tarea_, controller ? &controller->people() : nullptr);
  // Without a controller, or for a task it won't move, the row just shows the card and answers
  // taps: no long press, swipe or drag is set up.
  const bool movible = controller != nullptr && controller->canMove(tarea_);
  OpcionesDeTarjeta deTarjeta;
  deTarjeta.onTap = opciones_.onTap;
  deTarjeta.lugar = opciones_.lugar;
  const bool ocupada = movible && controller->isTaskBusy(tarea_.id);
  if (movible) {
    deTarjeta.dimmed = ocupada;
    deTarjeta.id = tarea_.id;
    // The columns are asked for at the moment of the press, so the choice of sheet follows the
    // controller's present state. A null or empty list leads to the sheet with states alone.
    deTarjeta.onLongPress = [this, controller] {
      const bool conColumnas = controller->columnas() && !controller->columnas()->empty();
      spawn(conColumnas ? elegirColumnaODestino(*this, *controller, tarea_) : chooseTaskMove(*this, *controller, tarea_),
            "[resumen] ");
    };
  }
  auto& tarjeta = *Gtk::make_managed<TaskCard>(datos, std::move(deTarjeta));
  // A busy task offers no gesture until its change ends.
  if (!movible || opciones_.gesture == TaskGesture::none || (ocupada && opciones_.gesture == TaskGesture::swipe)) {
    pack_start(tarjeta, Gtk::PACK_SHRINK);
  } else if (opciones_.gesture == TaskGesture::swipe) {
    pack_start(deslizable(tarjeta), Gtk::PACK_SHRINK);
  } else {
    // A busy task with the drag gesture comes here as well: its card is packed as usual and only
    // the drag source is withheld.
    pack_start(tarjeta, Gtk::PACK_SHRINK);
    // One drag at a time, and none while a change of the task runs.
    if (!ocupada && opciones_.arrastre != nullptr)
      opciones_.arrastre->fuente(tarjeta, {kTareaDelResumen, tarea_.id, -1},
                                 {.opacidadEnSuLugar = 0.35, .opacidadDeCopia = 0.92});
  }
  if (opciones_.showState) {
    Gtk::Widget& chip =
        milestoneStateChip(MilestoneState::base(coloresDelTema(*this), tarea_.workflowState), nullptr, true);
    chip.set_name("chip-estado-" + wire(tarea_.workflowState));
    chip.set_halign(Gtk::ALIGN_START);
    chip.set_margin_start(8);
    chip.set_margin_top(4);
    pack_start(chip, Gtk::PACK_SHRINK);
  }
  show_all();
}

TaskRow::~TaskRow() = default;

// Wraps the card so that a swipe moves it to a neighbouring state. Call it only for a movable row,
// since it dereferences the controller without a check.
Gtk::Widget& TaskRow::deslizable(Gtk::Widget& tarjeta) {
  MobileWorkspaceController& controller = *opciones_.controller;
  const ZaviloColors colores = coloresDelTema(*this);
  // A state with no neighbour on one side yields no destination for that side.
  auto destino = [&](std::optional<TaskWorkflow> estado) -> std::optional<TaskMoveTarget<TaskWorkflow>> {
    if (!estado) return std::nullopt;
    return destinoDeEstado(colores, *estado, *estado);
  };
  // After the event that asked for it: the move rebuilds the list, and with
  // it this row.
  auto mover = [this, &controller](TaskWorkflow estado) {
    // The lambda holds no reference to the row: toaster, task and life handle are captured during
    // the swipe, because the row may be gone when the idle call runs.
    Glib::signal_idle().connect_once(
        [toaster = Toaster::maybeOf(*this), &controller, tarea = tarea_, estado, vivo = controller.vida()] {
          // The handle is tested before the controller reference is used, as the controller may
          // have ended between the swipe and this call.
          if (vivo) spawn(moveTaskWithNotice(toaster, controller, tarea, estado), "[resumen] ");
        });
  };
  // The next state goes first and the previous one second, matching the help text of the list,
  // where right advances and left takes back.
  return *Gtk::make_managed<TaskSwipeToMove<TaskWorkflow>>(tarea_.id, tarjeta, std::move(mover),
                                                           destino(estadoSiguiente(tarea_.workflowState)),
                                                           destino(estadoAnterior(tarea_.workflowState)), true, 12,
                                                           "Mover a", "Mover a");
}

// Shows the tasks it was given and doesn't refresh itself; its owner makes a new section when they
// change.
TaskSection::TaskSection(TaskWorkflow estado, const std::vector<MobileTask>& tareas, OpcionesDeSeccion opciones)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  instalarEstilosDeSeccion();
  set_name("task-section-surface");
  get_style_context()->add_class("resumen-seccion");
  const ZaviloColors colores = coloresDelTema(*this);
  const MilestoneState aspecto = MilestoneState::base(colores, estado);
  OpcionesDeEncabezado deEncabezado;
  deEncabezado.name = aspecto.name;
  deEncabezado.color = workflowColor(colores, estado);
  // Counts all the tasks, including those a limited section leaves out.
  deEncabezado.count = static_cast<int>(tareas.size());
  deEncabezado.icon = aspecto.icon;
  // The chevron and the button around the header depend on the same callback, so the arrow appears
  // just where a click opens something.
  if (opciones.onOpenState) deEncabezado.trailing = chevron;
  auto& encabezado = *Gtk::make_managed<TaskColumnHeader>(std::move(deEncabezado));
  if (opciones.onOpenState) {
    auto& boton = *Gtk::make_managed<Gtk::Button>();
    boton.set_name("task-column-header-" + wire(estado));
    boton.set_relief(Gtk::RELIEF_NONE);
    boton.get_style_context()->add_class("resumen-encabezado");
    // The button holds a composed header and no label of its own, so assistive tools need the name
    // and count spelled out.
    boton.get_accessible()->set_name(aspecto.name + ", " + std::to_string(tareas.size()));
    boton.add(encabezado);
    boton.signal_clicked().connect([abrir = opciones.onOpenState, estado] { abrir(estado); });
    pack_start(boton, Gtk::PACK_SHRINK);
  } else {
    // The same name the button would carry, so the header is found by one name whether or not it
    // can be clicked.
    encabezado.set_name("task-column-header-" + wire(estado));
    pack_start(encabezado, Gtk::PACK_SHRINK);
  }
  auto& filas = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  filas.property_margin() = 8;
  filas.set_margin_top(8);
  if (tareas.empty()) {
    // The empty text depends on whether the section takes gestures.
    Gtk::Label& vacio = textoDelResumen(textoDeSeccionVacia(estado, opciones.gesture != TaskGesture::none), 13, 400,
                                        true);
    vacio.set_name("vacio-" + wire(estado));
    vacio.set_line_wrap(true);
    filas.pack_start(vacio, Gtk::PACK_SHRINK);
  }
  // With a limit of 5, say, 8 tasks give 5 rows while 3 tasks give 3; the minimum keeps the loop
  // inside the list.
  const std::size_t mostradas =
      opciones.limited ? std::min(tareas.size(), kFilasDeSeccionLimitada) : tareas.size();
  for (std::size_t i = 0; i < mostradas; ++i) {
    const MobileTask& tarea = tareas[i];
    OpcionesDeFila deFila;
    // Callback and task are copied into the closure, which outlives the options and the vector. A
    // tap passes the task as it was when the row was built, and does nothing if there is no
    // callback.
    deFila.onTap = [abrir = opciones.onOpen, tarea] {
      if (abrir) abrir(tarea);
    };
    deFila.controller = opciones.controller;
    deFila.gesture = opciones.gesture;
    deFila.lugar = "estado-" + wire(estado);
    deFila.arrastre = opciones.arrastre;
    filas.pack_start(*Gtk::make_managed<TaskRow>(tarea, std::move(deFila)), Gtk::PACK_SHRINK);
  }
  // Exactly as many tasks as the limit gives no button, since none is hidden. Its text receives
  // the full count, not the number left out.
  if (opciones.limited && tareas.size() > kFilasDeSeccionLimitada && opciones.onOpenState) {
    auto& verLas = *Gtk::make_managed<Gtk::Button>(textoVerLas(tareas.size()));
    verLas.set_name("ver-las-" + wire(estado));
    verLas.get_style_context()->add_class("zavilo-texto");
    verLas.set_halign(Gtk::ALIGN_START);
    verLas.signal_clicked().connect([abrir = opciones.onOpenState, estado] { abrir(estado); });
    filas.pack_start(verLas, Gtk::PACK_SHRINK);
  }
  if (opciones.onAdd) {
    auto& agregar = *Gtk::make_managed<Gtk::Button>();
    agregar.set_name("mi-tablero-add-" + wire(estado));
    agregar.set_relief(Gtk::RELIEF_NONE);
    // The width of -1 keeps the natural one; 44 is the least height, which keeps the row easy to
    // touch.
    agregar.set_size_request(-1, 44);
    agregar.get_accessible()->set_name("Nueva tarea");
    auto& contenido = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    contenido.pack_start(iconoDeTablero("list-add-symbolic", 16, colores.inkMuted), Gtk::PACK_SHRINK);
    contenido.pack_start(textoDelResumen("Nueva tarea", 12, 400, true), Gtk::PACK_SHRINK);
    agregar.add(contenido);
    agregar.signal_clicked().connect(opciones.onAdd);
    filas.pack_start(agregar, Gtk::PACK_SHRINK);
  }
  pack_start(filas, Gtk::PACK_SHRINK);
  show_all();
}

// Holds the whole list in one box that construir empties and refills, both for changes of the
// tasks and for changes of the column order.
TaskGroups::TaskGroups(MobileWorkspaceController& controller, Opciones opciones)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), controller_(controller), opciones_(std::move(opciones)) {
  set_name("mi-tablero-lista");
  lista_.set_margin_start(16);
  lista_.set_margin_end(16);
  pack_start(lista_, Gtk::PACK_SHRINK);
  escucha_ = controller_.addListener([this] { construir(); });
  escuchaDeOrden_ = OrdenMiTablero::instancia().addListener([this] { construir(); });
  // The header differs on a phone; the window's width decides it once laid out.
  signal_size_allocate().connect([this](Gtk::Allocation&) {
    // Children shouldn't be replaced in the middle of a size allocation, so the rebuild waits for
    // idle, and track_obj drops it if the widget dies first. construir stores the new value, so
    // later allocations of the same kind ask for nothing.
    if (telefono_ != esTelefono(*this)) Glib::signal_idle().connect_once(sigc::track_obj([this] { construir(); }, *this));
  });
  // This first build runs before the widget has a real width; the handler above corrects it if the
  // guess was wrong.
  construir();
}

// Makes a new header for each build and so asks for a new view bar each time; without a callback,
// or with a null bar, the rest of the header stands alone.
Gtk::Widget& TaskGroups::encabezado(bool telefono) {
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // The swipe help is left out when there is no task to swipe.
  const bool conTareas = !controller_.tasks().empty();
  Gtk::Widget* barra = opciones_.viewBar ? opciones_.viewBar() : nullptr;
  if (telefono) {
    auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    Gtk::Label& titulo = textoDelResumen("Tus tareas", 14, 600);
    titulo.set_name("mi-tablero-titulo-tus-tareas");
    titulo.set_hexpand(true);
    fila.pack_start(titulo, Gtk::PACK_EXPAND_WIDGET);
    if (barra) fila.pack_start(*barra, Gtk::PACK_SHRINK);
    caja.pack_start(fila, Gtk::PACK_SHRINK);
    if (conTareas)
      caja.pack_start(*Gtk::make_managed<AyudaDescartable>(AyudaDeMiTablero::lista(),
                                                           "Deslizá una tarea para avanzarla o volverla atrás."),
                      Gtk::PACK_SHRINK);
    return caja;
  }
  if (barra) {
    barra->set_halign(Gtk::ALIGN_END);
    caja.pack_start(*barra, Gtk::PACK_SHRINK);
  }
  caja.pack_start(textoDelResumen("Tus tareas asignadas en todos los grupos", 14, 600), Gtk::PACK_SHRINK);
  if (conTareas) {
    Gtk::Label& ayuda = textoDelResumen(
        "Deslizá una tarea a la derecha para avanzarla o a la izquierda para volverla atrás.", 12, 400, true);
    ayuda.set_margin_top(4);
    ayuda.set_line_wrap(true);
    caja.pack_start(ayuda, Gtk::PACK_SHRINK);
  }
  return caja;
}

void TaskGroups::construir() {
  const bool telefono = esTelefono(*this);
  // Remembers the layout being built, which the size handler compares with the present one.
  telefono_ = telefono;
  vaciar(lista_);
  lista_.set_margin_top(telefono ? 8 : 16);
  lista_.set_margin_bottom(telefono ? 88 : 96);
  Gtk::Widget& cabeza = encabezado(telefono);
  cabeza.set_margin_bottom(12);
  lista_.pack_start(cabeza, Gtk::PACK_SHRINK);
  // The message doesn't replace the sections: they follow below it, each with its own empty text.
  if (controller_.tasks().empty()) {
    Gtk::Label& vacio = textoDelResumen(textoSinTareas(opciones_.hayTablerosDeGrupo), 13, 400, true);
    vacio.set_name("vacio-mi-tablero");
    vacio.set_line_wrap(true);
    vacio.set_margin_bottom(16);
    lista_.pack_start(vacio, Gtk::PACK_SHRINK);
  }
  // The saved order and the controller's columns together decide the blocks. An entry with neither
  // a state nor an own column makes no block and is skipped.
  for (const ColumnaDelTablero& columna : columnasDeMiTablero(controller_.columnas(), OrdenMiTablero::instancia())) {
    Gtk::Widget* bloque = nullptr;
    if (columna.estado) {
      OpcionesDeSeccion deSeccion;
      // Long states are cut short here, and the rest is reached through onOpenState.
      deSeccion.limited = true;
      deSeccion.onOpen = opciones_.onOpen;
      deSeccion.onOpenState = opciones_.onOpenState;
      deSeccion.controller = &controller_;
      deSeccion.gesture = TaskGesture::swipe;
      bloque = Gtk::make_managed<TaskSection>(*columna.estado, controller_.tareasDeEstado(*columna.estado),
                                              std::move(deSeccion));
    } else if (columna.propia) {
      // Each task with its state chip, so every task shows in exactly one
      // place of the list.
      bloque = Gtk::make_managed<SeccionColumnaPropia>(controller_, *columna.propia, opciones_.onOpen,
                                                       TaskGesture::swipe);
    }
    if (bloque == nullptr) continue;
    bloque->set_margin_bottom(16);
    lista_.pack_start(*bloque, Gtk::PACK_SHRINK);
  }
  // Null and empty differ here: an empty list still shows the button, so the first column can be
  // made, while null hides it.
  if (controller_.columnas()) lista_.pack_start(*Gtk::make_managed<BotonNuevaColumna>(controller_), Gtk::PACK_SHRINK);
  lista_.show_all();
}

// Builds the bar and the scroller once; later notices replace only the body, so the scroller
// itself survives a rebuild.
TaskGroupScreen::TaskGroupScreen(MobileWorkspaceController& controller, TaskWorkflow estado, SalidasDeTarea salidas)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), controller_(controller), estado_(estado), salidas_(std::move(salidas)) {
  set_name("pagina-de-estado-" + wire(estado));
  get_style_context()->add_class("zavilo-fondo");
  auto& barra = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  barra.property_margin() = 8;
  auto& atras = botonDeIcono("estado-atras", "go-previous-symbolic", "Atrás");
  atras.signal_clicked().connect([this] { cerrarSiSigueAbierta(*this); });
  barra.pack_start(atras, Gtk::PACK_SHRINK);
  barra.pack_start(textoDelResumen(std::string(nombre(estado)), 17, 700), Gtk::PACK_SHRINK);
  pack_start(barra, Gtk::PACK_SHRINK);
  auto& desplazable = *Gtk::make_managed<Gtk::ScrolledWindow>();
  // With no horizontal scrolling the section has to fit the width of the page.
  desplazable.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_ALWAYS);
  desplazable.set_vexpand(true);
  cuerpo_.property_margin() = 16;
  desplazable.add(cuerpo_);
  tirarParaActualizar(desplazable, controller_);
  pack_start(desplazable, Gtk::PACK_EXPAND_WIDGET);
  escucha_ = controller_.addListener([this] { construir(); });
  construir();
  show_all();
}

void TaskGroupScreen::construir() {
  vaciar(cuerpo_);
  // An error goes above the section and doesn't hide it, so tasks already loaded stay in view
  // while the person retries.
  if (const auto& error = controller_.error())
    cuerpo_.pack_start(*Gtk::make_managed<ErrorNotice>(*error, [this] { spawn(controller_.refresh(), "[resumen] "); }),
                       Gtk::PACK_SHRINK);
  // No limit and no onOpenState are set: this is already the state's own page, so its header is
  // plain and leads nowhere.
  OpcionesDeSeccion deSeccion;
  deSeccion.onOpen = [this](const MobileTask& tarea) {
    spawn(openTask(*this, controller_, tarea, salidas_), "[resumen] ");
  };
  deSeccion.controller = &controller_;
  deSeccion.gesture = TaskGesture::swipe;
  cuerpo_.pack_start(*Gtk::make_managed<TaskSection>(estado_, controller_.tareasDeEstado(estado_), std::move(deSeccion)),
                     Gtk::PACK_SHRINK);
  cuerpo_.show_all();
}

// Does nothing when the widget has no navigator around it. The new page keeps a reference to the
// controller, which must live at least as long as the page.
void abrirPaginaDeEstado(Gtk::Widget& contexto, MobileWorkspaceController& controller, TaskWorkflow estado,
                         SalidasDeTarea salidas) {
  Navegador* navegador = Navegador::de(contexto);
  if (navegador == nullptr) return;
  (void)navegador->push(*Gtk::make_managed<TaskGroupScreen>(controller, estado, std::move(salidas)));
}

}  // namespace zavilo
