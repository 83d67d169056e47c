/*
 * Shows the user's own columns grouped by state on wide screens, and holds the card, the "Mover
 * a…" sheet and the moves that the phone board uses too. The board listens to the controller and
 * hands the shared board fresh callbacks when the signature of what it shows changes. A drop goes
 * straight to the move with a notice; a long press opens the sheet, whose choice ends in that same
 * move. The moves are coroutines that can outlast the widget that started them, so they take life
 * tokens before waiting and check them before using the controller or a toaster again.
 */
#include "features/resumen/presentation/widgets/mi_tablero_por_estado.h"

#include <map>

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/pintura.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/resumen/domain/mi_tablero_por_estado.h"
#include "features/resumen/domain/tareas_del_resumen.h"
#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/tableros/domain/estado_de_tablero.h"
#include "features/tableros/presentation/widgets/dialogos_de_columnas.h"
#include "features/tableros/presentation/widgets/estilos_de_tablero.h"
#include "features/tableros/presentation/widgets/movidas_por_estado.h"
#include "features/tableros/presentation/widgets/task_card.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"

namespace zavilo {
namespace {

constexpr const char* kEtiqueta = "[mi-tablero] ";

void instalarEstilos() {
  instalarCss(
      ".mi-tablero-con-nota { border-radius: 12px; background-color: @surfaceRaised; }"
      ".mi-tablero-nota { font-size: 11.5px; }");
}

// "En <board>: <column>" after a small muted square.
Gtk::Widget& notaColumnaDelEquipo(const ColumnaDeTarea& columna, Argb apagado) {
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  fila.set_name("nota-columna-del-equipo");
  fila.set_margin_start(12);
  fila.set_margin_end(12);
  fila.set_margin_top(4);
  fila.set_margin_bottom(8);
  auto& cuadrado = *Gtk::make_managed<Gtk::Box>();
  cuadrado.set_size_request(6, 6);
  cuadrado.set_valign(Gtk::ALIGN_CENTER);
  cuadrado.override_background_color(Gdk::RGBA(hexDe(apagado)));
  fila.pack_start(cuadrado, Gtk::PACK_SHRINK);
  Gtk::Label& texto = etiqueta(textoDeNotaDelEquipo(columna), {"zavilo-apagado", "mi-tablero-nota"});
  // One line, cut with an ellipsis, so that a long board or column name neither wraps nor widens
  // the card.
  texto.set_line_wrap(false);
  texto.set_ellipsize(Pango::ELLIPSIZE_END);
  fila.pack_start(texto, Gtk::PACK_EXPAND_WIDGET);
  return fila;
}

// Empties the box and fills it again, so the same call serves the opening of the sheet and each
// later notification. Without a board by state the box stays empty.
void llenarHoja(Gtk::Box& caja, MobileWorkspaceController& controller, const MobileTask& dada) {
  vaciar(caja);
  const std::optional<TableroPorEstado>& tablero = controller.tableroPorEstado();
  if (!tablero) return;
  // The task handed in dates from the opening of the sheet. The controller's copy has the title
  // and state of now; the old one serves only when the controller does not find the task.
  const MobileTask tarea = controller.currentTask(dada.id).value_or(dada);
  const ZaviloColors colores = coloresDelTema(caja);
  const std::optional<ColumnaDeEstado> actual = controller.columnaEnMiTablero(tarea);

  cabezaDeHoja(caja, "Mover a…", tarea.title);
  for (TaskWorkflow estado : kTaskWorkflows) {
    caja.pack_start(cabeceraDeEstadoEnHoja(estado, colores), Gtk::PACK_SHRINK);
    // Only a column of another state warns that the move is for everyone: for a pending task, the
    // pending columns get no subtitle and those of the other states do.
    const std::optional<std::string> subtitulo =
        estado == tarea.workflowState ? std::nullopt
                                      : std::optional("Pasa a " + std::string(nombre(estado)) + " para todos");
    for (const ColumnaDeEstado& columna : tablero->de(estado)) {
      const bool esActual = actual && actual->id == columna.id;
      caja.pack_start(filaDeColumnaEnHoja(columna, esActual, subtitulo, false, workflowColor(colores, estado),
                                          colores.primary, "mi-mover-a-" + columna.id),
                      Gtk::PACK_SHRINK);
    }
  }
  caja.pack_start(filaNuevaColumnaEnHoja("mi-mover-a-nueva-columna", colores), Gtk::PACK_SHRINK);
  pieDeHoja(caja);
}

}  // namespace

// The task and the column id come by value because the coroutine needs them after the caller's
// statement has ended. The controller comes by reference, which is why its life token is checked
// after the wait.
Task<> moverEnMiTableroConAviso(std::optional<Toaster> toaster, MobileWorkspaceController& controller,
                                MobileTask tarea, std::string columnaId) {
  // Taken before the wait: afterwards the controller may be gone and could not be asked for it.
  AliveToken vivo = controller.vida();
  const MovidaEnMiTablero movida = co_await moverEnMiTablero(controller, tarea, std::move(columnaId));
  if (!vivo || !toaster || !toaster->mounted()) co_return;
  using R = MovidaEnMiTablero::Resultado;
  if (movida.resultado == R::fallo) {
    showTaskErrorNotice(*toaster, movida.texto);
  } else if (movida.resultado == R::paraTodos) {
    // The notice may stay up longer than the controller lives, so its action carries a plain
    // pointer together with the token and looks at the token first.
    MobileWorkspaceController* c = &controller;
    toaster->mostrar(movida.texto, {.accion = "Deshacer",
                                    .descripcion = movida.descripcion,
                                    .onAccion = [c, vivo, id = tarea.id, tarea, previa = movida.columnaPrevia] {
                                      // An empty previous column leaves nowhere to return to, so
                                      // the action does nothing.
                                      if (!vivo || previa.empty()) return;
                                      // The undo moves the controller's present copy, since the
                                      // captured task still has the state from before the move. It
                                      // calls the controller directly, so this function does not
                                      // offer a second "Deshacer" for it.
                                      spawn(c->moverTareaAColumna(c->currentTask(id).value_or(tarea), previa),
                                            kEtiqueta);
                                    }});
  }
}

Task<bool> moverEnMiTableroAlDeslizar(std::optional<Toaster> toaster, MobileWorkspaceController& controller,
                                      MobileTask tarea, std::string columnaId) {
  const MobileTask actual = controller.currentTask(tarea.id).value_or(tarea);
  // A task already in the column counts as arrived: a card in column A swiped to A gives true
  // without a move being asked for. The comparison has to come before the id is moved away below.
  if (auto columna = controller.columnaEnMiTablero(actual); columna && columna->id == columnaId) co_return true;
  AliveToken vivo = controller.vida();
  const MovidaEnMiTablero movida = co_await moverEnMiTablero(controller, actual, std::move(columnaId));
  using R = MovidaEnMiTablero::Resultado;
  // The tokens guard only the notice. The result is read from this coroutine's own variable, so it
  // is returned even if the controller or the toaster went away meanwhile.
  if (movida.resultado == R::fallo && vivo && toaster && toaster->mounted())
    showTaskErrorNotice(*toaster, movida.texto);
  co_return movida.resultado == R::enSuEstado || movida.resultado == R::paraTodos;
}

// Waits for the sheet's answer and moves the task to the chosen column. For a new column it asks
// for its details, creates it and then moves the task there. Closing the sheet or the second
// dialog without an answer ends it with nothing moved.
Task<> moverAEnMiTablero(Gtk::Widget& contexto, MobileWorkspaceController& controller, MobileTask tarea) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return;
  instalarEstilosDeTablero();
  // Looked up now, while the context is surely there; the steps after a wait use this copy and ask
  // whether it is still mounted.
  const std::optional<Toaster> toaster = Toaster::maybeOf(contexto);
  // Two tokens, because the widget and the controller can go at different times: a move needs the
  // controller, the second dialog needs the widget as well.
  AliveToken contextoVivo = vidaDelWidget(contexto);
  AliveToken vivo = controller.vida();
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto llenar = [&caja, &controller, tarea] { llenarHoja(caja, controller, tarea); };
  llenar();
  ScopedConnection escucha = controller.addListener(llenar);
  Gtk::ScrolledWindow& desplazable = conDesplazamiento(caja);
  desplazable.set_name("mi-tablero-mover-a");
  auto& contenido = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  contenido.pack_start(desplazable, Gtk::PACK_EXPAND_WIDGET);
  contenido.show_all();
  const std::optional<std::string> elegido =
      co_await navegador->abrir<std::string>(Capa::hoja, hojaInferior(contenido), opcionesDeHoja());
  // The listener refills a box that belongs to the sheet. It must be cut before the waits below,
  // or a notification during them would reach a box whose sheet has closed.
  escucha.disconnect();
  if (!elegido || !vivo) co_return;
  // The answer is either a column's id or the mark that stands for "Nueva columna…"; an id needs
  // no more questions.
  if (*elegido != kMarcaNuevaColumna) {
    co_await moverEnMiTableroConAviso(toaster, controller, tarea, *elegido);
    co_return;
  }
  if (!contextoVivo) co_return;
  // The dialog is given the state the task has now, which may have changed while the sheet was
  // open. The steps after it use the state that comes back in the answer, not this one.
  const TaskWorkflow estado = controller.currentTask(tarea.id).value_or(tarea).workflowState;
  const auto pedida = co_await pedirNuevaColumna(contexto, estado);
  if (!pedida || !vivo) co_return;
  const std::optional<std::string> error = co_await controller.crearColumnaEnEstado(pedida->first, pedida->second);
  if (!vivo) co_return;
  if (error) {
    if (toaster && toaster->mounted())
      toaster->mostrar("No se creó la columna", {.descripcion = *error, .error = true});
    co_return;
  }
  // Read after the creation, so that the new column is in it. The creation returns only an error,
  // not an id, so the new column is taken to be the last of its state: with A and B there before,
  // back() is the new C. This relies on new columns being added at the end.
  const std::optional<TableroPorEstado>& tablero = controller.tableroPorEstado();
  if (!tablero || tablero->de(pedida->second).empty()) co_return;
  co_await moverEnMiTableroConAviso(toaster, controller, tarea, tablero->de(pedida->second).back().id);
}

// Returns the bare card, or a box holding the card and its note. The outer widget gets the "task-"
// name in both cases, so callers treat the two alike.
Gtk::EventBox& tarjetaMiTableroPorEstado(MobileWorkspaceController& controller, const MobileTask& tarea,
                                         std::function<void()> onOpen, std::function<void()> onLongPress) {
  instalarEstilos();
  const std::optional<ColumnaDeEstado> columna = controller.columnaEnMiTablero(tarea);
  OpcionesDeTarjeta opciones;
  opciones.onTap = std::move(onOpen);
  opciones.onLongPress = std::move(onLongPress);
  opciones.dimmed = controller.isTaskBusy(tarea.id);
  opciones.id = tarea.id;
  // A task without a column on this board has an empty place.
  opciones.lugar = columna ? columna->id : std::string();
  auto& tarjeta = *Gtk::make_managed<TaskCard>(taskCardData(tarea, &controller.people()), std::move(opciones));
  const std::optional<ColumnaDeTarea> delEquipo = columnaDelEquipoQueDifiere(tarea, columna);
  if (!delEquipo) {
    tarjeta.set_name("task-" + tarea.id);
    return tarjeta;
  }
  // The card and its note are one piece: it is dragged as one.
  auto& conNota = *Gtk::make_managed<Gtk::EventBox>();
  conNota.set_name("task-" + tarea.id);
  conNota.get_style_context()->add_class("mi-tablero-con-nota");
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  caja.pack_start(tarjeta, Gtk::PACK_SHRINK);
  caja.pack_start(notaColumnaDelEquipo(*delEquipo, coloresDelTema(tarjeta).inkMuted), Gtk::PACK_SHRINK);
  conNota.add(caja);
  conNota.show_all();
  return conNota;
}

MiTableroPorEstadoEscritorio::MiTableroPorEstadoEscritorio(MobileWorkspaceController& controller, Opciones opciones,
                                                           std::unique_ptr<Cuadros> cuadros)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      controller_(controller),
      opciones_(std::move(opciones)),
      tablero_(*Gtk::make_managed<TableroDeEstados>(std::move(cuadros))) {
  set_name("mi-tablero-por-estado");
  pack_start(tablero_, Gtk::PACK_EXPAND_WIDGET);
  // The first fill is made by hand just below, since the listener runs only on a later
  // notification.
  escucha_ = controller_.addListener([this] { mostrar(); });
  mostrar();
}

void MiTableroPorEstadoEscritorio::mostrar() {
  // With no board by state, what is on screen and its signature stay as they were.
  if (!controller_.tableroPorEstado()) return;
  // Only a change of what the board shows rebuilds it: a rebuild takes
  // every card and the board's scroll.
  std::string firma = firmaDeMiTableroPorEstado(controller_);
  if (firma == firma_) return;
  firma_ = std::move(firma);
  TableroDeEstados::Parametros p;
  p.tablero = *controller_.tableroPorEstado();
  // The ids of every column, read once for this build.
  auto ids = std::make_shared<std::map<std::string, std::vector<std::string>>>();
  for (const ColumnaDeEstado& columna : p.tablero.todas()) {
    std::vector<std::string>& deLaColumna = (*ids)[columna.id];
    for (const MobileTask& tarea : controller_.tareasEnColumna(columna.id)) deLaColumna.push_back(tarea.id);
  }
  // The shared board keeps this callback after the function returns, so the lists live in a shared
  // map. They are those of this build; a column missing from the map gives an empty list.
  p.tasksOf = [ids](const ColumnaDeEstado& columna) { return (*ids)[columna.id]; };
  // The callbacks below hold this widget and a bare controller pointer. The board that keeps them
  // is a child of this widget, and the controller must outlive both.
  MobileWorkspaceController* c = &controller_;
  p.cardBuilder = [this, c](const std::string& id, const ColumnaDeEstado&) -> Gtk::EventBox& {
    const std::optional<MobileTask> tarea = c->currentTask(id);
    // A card has to be returned even when the controller no longer finds the task, hence the empty
    // box.
    if (!tarea) return *Gtk::make_managed<Gtk::EventBox>();
    // Left empty for a task the user cannot move, so its card does not open the sheet.
    std::function<void()> alPresionar;
    if (c->canMove(*tarea))
      alPresionar = [this, c, t = *tarea] { spawn(moverAEnMiTablero(*this, *c, t), kEtiqueta); };
    return tarjetaMiTableroPorEstado(*c, *tarea, [this, t = *tarea] {
      if (opciones_.onOpen) opciones_.onOpen(t);
    }, std::move(alPresionar));
  };
  // The drop's place is not kept: inside a column tasks keep the list's order.
  p.onMove = [this, c](const std::string& id, const ColumnaDeEstado& columna, int) {
    // Looked up and checked again at the drop: the task or the right to move it may have changed
    // during the drag.
    const std::optional<MobileTask> tarea = c->currentTask(id);
    if (!tarea || !c->canMove(*tarea)) return;
    spawn(moverEnMiTableroConAviso(Toaster::maybeOf(*this), *c, *tarea, columna.id), kEtiqueta);
  };
  p.acciones = accionesDeMiTablero(controller_);
  p.puedoArmarColumnas = true;
  // Left unset without a handler, so that the columns do not offer a "Nueva tarea" that would do
  // nothing.
  if (opciones_.onNewTask) {
    p.onCreate = [this](const ColumnaDeEstado& columna) {
      if (opciones_.onNewTask) opciones_.onNewTask(estadoDeNuevaTareaEnColumna(columna.estado));
    };
  }
  p.panoramico = opciones_.panoramico;
  p.margen = opciones_.margen;
  p.keyPrefix = "mi-tablero";
  tablero_.mostrar(std::move(p));
  // GTK 3 creates widgets hidden, so the cards just built have to be shown.
  tablero_.show_all();
}

}  // namespace zavilo
