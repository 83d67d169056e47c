/*
 * Feeds the phone's pager with the user's columns and tasks by state, and turns its gestures into
 * moves. A controller notification leads to a new set of parameters only when the signature of the
 * board changes. Drops and the sheet report through the shared move with a notice, while swipes
 * use the variant that returns whether the task arrived. The page in view writes its state to a
 * notifier owned by the host.
 */
#include "features/resumen/presentation/widgets/mi_tablero_por_estado_movil.h"

#include <gtkmm/scrolledwindow.h>

#include "core/widgets/toaster.h"
#include "features/resumen/domain/mi_tablero_por_estado.h"
#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/resumen/presentation/widgets/mi_tablero_por_estado.h"
#include "features/resumen/presentation/widgets/piezas_del_resumen.h"
#include "features/tableros/presentation/widgets/dialogos_de_columnas.h"
#include "features/tableros/presentation/widgets/tablero_por_estado_movil.h"

namespace zavilo {
namespace {

constexpr const char* kEtiqueta = "[mi-tablero] ";
constexpr double kEspacioInferior = 88;

// Lets the swipe callback stay a plain function that returns a task. Were it a coroutine, its
// captures would be read from the lambda object after a wait, when the pager might have replaced
// it.
Task<bool> sinTablero() { co_return false; }

}  // namespace

// The controller and the notifier are kept by reference and must outlive this widget; the pager is
// a managed child, and the clock and frame source go to it.
MiTableroPorEstadoMovil::MiTableroPorEstadoMovil(MobileWorkspaceController& controller,
                                                 std::function<void(const MobileTask&)> onOpen,
                                                 ValueNotifier<TaskWorkflow>& visible, Clock& reloj,
                                                 std::unique_ptr<Cuadros> cuadros)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      controller_(controller),
      onOpen_(std::move(onOpen)),
      visible_(visible),
      navegador_(*Gtk::make_managed<NavegadorPorEstado<MobileTask>>(reloj, std::move(cuadros))) {
  set_name("mi-tablero-por-estado-movil");
  pack_start(navegador_, Gtk::PACK_EXPAND_WIDGET);
  escucha_ = controller_.addListener([this] { reconstruir(); });
  reconstruir();
}

// Some callbacks use the board as it was at this build, others ask the controller when they run.
// Keep that difference when changing one: the first kind must agree with the pages on screen.
void MiTableroPorEstadoMovil::reconstruir() {
  if (!controller_.tableroPorEstado()) return;
  std::string firma = firmaDeMiTableroPorEstado(controller_);
  if (firma == firma_) return;
  firma_ = std::move(firma);
  MobileWorkspaceController* c = &controller_;
  // A copy, because the callbacks capture it and need the columns of this build even after the
  // controller has replaced its board.
  const TableroPorEstado tablero = *c->tableroPorEstado();
  // The controller's copy of a task, which a later change may have moved.
  auto actual = [c](const MobileTask& tarea) { return c->currentTask(tarea.id).value_or(tarea); };
  NavegadorPorEstado<MobileTask>::Parametros p;
  p.estados = estadosDelTablero<MobileTask>(
      tablero, [c](const ColumnaDeEstado& columna) { return c->tareasEnColumna(columna.id); });
  p.tarjeta = [this, c](const MobileTask& tarea, std::function<void()> alPresionar) -> Gtk::Widget& {
    return tarjetaMiTableroPorEstado(*c, tarea, [this, tarea] {
      if (onOpen_) onOpen_(tarea);
    }, std::move(alPresionar));
  };
  p.id = [](const MobileTask& tarea) { return tarea.id; };
  // Without a column the message is made from the state alone.
  p.vacio = [](TaskWorkflow estado, const ColumnaNav<std::string>* columna) {
    return vacioDeMiTablero(estado, columna ? std::optional(columna->nombre) : std::nullopt);
  };
  p.prefijo = "mi-";
  p.alCambiarPagina = [this](const PaginaNav& pagina) { visible_.setValue(pagina.estado); };
  p.puedeMover = [c](const MobileTask& tarea) { return c->canMove(tarea); };
  // Refuses only the column the task is already in: for a task in A, a target that resolves to A
  // gives false and one that resolves to B gives true. A task with no column may be dropped on
  // either.
  p.puedeSoltar = [c, tablero, actual](const MobileTask& tarea, TaskWorkflow estado,
                                       const std::optional<std::string>& columnaId) {
    const std::optional<ColumnaDeEstado> donde = c->columnaEnMiTablero(actual(tarea));
    return !donde || columnaDestino(tablero, estado, columnaId).id != donde->id;
  };
  // Resolves the target with the same board copy and the same function as the check above, so the
  // column that was accepted is the one that receives the task.
  p.alSoltar = [this, c, tablero](const MobileTask& tarea, TaskWorkflow estado,
                                  const std::optional<std::string>& columnaId) {
    spawn(moverEnMiTableroConAviso(Toaster::maybeOf(*this), *c, tarea, columnaDestino(tablero, estado, columnaId).id),
          kEtiqueta);
  };
  p.elegirDestino = [this, c](const MobileTask& tarea) {
    if (c->canMove(tarea)) spawn(moverAEnMiTablero(*this, *c, tarea), kEtiqueta);
  };
  // The board is read again when a swipe or its undo runs: it may have changed.
  p.mover = [this, c](MobileTask tarea, TaskWorkflow estado, std::optional<std::string> columnaId) -> Task<bool> {
    // A board that has gone since the build answers false: the task was not moved.
    if (!c->tableroPorEstado()) return sinTablero();
    const std::string destino = columnaDestino(*c->tableroPorEstado(), estado, columnaId).id;
    return moverEnMiTableroAlDeslizar(Toaster::maybeOf(*this), *c, std::move(tarea), destino);
  };
  // Compares the state the task has when this is called with the destination's, so it describes
  // the move only if asked before the move is made.
  p.descripcionDeMovida = [actual](const MobileTask& tarea, const DestinoNav& destino) {
    return descripcionDeMovida(actual(tarea).workflowState, destino.estado);
  };
  p.menuDeColumna = [c, tablero](Gtk::Widget& pestana, const std::string& columnaId) {
    // The id is looked up in the board of this build; an unknown one opens no menu.
    if (std::optional<ColumnaDeEstado> columna = tablero.columna(columnaId))
      spawn(menuDeColumnaDesdeChip(pestana, tablero, *columna, accionesDeMiTablero(*c)), kEtiqueta);
  };
  p.nuevaColumna = [this, c](TaskWorkflow estado) {
    spawn(accionNuevaColumna(*this, accionesDeMiTablero(*c), estado), kEtiqueta);
  };
  // A page's list pulled past its top refreshes the board, as the list view does.
  p.envolver = [c](Gtk::Widget& pagina) -> Gtk::Widget* {
    // Only a scrolled window can be pulled to refresh; for another kind of page the answer is
    // null, meaning no wrapper.
    auto* lista = dynamic_cast<Gtk::ScrolledWindow*>(&pagina);
    return lista ? &tirarParaActualizar(*lista, *c) : nullptr;
  };
  p.espacioInferior = kEspacioInferior;
  navegador_.mostrar(std::move(p));
  navegador_.show_all();
}

}  // namespace zavilo
