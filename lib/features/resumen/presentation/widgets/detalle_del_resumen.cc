/*
 * Puts one task on screen, first by asking its group to show it and, if that fails, by pushing a
 * page with its full detail. The page draws itself from the controller's current copy of the task
 * and is torn down and rebuilt at each controller notification, so its child widgets hold nothing
 * worth keeping except the question section, which is lifted out and packed again. State and
 * subtask changes pass through correr, which clears the last error, rebuilds, awaits the
 * controller and rebuilds with a message on failure. Code that resumes after a wait checks a life
 * token before it touches the page, and leaving for a chat or board closes the page before the
 * outside callback runs.
 */
#include "features/resumen/presentation/widgets/detalle_del_resumen.h"

#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include "core/desktop/portapapeles.h"
#include "core/utils/utf16.h"
#include "core/navegacion/navegacion_segura.h"
#include "core/navegacion/navegador.h"
#include "core/widgets/ancho_limitado.h"
#include "core/widgets/boton_de_icono.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/pintura.h"
#include "core/widgets/texto_con_links.h"
#include "core/widgets/toaster.h"
#include "core/widgets/user_avatar.h"
#include "features/resumen/domain/tareas_del_resumen.h"
#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/resumen/presentation/widgets/piezas_del_resumen.h"
#include "features/tableros/domain/estado_de_tablero.h"
#include "features/tableros/presentation/widgets/estilos_de_tablero.h"
#include "features/tableros/presentation/widgets/selector_de_estado.h"
#include "features/tableros/presentation/widgets/task_card.h"
#include "features/tareas/domain/textos_del_ticket.h"
#include "features/tareas/presentation/widgets/detalle/actividad_resumida.h"
#include "features/tareas/presentation/widgets/detalle/seccion_de_pregunta.h"
#include "features/tareas/presentation/widgets/detalle/tarea_fotos.h"
#include "features/workspace/domain/models/tipo_de_ticket.h"
#include "features/workspace/presentation/util/fechas.h"

namespace zavilo {
namespace {

// The estado-* suffixes have to equal the strings wireCode returns, because WorkflowSelector
// builds its classes from them; a mismatch leaves the pressed segment without its tint. In mix,
// 0.28 takes 28% of the state's colour over the surface.
constexpr const char* kEstilos = R"css(
.resumen-selector { background-color: @surfaceRaised; border-radius: 16px; padding: 4px; }
.resumen-selector button { min-height: 44px; border-radius: 12px; border: none; box-shadow: none;
  background-image: none; background-color: @surfaceRaised; color: @inkMuted; font-size: 13px; font-weight: 500; }
.resumen-selector button:checked { color: @ink; font-weight: 700; }
.resumen-selector button.estado-pending:checked { background-color: mix(@surface, @orange, 0.28); }
.resumen-selector button.estado-active:checked { background-color: mix(@surface, @blue, 0.28); }
.resumen-selector button.estado-completed:checked { background-color: mix(@surface, @success, 0.28); }
.resumen-pie { border-top: 1px solid @outline; }
)css";

// The order here is the order of the segments on screen.
constexpr TaskWorkflow kEstados[] = {TaskWorkflow::pending, TaskWorkflow::active, TaskWorkflow::completed};

// The margins, 20 above and 8 below, are what set sections apart, since the list they go into has
// a spacing of 0.
Gtk::Label& encabezado(const std::string& texto) {
  Gtk::Label& etiqueta = textoDelResumen(texto, 14, 700);
  etiqueta.set_margin_top(20);
  etiqueta.set_margin_bottom(8);
  return etiqueta;
}

// An icon of 16 and a 13 pt text, 8 apart.
Gtk::Box& linea(const std::string& icono, const std::string& texto, std::optional<Argb> color = std::nullopt) {
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  fila.set_margin_top(8);
  fila.pack_start(iconoDeTablero(icono, 16, color), Gtk::PACK_SHRINK);
  // Passing a colour changes the weight too: 600 with one, 400 without. The label's own colour is
  // then set by hand below, so icon and text match.
  Gtk::Label& etiqueta = textoDelResumen(texto, 13, color ? 600 : 400, !color);
  etiqueta.set_line_wrap(true);
  if (color) etiqueta.override_color(Gdk::RGBA(hexDe(*color)));
  fila.pack_start(etiqueta, Gtk::PACK_EXPAND_WIDGET);
  seleccionableConMouse(fila);
  return fila;
}

// The text sits in a label inside a box, so the button has no label of its own and its accessible
// name is set from `texto`. `clave` is the widget name, and `lleno` chooses between the filled and
// the bordered style class.
Gtk::Button& botonDeTexto(const std::string& clave, const std::string& icono, const std::string& texto, bool lleno) {
  auto& boton = *Gtk::make_managed<Gtk::Button>();
  boton.set_name(clave);
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  caja.pack_start(*Gtk::make_managed<Gtk::Image>(icono, Gtk::ICON_SIZE_BUTTON), Gtk::PACK_SHRINK);
  caja.pack_start(*Gtk::make_managed<Gtk::Label>(texto), Gtk::PACK_SHRINK);
  boton.add(caja);
  boton.get_accessible()->set_name(texto);
  boton.get_style_context()->add_class(lleno ? "zavilo-lleno" : "zavilo-borde");
  return boton;
}

}  // namespace

// The group goes first; the page is pushed only when no group callback is set, or when it answers
// false and the calling widget still exists. `tarea` and `salidas` are taken by value because they
// have to last across the wait.
Task<> openTask(Gtk::Widget& contexto, MobileWorkspaceController& controller, MobileTask tarea,
                SalidasDeTarea salidas) {
  // Empties itself when the calling screen goes while the group is asked.
  sigc::slot<void()> pantallaViva = sigc::track_obj([] {}, contexto);
  if (controller.onOpenTaskInGroup) {
    const bool enSuGrupo = co_await controller.onOpenTaskInGroup(tarea);
    // True means the group already shows the task. An empty slot means `contexto` was destroyed
    // during the wait, and the navigator lookup below would then read a dead widget.
    if (enSuGrupo || pantallaViva.empty()) co_return;
  }
  Navegador* navegador = Navegador::de(contexto);
  // With no navigator around `contexto` there is nowhere to push, and the call ends without
  // showing anything.
  if (navegador == nullptr) co_return;
  auto& pagina = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  pagina.set_name("pagina-de-tarea-del-resumen");
  pagina.get_style_context()->add_class("zavilo-superficie");
  auto& limite = *Gtk::make_managed<AnchoLimitado>(720);
  limite.set_vexpand(true);
  // `tarea` is moved only here, after the group attempt that also needed it.
  limite.add(*Gtk::make_managed<TaskDetail>(controller, std::move(tarea), std::move(salidas)));
  pagina.pack_start(limite, Gtk::PACK_EXPAND_WIDGET);
  pagina.show_all();
  co_await navegador->push(pagina);
}

// `actual` is fixed for the widget's life. The segments are independent toggles and not a radio
// group, so pressing another one leaves two pressed until the owner builds a new selector;
// TaskDetail does so at the start of correrCambio.
WorkflowSelector::WorkflowSelector(TaskWorkflow actual, std::function<void(TaskWorkflow)> onChanged)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4) {
  instalarCss(kEstilos);
  set_name("selector-de-estado");
  set_homogeneous(true);
  get_style_context()->add_class("resumen-selector");
  for (TaskWorkflow estado : kEstados) {
    auto& segmento = *Gtk::make_managed<Gtk::ToggleButton>(std::string(nombre(estado)));
    segmento.set_name("selector-estado-" + std::string(wireCode(estado)));
    segmento.get_style_context()->add_class("estado-" + std::string(wireCode(estado)));
    segmento.set_active(estado == actual);
    segmento.signal_toggled().connect([&segmento, estado, actual, onChanged] {
      // The current state stays pressed; another one asks for the move.
      if (estado == actual) {
        // Pressing the current segment turns it off, so it is turned on again. That emits toggled
        // a second time, but the second pass finds it active and returns, so there is no loop.
        if (!segmento.get_active()) segmento.set_active(true);
        return;
      }
      // toggled also fires when a segment is released. With pending as `actual`, the first click
      // on active calls onChanged(active); a second click on it only releases it and asks for
      // nothing.
      if (!segmento.get_active()) return;
      if (onChanged) onChanged(estado);
    });
    pack_start(segmento, Gtk::PACK_EXPAND_WIDGET);
  }
  show_all();
}

// Of `tarea` only the id is kept. What is drawn comes from the controller by that id, so the page
// never shows the copy it was opened with once a newer one exists.
TaskDetail::TaskDetail(MobileWorkspaceController& controller, MobileTask tarea, SalidasDeTarea salidas)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      controller_(controller),
      id_(std::move(tarea.id)),
      salidas_(std::move(salidas)) {
  instalarCss(kEstilos);
  set_name("detalle-de-tarea-" + id_);
  set_vexpand(true);
  cabecera_.set_margin_start(20);
  cabecera_.set_margin_end(8);
  cabecera_.set_margin_top(8);
  // The header and the scroller are packed once and stay for good; construir relies on them being
  // the first two children when it looks for the footer.
  pack_start(cabecera_, Gtk::PACK_SHRINK);
  desplazable_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  desplazable_.set_vexpand(true);
  desplazable_.add(cuerpo_);
  pack_start(desplazable_, Gtk::PACK_EXPAND_WIDGET);
  escucha_ = controller_.addListener([this] { construir(); });
  construir();
  signal_map().connect([this] {
    // The close button is packed last in the header, so back() finds it whether or not the copy
    // button is there. The header can't be empty here, since construir has already run by the time
    // the page is mapped.
    if (auto* cerrar = dynamic_cast<Gtk::Widget*>(cabecera_.get_children().back())) cerrar->grab_focus();
  });
}

TaskDetail::~TaskDetail() {
  // Ends the tokens before anything is torn down, so a change or an answer still waiting finds out
  // that the page is gone when it resumes.
  vida_.dispose();
  // A packed section goes with its container; one without a parent has nobody to destroy it, so it
  // is deleted here.
  if (pregunta_ != nullptr && pregunta_->get_parent() == nullptr) delete pregunta_;
}

// Rebuilds everything inside the fixed frame. Called by the constructor, by the controller's
// listener and by correrCambio, so it has to work from any earlier state, including one without a
// task. When the controller no longer knows the id, the header keeps just its title and close
// button, a notice fills the body and no footer is made.
void TaskDetail::construir() {
  const std::optional<MobileTask> tarea = controller_.currentTask(id_);
  for (Gtk::Widget* hijo : cabecera_.get_children()) {
    cabecera_.remove(*hijo);
    // This may run inside the handler of a widget that is being replaced, such as a subtask's
    // check box, so old widgets are taken out at once but handed to destruirLuego instead of being
    // deleted on the spot.
    destruirLuego(*hijo);
  }
  Gtk::Label& titulo = textoDelResumen("Detalle de tarea", 11, 700, true);
  Pango::AttrList atributos = titulo.get_attributes();
  // Pango measures spacing in units of 1024: 0.8 * 1024 = 819.2, cast to 819. The attribute joins
  // the label's existing list, because setting a fresh list would drop the attributes already
  // there.
  auto espacio = Pango::Attribute::create_attr_letter_spacing(static_cast<int>(0.8 * PANGO_SCALE));
  atributos.insert(espacio);
  titulo.set_attributes(atributos);
  cabecera_.pack_start(titulo, Gtk::PACK_EXPAND_WIDGET);
  if (tarea) {
    auto& copiarBoton = botonDeIcono("tarea-copiar", "edit-copy-symbolic", "Copiar tarea");
    copiarBoton.signal_clicked().connect([this] { copiar(); });
    cabecera_.pack_start(copiarBoton, Gtk::PACK_SHRINK);
  }
  auto& cerrar = botonDeIcono("tarea-cerrar", "window-close-symbolic", "Cerrar");
  cerrar.signal_clicked().connect([this] { cerrarSiSigueAbierta(*this); });
  cabecera_.pack_start(cerrar, Gtk::PACK_SHRINK);
  cabecera_.show_all();

  // Read before the body is emptied, so the reader's place can be restored once the new content is
  // packed. The branch for a missing task returns without restoring it.
  const double desplazado = desplazable_.get_vadjustment()->get_value();
  // The section's parent is the list made by contenido, not cuerpo_ itself, so it would be lost
  // along with that list in the loop that follows.
  if (pregunta_ != nullptr && pregunta_->get_parent() != nullptr) {
    // Kept out of the teardown below, with what was typed in it.
    pregunta_->reference();
    pregunta_->get_parent()->remove(*pregunta_);
    pregunta_->unreference();
  }
  for (Gtk::Widget* hijo : cuerpo_.get_children()) {
    cuerpo_.remove(*hijo);
    destruirLuego(*hijo);
  }
  // The footer is the last child of this box, under the list.
  const auto hijos = get_children();
  // Two children are the fixed frame, and a third is the footer of the previous build. On the
  // first build, or after one without a task, the size is 2 and nothing is removed.
  if (hijos.size() > 2) {
    remove(*hijos.back());
    destruirLuego(*hijos.back());
  }
  if (!tarea) {
    if (pregunta_ != nullptr) {
      // The section was detached above, so it has no parent and is deleted directly. Clearing the
      // pointer lets agregarPregunta make a new one should the task come back.
      delete pregunta_;
      pregunta_ = nullptr;
    }
    Gtk::Label& nada = textoDelResumen("Esta tarea ya no está disponible.", 13, 400, true);
    nada.set_name("tarea-no-disponible");
    nada.set_halign(Gtk::ALIGN_CENTER);
    nada.set_valign(Gtk::ALIGN_CENTER);
    nada.set_vexpand(true);
    nada.property_margin() = 20;
    cuerpo_.pack_start(nada, Gtk::PACK_EXPAND_WIDGET);
    cuerpo_.show_all();
    return;
  }
  cuerpo_.pack_start(contenido(*tarea), Gtk::PACK_SHRINK);
  cuerpo_.show_all();
  pack_start(pie(*tarea), Gtk::PACK_SHRINK);
  // The adjustment keeps the value within its range, so an offset past the end is clamped and not
  // an error.
  desplazable_.get_vadjustment()->set_value(desplazado);
}

// Builds the scrolled list; a part without data is left out together with its heading. `tarea`
// refers to a local of construir, so each handler connected here that needs the task later carries
// its own copy.
Gtk::Widget& TaskDetail::contenido(const MobileTask& tarea) {
  const ZaviloColors colores = coloresDelTema(*this);
  const Json& mapa = tarea.raw;
  auto& lista = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  lista.set_margin_start(20);
  lista.set_margin_end(20);
  lista.set_margin_bottom(20);

  // 1. Title and badges.
  auto& filaTitulo = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  Gtk::Label& titulo = textoDelResumen(tarea.title, 20, 700);
  titulo.set_name("tarea-titulo");
  titulo.set_line_wrap(true);
  titulo.set_hexpand(true);
  filaTitulo.pack_start(titulo, Gtk::PACK_EXPAND_WIDGET);
  if (tipoDeTicketDe(mapa) == TipoDeTicket::pregunta)
    filaTitulo.pack_start(taskQuestionBadge(RespuestaDePregunta::de(mapa).has_value(), false), Gtk::PACK_SHRINK);
  if (tarea.critical) filaTitulo.pack_start(taskPriorityBadge(), Gtk::PACK_SHRINK);
  lista.pack_start(filaTitulo, Gtk::PACK_SHRINK);
  // Mouse users select the task's texts; controls keep their own labels.
  seleccionableConMouse(titulo);

  // 2. The question.
  agregarPregunta(lista, tarea);

  // 3. Origin and 4. due date.
  lista.pack_start(tarea.personal ? linea("avatar-default-symbolic", "Personal")
                                  : linea("mail-unread-symbolic", tarea.chatName),
                   Gtk::PACK_SHRINK);
  const FechaLimiteVista limite = fechaLimiteDeTarea(mapa);
  // Three cases: an overdue date shows its text as it is, in the overdue colour; a date still to
  // come gets the prefix; an empty text adds no line at all.
  if (limite.vencida) {
    Gtk::Box& vencida = linea("x-office-calendar-symbolic", limite.texto, colores.vencida());
    vencida.set_name("detalle-vencida");
    lista.pack_start(vencida, Gtk::PACK_SHRINK);
  } else if (!limite.texto.empty()) {
    lista.pack_start(linea("x-office-calendar-symbolic", "Fecha límite: " + limite.texto), Gtk::PACK_SHRINK);
  }

  // 5. Description.
  if (!trim(tarea.notes).empty()) {
    // Notes made only of blanks count as no description, though the text shown below is the
    // untrimmed one.
    lista.pack_start(encabezado("Descripción"), Gtk::PACK_SHRINK);
    auto& notas = *Gtk::make_managed<TextoConLinks>(tarea.notes, true);
    notas.set_name("tarea-descripcion");
    notas.set_xalign(0);
    notas.set_line_wrap(true);
    notas.get_style_context()->add_class("zavilo-tinta");
    lista.pack_start(notas, Gtk::PACK_SHRINK);
    seleccionableConMouse(notas);
  }

  // 6. Photos, without adding or taking away.
  const std::vector<Json> fotos = fotosDeTarea(mapa);
  if (!fotos.empty()) {
    lista.pack_start(encabezado(encabezadoDeFotos(fotos.size())), Gtk::PACK_SHRINK);
    auto& tira = *Gtk::make_managed<TareaFotos>(fotos, nullptr, nullptr, false);
    tira.set_name("tarea-fotos");
    lista.pack_start(tira, Gtk::PACK_SHRINK);
  }

  // 7. State, and 8. the error of the last change.
  lista.pack_start(encabezado("Estado"), Gtk::PACK_SHRINK);
  // The selector is offered only when the controller allows the move; otherwise the same state is
  // shown as a chip.
  if (controller_.canMove(tarea)) {
    // The callback runs long after this function has returned, so it needs a copy. moveTask
    // therefore receives the task as it was when the page was drawn.
    const MobileTask copia = tarea;
    lista.pack_start(*Gtk::make_managed<WorkflowSelector>(
                         tarea.workflowState,
                         [this, copia](TaskWorkflow estado) {
                           correr([this, copia, estado] { return controller_.moveTask(copia, estado); });
                         }),
                     Gtk::PACK_SHRINK);
  } else {
    Gtk::Widget& chip = milestoneStateChip(MilestoneState::base(colores, tarea.workflowState), nullptr, false);
    chip.set_name("tarea-estado");
    chip.set_halign(Gtk::ALIGN_START);
    lista.pack_start(chip, Gtk::PACK_SHRINK);
  }
  // The message survives rebuilds that come from the listener; it goes away when another change
  // starts, in correrCambio.
  if (error_) {
    auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    fila.set_name("tarea-error");
    fila.set_margin_top(12);
    fila.pack_start(iconoDeTablero("dialog-error-symbolic", 18, colores.red), Gtk::PACK_SHRINK);
    Gtk::Label& texto = textoDelResumen(*error_, 13);
    texto.set_line_wrap(true);
    fila.pack_start(texto, Gtk::PACK_EXPAND_WIDGET);
    lista.pack_start(fila, Gtk::PACK_SHRINK);
  }

  // 9. People.
  const std::vector<TaskCardPerson> gente = taskPeople(tarea, &controller_.people());
  if (!gente.empty()) {
    lista.pack_start(encabezado("Responsables"), Gtk::PACK_SHRINK);
    auto& caja = *Gtk::make_managed<Gtk::FlowBox>();
    // A FlowBox starts with single selection, which would highlight a person on click although
    // nothing here acts on it.
    caja.set_selection_mode(Gtk::SELECTION_NONE);
    caja.set_column_spacing(12);
    caja.set_row_spacing(8);
    for (const TaskCardPerson& persona : gente) {
      auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      fila.pack_start(avatarDeNombre(persona.name, 12, persona.avatarUrl), Gtk::PACK_SHRINK);
      Gtk::Label& nombre = textoDelResumen(persona.name, 13);
      nombre.set_ellipsize(Pango::ELLIPSIZE_END);
      fila.pack_start(nombre, Gtk::PACK_SHRINK);
      caja.add(fila);
    }
    lista.pack_start(caja, Gtk::PACK_SHRINK);
  }

  // 10. Progress and 11. subtasks.
  if (!tarea.subtasks.empty() || tarea.progress > 0) {
    // With subtasks the bar shows even at 0; without them it needs progress above 0. A task with
    // no subtasks and progress 0 gets no section.
    lista.pack_start(encabezado("Progreso"), Gtk::PACK_SHRINK);
    lista.pack_start(taskProgressBar(tarea.progress, 8), Gtk::PACK_SHRINK);
    Gtk::Label& texto = textoDelResumen(textoDeProgreso(tarea), 13, 400, true);
    texto.set_name("tarea-progreso");
    texto.set_margin_top(8);
    lista.pack_start(texto, Gtk::PACK_SHRINK);
  }
  if (!tarea.subtasks.empty()) {
    lista.pack_start(encabezado("Subtareas"), Gtk::PACK_SHRINK);
    for (const TaskSubtask& subtarea : tarea.subtasks) {
      auto& caja = *Gtk::make_managed<Gtk::CheckButton>();
      caja.set_name("subtask-" + subtarea.id);
      // Has to come before the handler is connected: for a done subtask this call emits toggled,
      // and the handler would send a change to the controller while the page is still being drawn.
      caja.set_active(subtarea.isDone);
      Gtk::Label& texto = textoDelResumen(subtarea.title, 14, 400, subtarea.isDone);
      if (subtarea.isDone) {
        Pango::AttrList tachado = texto.get_attributes();
        auto raya = Pango::Attribute::create_attr_strikethrough(true);
        tachado.insert(raya);
        texto.set_attributes(tachado);
      }
      texto.set_line_wrap(true);
      caja.add(texto);
      const MobileTask copia = tarea;
      const std::string subId = subtarea.id;
      caja.signal_toggled().connect([this, &caja, copia, subId] {
        // toggled fires after the box has changed, so this is the wanted value: clicking a done
        // subtask gives false and asks to undo it.
        const bool hecha = caja.get_active();
        correr([this, copia, subId, hecha] { return controller_.setSubtaskDone(copia, subId, hecha); });
      });
      lista.pack_start(caja, Gtk::PACK_SHRINK);
    }
  }

  // 12. Activity.
  std::vector<Json> entradas;
  // Entries that are not JSON objects are skipped, and a log with nothing else counts as empty, so
  // the section is left out.
  for (const Json& entrada : json::list(mapa, "activityLog"))
    if (entrada.is_object()) entradas.push_back(entrada);
  if (!entradas.empty()) {
    lista.pack_start(encabezado("Actividad"), Gtk::PACK_SHRINK);
    lista.pack_start(*Gtk::make_managed<ActividadResumida>(
                         std::move(entradas),
                         [](const Json& entrada) -> Gtk::Widget& {
                           Gtk::Box& fila = linea("document-open-recent-symbolic", textoDeActividad(entrada));
                           // Replaces the margin of 8 that linea sets, to bring the activity rows
                           // closer together.
                           fila.set_margin_top(6);
                           return fila;
                         }),
                     Gtk::PACK_SHRINK);
  }
  return lista;
}

// Drops, creates or updates the question section, then packs it in the new list. The section must
// have no parent at this point, which construir ensures by detaching it first.
void TaskDetail::agregarPregunta(Gtk::Box& lista, const MobileTask& tarea) {
  if (!SeccionDePregunta::aplica(tarea.raw)) {
    if (pregunta_ != nullptr) {
      delete pregunta_;
      pregunta_ = nullptr;
    }
    return;
  }
  if (pregunta_ == nullptr) {
    // Stays empty when there is no repository or the question is closed. It is settled when the
    // section is created; later rebuilds pass only the task's new data.
    SeccionDePregunta::Responder responder;
    MobileWorkspaceRepository* repositorio = controller_.repository();
    if (repositorio != nullptr && !json::flag(tarea.raw, "closed")) {
      responder = [this, repositorio, vivo = vida_.token(), id = id_](std::string texto,
                                                                      bool crearTarea) -> Task<bool> {
        try {
          co_await repositorio->answerQuestion(id, std::move(texto), crearTarea);
        } catch (...) {
          // Any exception from the server call is turned into false, so the section learns of the
          // failure through the result.
          co_return false;
        }
        // The answer bypassed the controller, so a refresh is what brings it into the controller's
        // copy. The token is tested because controller_ is reached through the page, which may
        // have closed meanwhile; the answer was saved either way, hence true below.
        if (vivo) co_await controller_.refresh();
        co_return true;
      };
    }
    pregunta_ = Gtk::manage(new SeccionDePregunta(tarea.raw, std::move(responder), nullptr));
    pregunta_->set_name("pregunta-de-" + id_);
  } else {
    pregunta_->ponerTarea(tarea.raw);
  }
  lista.pack_start(*pregunta_, Gtk::PACK_SHRINK);
}

// pack_end fills from the end of the row, so the chat button, packed first, is the outermost and
// the board button sits before it.
Gtk::Widget& TaskDetail::pie(const MobileTask& tarea) {
  auto& pie = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  pie.set_name("tarea-pie");
  pie.get_style_context()->add_class("resumen-pie");
  pie.set_margin_start(20);
  pie.set_margin_end(20);
  pie.set_margin_top(12);
  pie.set_margin_bottom(12);
  auto& alChat = botonDeTexto("tarea-ir-al-chat", "mail-unread-symbolic", "Ir al chat", true);
  alChat.signal_clicked().connect([this, chatId = tarea.chatId, mensaje = tarea.messageId()] {
    // Has to be set before salir, which runs the callback that opens the chat; the id of the
    // message is then already waiting in the controller.
    controller_.mensajeAlAbrirChat = mensaje;
    salir(salidas_.onOpenChat, chatId);
  });
  pie.pack_end(alChat, Gtk::PACK_SHRINK);
  // Needs both a way to the board and a task that belongs to a group.
  if (salidas_.onOpenGroupBoard && !tarea.personal) {
    auto& alTablero = botonDeTexto("tarea-ir-al-tablero", "view-grid-symbolic", "Ir al tablero del grupo", false);
    alTablero.signal_clicked().connect(
        [this, chatId = tarea.chatId] { salir(salidas_.onOpenGroupBoard, chatId); });
    pie.pack_end(alTablero, Gtk::PACK_SHRINK);
  }
  pie.show_all();
  return pie;
}

// Signal handlers can't await, so the change is handed to spawn and the handler returns.
void TaskDetail::correr(std::function<Task<bool>()> cambio) { spawn(correrCambio(std::move(cambio)), "[resumen] "); }

// `cambio` is taken by value because the first rebuild replaces the widget whose handler created
// it. On success nothing is redrawn here; that is left to the controller's listener.
Task<> TaskDetail::correrCambio(std::function<Task<bool>()> cambio) {
  // Taken before the wait, since vida_ itself can't be read once the page is gone.
  const AliveToken vivo = vida_.token();
  error_.reset();
  // Removes the old message at once and draws the controls from the controller's state again,
  // whatever the click had left pressed.
  construir();
  const bool hecho = co_await cambio();
  // The token comes first: without the page, error_ and controller_ can't be reached.
  if (!vivo || hecho) co_return;
  const std::optional<std::string>& texto = controller_.actionError();
  // The controller's text is used only if present and not empty. It is copied into error_, so the
  // message no longer depends on what the controller holds afterwards.
  error_ = texto && !texto->empty() ? *texto : std::string("No se pudo guardar el cambio.");
  construir();
}

// Copies the controller's current title and notes, which may be newer than those on screen when
// the button was drawn. Without a toaster the copy is still made, just not announced.
void TaskDetail::copiar() {
  const std::optional<MobileTask> tarea = controller_.currentTask(id_);
  if (!tarea) return;
  const ResultadoCopia copia =
      copiarTareaAlPortapapeles(json::text(tarea->raw, "title"), json::text(tarea->raw, "notes"));
  const auto toaster = Toaster::maybeOf(*this);
  if (!toaster) return;
  OpcionesDeToast opciones;
  opciones.descripcion = descripcionDeCopia(copia);
  opciones.icono = "edit-copy-symbolic";
  opciones.duracion = Millis(2500);
  // One of the two parts is enough to count as copied; the other text appears only when both were
  // missing.
  toaster->mostrar(copia.titulo || copia.descripcion ? "Tarea copiada" : "Nada para copiar", std::move(opciones));
}

// `accion` refers to a member of this page, so it is copied before the page is asked to close and
// only the copy is used afterwards. An unset callback still closes the page.
void TaskDetail::salir(const std::function<void(const std::string&)>& accion, const std::string& chatId) {
  const auto copia = accion;
  cerrarSiSigueAbierta(*this);
  if (copia) copia(chatId);
}

}  // namespace zavilo
