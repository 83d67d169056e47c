/*
 * Shows the open group's tasks on the phone in one of two pages of a stack, chosen by the
 * controller's `usaColumnasPorEstado`. Each controller notification runs `reconstruir`, which
 * makes a page the first time it is needed and keeps it afterwards. The classic page is driven by
 * a parameter set that `mostrarClasico` fills with closures, through which the pager asks for
 * cards, checks drops and requests moves. Moves and new tasks run as coroutines, and `vida_` tells
 * the one that touches the pager after waiting whether this widget still exists.
 */
#include "features/tableros/presentation/widgets/group_board_mobile.h"

#include "core/widgets/color_del_tema.h"
#include "core/widgets/toaster.h"
#include "features/tableros/domain/estado_de_tablero.h"
#include "features/tableros/domain/tablero_clasico.h"
#include "features/tableros/domain/tarjeta_de_tarea.h"
#include "features/tableros/presentation/widgets/abrir_tarea.h"
#include "features/tableros/presentation/widgets/milestone_board_view.h"
#include "features/tableros/presentation/widgets/movidas.h"
#include "features/tableros/presentation/widgets/selector_de_estado.h"
#include "features/tableros/presentation/widgets/task_card.h"
#include "features/tableros/domain/tablero_movil.h"
#include "features/workspace/presentation/controllers/tareas/reglas_de_tareas.h"

namespace zavilo {

GroupBoardMobile::GroupBoardMobile(WorkspaceController& controller, Clock& reloj)
    : controller_(controller), reloj_(reloj) {
  set_name("group-board-mobile");
  set_hexpand(true);
  set_vexpand(true);
  escucha_ = controller_.addListener([this] { reconstruir(); });
  reconstruir();
  show_all();
}

// Ends the tokens given out by `vida_`, so a `nuevaTarea` still waiting for its dialog does not
// reach for the pager when it resumes.
GroupBoardMobile::~GroupBoardMobile() { vida_.dispose(); }

// The state page gets the controller once, at creation, and is only brought to the front here. The
// classic page has to be fed again, so its signature is compared first to spare rebuilding cards
// on unrelated notifications.
void GroupBoardMobile::reconstruir() {
  if (controller_.usaColumnasPorEstado) {
    if (!porEstado_) {
      porEstado_ = Gtk::make_managed<TableroPorEstadoMovil>(controller_, reloj_);
      add(*porEstado_, "por-estado");
      porEstado_->show_all();
    }
    set_visible_child(*porEstado_);
    return;
  }
  std::string firma = firmaDelTableroMovil(controller_);
  if (firma == firma_ && clasico_) return;
  firma_ = std::move(firma);
  mostrarClasico();
}

// Builds the overlay, pager and floating button once, then gives the pager a complete new set of
// parameters on each call. The closures read the controller when they run, so they see the chat as
// it is then.
void GroupBoardMobile::mostrarClasico() {
  if (!clasico_) {
    clasico_ = Gtk::make_managed<Gtk::Overlay>();
    navegador_ = Gtk::make_managed<NavegadorPorEstado<Json>>(reloj_);
    clasico_->add(*navegador_);
    clasico_->add_overlay(botonFlotanteNuevaTarea([this] { spawn(nuevaTarea(), "[tablero] "); }));
    add(*clasico_, "clasico");
    clasico_->show_all();
  }
  set_visible_child(*clasico_);
  WorkspaceController& c = controller_;
  NavegadorPorEstado<Json>::Parametros p;
  p.estados = estadosDelTableroClasico(c.activeChat(), coloresDelTema(*this));
  p.id = idDeTareaEnNavegador;
  p.tarjeta = [this](const Json& tarea, std::function<void()> alPresionar) -> Gtk::Widget& {
    OpcionesDeTarjeta o;
    o.id = idMovibleDeTarea(tarea);
    o.lugar = boardColumnOf(tarea, idsDeEtiquetas(controller_.activeChat())).key();
    // A task without a movable id still gets a card, but one that opens nothing when tapped.
    if (o.id) o.onTap = [this, id = *o.id] { spawn(showGroupTaskDetail(*this, controller_, id), "[tablero] "); };
    o.onLongPress = std::move(alPresionar);
    auto& tarjeta = *Gtk::make_managed<TaskCard>(milestoneCardData(controller_.activeChat(), tarea), std::move(o));
    tarjeta.set_name("board-card-" + idDeTareaEnNavegador(tarea));
    return tarjeta;
  };
  p.vacio = [](TaskWorkflow estado, const ColumnaNav<std::string>*) {
    return std::pair<std::string, std::string>{"No hay tareas en " + std::string(nombre(estado)),
                                               "Creá una con \"Nueva tarea\" o mové una desde otro estado."};
  };
  p.clave = c.activeChatId;
  p.puedeMover = [](const Json& tarea) { return idMovibleDeTarea(tarea).has_value(); };
  // A move changes only the state, so a drop on the state the task already has would do nothing
  // and is refused. The label column under the pointer plays no part.
  p.puedeSoltar = [](const Json& tarea, TaskWorkflow estado, const std::optional<std::string>&) {
    return reglas_de_tareas::workflowOf(tarea) != estado;
  };
  p.mover = [this](Json tarea, TaskWorkflow estado, std::optional<std::string>) {
    return mover(std::move(tarea), estado);
  };
  // Captures its own copy of `mover`, because `p` is moved into the pager below and its members
  // cannot be relied on afterwards.
  p.alSoltar = [mover = p.mover](const Json& tarea, TaskWorkflow estado, const std::optional<std::string>& col) {
    spawn(mover(tarea, estado, col), "[tablero] ");
  };
  p.elegirDestino = [this](const Json& tarea) {
    if (std::optional<std::string> id = idMovibleDeTarea(tarea))
      spawn(showMilestoneStateSelector(*this, controller_, *id, "Mover a…"), "[tablero] ");
  };
  // Room under the last card, so that it can be scrolled clear of the floating button laid over
  // the pager.
  p.espacioInferior = 96;
  navegador_->mostrar(std::move(p));
}

// Only the state: the task keeps its label column, but for Realizada.
Task<bool> GroupBoardMobile::mover(Json tarea, TaskWorkflow estado) {
  const std::optional<std::string> id = idMovibleDeTarea(tarea);
  if (!id) co_return false;
  co_return co_await moveMilestoneWithNotice(Toaster::maybeOf(*this), controller_, *id, Movida{.workflow = estado});
}

// Creates the task in the state the user is looking at, or in pending when the pager is not on
// screen. From the completed page the task also goes to pending, and once it has been requested
// the pager turns to that page so the user sees where it went.
Task<> GroupBoardMobile::nuevaTarea() {
  const TaskWorkflow visto = navegador_ && navegador_->get_mapped() ? navegador_->pagina().estado : TaskWorkflow::pending;
  // A new task is never created as done.
  const bool cambiado = visto == TaskWorkflow::completed;
  const TaskWorkflow estado = cambiado ? TaskWorkflow::pending : visto;
  AliveToken vivo = vida_.token();
  const bool pedida = co_await createGroupTask(*this, controller_, BoardColumn::estado(estado));
  // `vivo` is tested before any member is read, since the widget may have been destroyed during
  // the wait. The `get_mapped` test avoids turning pages on a board no longer shown.
  if (pedida && vivo && cambiado && navegador_ && get_mapped()) navegador_->irAEstado(estado);
}

}  // namespace zavilo
