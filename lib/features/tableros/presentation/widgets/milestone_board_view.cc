/*
 * Shows a group's tasks as a wide board with a header, either in the classic columns or in columns
 * by state. Controller notifications reach `reconstruir`, which compares a text signature of what
 * is shown, holds back while a card is dragged, and then refreshes the header and one of the two
 * pages. Classic columns are reused by key, while the state board receives a fresh snapshot
 * wrapped in closures. User actions go the other way: they start coroutines that ask the
 * controller for the change, and the board is redrawn by the notifications that follow. The free
 * functions at the end open the dialogs for tasks and texts.
 */
#include "features/tableros/presentation/widgets/milestone_board_view.h"

#include <algorithm>
#include <map>

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/navegacion/navegador.h"
#include "core/runtime/error_text.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/avisos.h"
#include "core/widgets/boton_de_icono.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/menu_de_opciones.h"
#include "core/utils/utf16.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/tableros/domain/estado_de_tablero.h"
#include "features/tableros/domain/tarjeta_de_tarea.h"
#include "features/tableros/presentation/widgets/abrir_tarea.h"
#include "features/tableros/presentation/widgets/cabecera_de_tablero.h"
#include "features/tableros/presentation/widgets/dialogos_de_columnas.h"
#include "features/tableros/presentation/widgets/estilos_de_tablero.h"
#include "features/tableros/presentation/widgets/movidas.h"
#include "features/tableros/presentation/widgets/movidas_por_estado.h"
#include "features/tableros/presentation/widgets/selector_de_estado.h"
#include "features/tableros/presentation/widgets/task_card.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"
#include "features/tareas/presentation/widgets/mensaje_a_hito.h"

namespace zavilo {

// `tablero_` takes `cuadros` out of `opciones_` and not out of the parameter, which has been moved
// from by then. The actions and the drag callback are set before the first `reconstruir`, because
// columns receive both `acciones_` and `arrastre_` when they are made.
MilestoneBoardView::MilestoneBoardView(WorkspaceController& controller, Opciones opciones)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      controller_(controller),
      opciones_(std::move(opciones)),
      tablero_(std::move(opciones_.cuadros)),
      arrastre_(capa_, &tablero_) {
  instalarEstilosDeTablero();
  set_name("milestone-board-view");
  get_style_context()->add_class("zavilo-fondo");
  cabecera_.get_style_context()->add_class("tablero-cabecera");
  pack_start(cabecera_, Gtk::PACK_SHRINK);
  capa_.add(tablero_);
  modelo_.add(capa_, "clasico");
  pack_start(modelo_, Gtk::PACK_EXPAND_WIDGET);
  fila_.set_name("tablero-columnas");
  tablero_.ponerContenido(fila_, 16);
  acciones_ = {
      .recibirTarjeta = [this](const BoardColumn& columna, const std::string& id,
                               int indice) { moverTarjeta(id, columna, indice); },
      .recibirColumna = [this](const std::string& desde, const std::string& hacia) { reordenarColumna(desde, hacia); },
      .menu = [this](Gtk::Widget& ancla, const std::string& labelId,
                     const std::string& nombre) { menuDeColumna(ancla, labelId, nombre); },
      .nuevaTarea =
          [this](const BoardColumn& columna, const std::string& nombre) {
            spawn(createGroupTask(*this, controller_, columna, nombre), "[tablero] ");
          },
  };
  arrastre_.alAcabar([this] {
    // The flag is cleared before rebuilding, and one rebuild makes up for however many
    // notifications came during the drag.
    if (std::exchange(pendiente_, false)) reconstruir();
  });
  tablero_.signal_size_allocate().connect([this](Gtk::Allocation& a) {
    // Changing column widths asks for another layout, which comes back here. Acting only when the
    // board's own width differs keeps that from going round endlessly.
    if (a.get_width() == anchoVisto_) return;
    anchoVisto_ = a.get_width();
    if (panoramico()) ponerAnchos();
  });
  escucha_ = controller_.addListener([this] { reconstruir(); });
  if (opciones_.panoramico) escuchaPanoramico_ = opciones_.panoramico->addListener([this] { reconstruir(); });
  reconstruir();
  show_all();
}

// Marks the view as gone for the column menu's coroutine, which checks its token after each wait
// before using the view again.
MilestoneBoardView::~MilestoneBoardView() { vida_.dispose(); }

// Two signatures decide how much work is done. `firma` covers everything shown, and if it is
// unchanged nothing happens. `deTodas` is the part each card depends on: editing one task changes
// only `firma`, so columns may keep their untouched cards, while a renamed member changes both and
// has them all refreshed.
void MilestoneBoardView::reconstruir() {
  // A rebuild would take the dragged piece away from under the pointer.
  if (arrastre_.activo()) {
    pendiente_ = true;
    return;
  }
  // Only what the board shows: the controller notifies for much else.
  const Json& chat = controller_.activeChat();
  const bool porEstado = controller_.usaColumnasPorEstado;
  // Every card reads the members (avatars) and, in label columns, the labels.
  std::string deTodas = json::text(chat, "id") + "|" + json::dump(json::list(chat, "labels")) + "|" +
                        json::dump(json::list(chat, "members"));
  std::string firma = deTodas + "|" + json::text(chat, "name") + "|" + json::dump(json::list(chat, "milestones")) +
                      (panoramico() ? "|p" : "|") + (porEstado ? "|e" : "|") +
                      (json::flag(chat, "visita") ? "|v" : "|");
  if (const Json* orden = json::find(chat, "boardColumnOrder")) firma += json::dump(*orden);
  if (firma == firma_) return;
  firma_ = std::move(firma);
  armarCabecera(porEstado);
  if (porEstado) {
    // The classic columns kept meanwhile read everything again if they come back.
    firmaDeTodas_.clear();
    mostrarPorEstado(deTodas);
    return;
  }
  // `deTodas` contains at least its separators, so it differs from an empty `firmaDeTodas_`. The
  // first build and a return from the state board therefore refresh all the cards.
  const bool todoDeNuevo = deTodas != firmaDeTodas_;
  firmaDeTodas_ = std::move(deTodas);
  modelo_.set_visible_child(capa_);
  ponerColumnas(todoDeNuevo);
}

// Matches the wanted columns against the existing ones by key, so that a column that stays keeps
// its widget. From A, B, C to A, C, D: A and C are reused, D is made, and B is left over in
// `antes` and removed at the end.
void MilestoneBoardView::ponerColumnas(bool todoDeNuevo) {
  const Json& chat = controller_.activeChat();
  const std::vector<BoardColumn> columnas = boardColumns(chat);
  std::unordered_map<std::string, std::vector<Json>> tareas = boardTasksByColumn(chat);
  const ZaviloColors colores = coloresDelTema(*this);
  std::vector<ColumnaClasica*> antes = std::move(columnas_);
  columnas_.clear();
  for (const BoardColumn& columna : columnas) {
    const std::string clave = columna.key();
    auto hecha = std::find_if(antes.begin(), antes.end(), [&](ColumnaClasica* c) { return c->clave() == clave; });
    ColumnaClasica* c = nullptr;
    if (hecha != antes.end()) {
      c = *hecha;
      antes.erase(hecha);
    } else {
      c = Gtk::make_managed<ColumnaClasica>(controller_, arrastre_, columna, acciones_);
      fila_.pack_start(*c, Gtk::PACK_SHRINK);
      // The column's contents are built only when the board calls this closure, so a new column
      // enters the row before its cards exist.
      tablero_.construirAlAcercarse(*c, [c] { c->construir(); });
    }
    // `columnas_` does not hold this column yet, so its size is the column's position. In the
    // example above C moves to 1, and D, packed at the end, goes to 2.
    fila_.reorder_child(*c, static_cast<int>(columnas_.size()));
    // Indexing with a key that has no tasks creates an empty list, which is what an empty column
    // must receive.
    c->poner(boardColumnState(colores, chat, columna), tareas[clave], todoDeNuevo);
    columnas_.push_back(c);
  }
  for (ColumnaClasica* ida : antes) {
    fila_.remove(*ida);
    destruirLuego(*ida);
  }
  // Comes last because the width depends on how many columns remain.
  ponerAnchos();
}

// Sets only a minimum width, with fractions cut off; -1 leaves the height to the contents.
void MilestoneBoardView::ponerAnchos() {
  const double ancho =
      anchoDeColumna(panoramico(), tablero_.get_allocated_width(), static_cast<int>(columnas_.size()));
  for (Gtk::Widget* columna : columnas_) columna->set_size_request(static_cast<int>(ancho), -1);
}

// Gives the state board one snapshot of the tasks, shared by its closures through `shared_ptr`, so
// ids, cards and versions agree with each other even if the controller changes before a column is
// built. The next rebuild replaces the whole set.
void MilestoneBoardView::mostrarPorEstado(const std::string& firmaDeTodas) {
  if (!porEstado_) {
    porEstado_ = Gtk::make_managed<TableroDeEstados>();
    modelo_.add(*porEstado_, "por-estado");
  }
  TableroDeEstados::Parametros p;
  p.tablero = controller_.tareas().tableroPorEstado();
  // The tasks of every column, read once for this build.
  auto tareas = std::make_shared<std::map<std::string, std::vector<Json>>>(
      controller_.tareas().tareasPorColumnaPorEstado(p.tablero));
  // Tasks without an id are left out, as nothing could later refer to their card or move it.
  p.tasksOf = [tareas](const ColumnaDeEstado& columna) {
    std::vector<std::string> ids;
    for (const Json& tarea : (*tareas)[columna.id])
      if (auto id = json::optionalText(tarea, "id")) ids.push_back(*id);
    return ids;
  };
  p.cardBuilder = [this, tareas](const std::string& id, const ColumnaDeEstado& columna) -> Gtk::EventBox& {
    for (const Json& tarea : (*tareas)[columna.id]) {
      if (json::optionalText(tarea, "id") != id) continue;
      OpcionesDeTarjeta opciones;
      opciones.id = id;
      opciones.lugar = columna.id;
      opciones.onTap = [this, id] { spawn(showGroupTaskDetail(*this, controller_, id), "[tablero] "); };
      opciones.onLongPress = [this, id] { spawn(mostrarMoverAPorEstado(*this, controller_, id), "[tablero] "); };
      auto& card = *Gtk::make_managed<TaskCard>(milestoneCardData(controller_.activeChat(), tarea), opciones);
      card.set_name("board-card-" + id);
      return card;
    }
    // An id that is not in the column's snapshot still needs a widget to return, so it gets an
    // empty box.
    return *Gtk::make_managed<Gtk::EventBox>();
  };
  // A card's version is asked only of the columns built: written out then.
  auto porId = std::make_shared<std::unordered_map<std::string, const Json*>>();
  for (const auto& [columna, deColumna] : *tareas)
    for (const Json& tarea : deColumna)
      if (auto id = json::optionalText(tarea, "id")) (*porId)[*id] = &tarea;
  // `porId` holds bare pointers into `tareas`, so the closure captures both to keep those tasks
  // alive. Lookups that add an empty column to the map do not move the existing ones. An unknown
  // id has an empty version.
  p.versionOf = [tareas, porId](const std::string& id) {
    const auto tarea = porId->find(id);
    return tarea == porId->end() ? std::string() : json::dump(*tarea->second);
  };
  p.firmaDeTodas = firmaDeTodas;
  // Reads the column again at the moment of the drop instead of using the snapshot, so the order
  // sent includes tasks that arrived since the build.
  p.onMove = [this](const std::string& id, const ColumnaDeEstado& columna, int indice) {
    std::vector<std::string> orden;
    for (const Json& tarea : controller_.tareas().tareasDeColumnaPorEstado(columna))
      if (auto otro = json::optionalText(tarea, "id"); otro && *otro != id) orden.push_back(*otro);
    // The moved task was left out above, so the index counts the places among the others. With a,
    // b, c and a dropped at 2, the others are b, c and the result is b, c, a. An index of 9 is
    // clamped to 2, and a negative one to 0.
    orden.insert(orden.begin() + std::clamp<std::ptrdiff_t>(indice, 0, static_cast<std::ptrdiff_t>(orden.size())), id);
    spawn(moverTareaPorEstadoConAviso(Toaster::maybeOf(*this), controller_, id, columna, std::move(orden)),
          "[tablero] ");
  };
  p.acciones = accionesDeColumnasDelGrupo(controller_);
  p.puedoArmarColumnas = controller_.tareas().puedoArmarColumnas();
  p.onCreate = [this](const ColumnaDeEstado& columna) {
    spawn(crearTareaEnColumnaPorEstado(*this, controller_, columna), "[tablero] ");
  };
  p.panoramico = panoramico();
  p.margen = 16;
  p.keyPrefix = "board";
  porEstado_->mostrar(std::move(p));
  porEstado_->show_all();
  modelo_.set_visible_child(*porEstado_);
}

// The title used when the options bring none. The name stays on one line and is shortened with an
// ellipsis, so a long group name does not make the header taller.
Gtk::Widget& MilestoneBoardView::tituloPorDefecto() {
  auto& titulo = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  titulo.pack_start(iconoDeTablero("view-grid-symbolic", 20, colorDelTema(*this, "primary", ZaviloColors::light().primary)),
                    Gtk::PACK_SHRINK);
  Gtk::Label& nombre = etiqueta(groupBoardTitle(controller_.activeChat()), {"zavilo-titulo"});
  nombre.set_name("titulo-del-tablero");
  nombre.set_line_wrap(false);
  nombre.set_ellipsize(Pango::ELLIPSIZE_END);
  titulo.pack_start(nombre, Gtk::PACK_SHRINK);
  return titulo;
}

// Empties the header and makes it again on each rebuild, since its title and buttons depend on the
// chat and the mode. Classic columns always offer a new column; columns by state do so only when
// the controller allows arranging them.
void MilestoneBoardView::armarCabecera(bool porEstado) {
  vaciar(cabecera_);
  Gtk::Widget& titulo = opciones_.titulo ? opciones_.titulo() : tituloPorDefecto();

  std::vector<Gtk::Widget*> botones;
  if (!porEstado) {
    botones.push_back(&botonNuevaColumnaDeCabecera("board-nueva-columna", [this] {
      spawn(showNewStatePrompt(*this, controller_), "[tablero] ");
    }));
  } else if (controller_.tareas().puedoArmarColumnas()) {
    botones.push_back(&botonNuevaColumnaDeCabecera("board-nueva-columna", [this] {
      spawn(accionNuevaColumna(*this, accionesDeColumnasDelGrupo(controller_)), "[tablero] ");
    }));
  }
  auto& nuevaTarea = *Gtk::make_managed<Gtk::Button>();
  nuevaTarea.set_name("board-nueva-tarea");
  auto& contenido = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  contenido.pack_start(iconoDeTablero("list-add-symbolic", 18), Gtk::PACK_SHRINK);
  contenido.pack_start(*Gtk::make_managed<Gtk::Label>("Nueva tarea"), Gtk::PACK_SHRINK);
  nuevaTarea.add(contenido);
  nuevaTarea.get_style_context()->add_class("tablero-nueva-tarea");
  // Passes no column, so `createGroupTask` falls back to pending.
  nuevaTarea.signal_clicked().connect([this] { spawn(createGroupTask(*this, controller_), "[tablero] "); });
  botones.push_back(&nuevaTarea);
  if (opciones_.panoramico) botones.push_back(Gtk::make_managed<BotonPanoramico>(*opciones_.panoramico));
  Gtk::Button& actualizar = botonDeIcono("board-actualizar", "view-refresh-symbolic", "Actualizar");
  actualizar.get_style_context()->add_class("zavilo-plano");
  // The refresh button is always present and checks its callback when clicked, whereas the close
  // button below is made only if there is something to call.
  actualizar.signal_clicked().connect([this] {
    if (opciones_.onRefresh) opciones_.onRefresh();
  });
  botones.push_back(&actualizar);
  if (opciones_.onClose) {
    Gtk::Button& cerrar = botonDeIcono("volver-al-chat", "window-close-symbolic", "Volver al chat");
    cerrar.get_style_context()->add_class("zavilo-plano");
    cerrar.signal_clicked().connect([this] { opciones_.onClose(); });
    botones.push_back(&cerrar);
  }
  cabecera_.pack_start(*Gtk::make_managed<CabeceraDeTablero>(titulo, std::nullopt, botones, true),
                       Gtk::PACK_SHRINK);
  cabecera_.show_all();
}

// Sends the state or label of the target column together with the full order of its tasks, with
// this one at `indice`. Dropping on a state column sets `clearLabel`, because a task that kept its
// label would still belong to the label's column.
void MilestoneBoardView::moverTarjeta(const std::string& id, const BoardColumn& columna, int indice) {
  const std::vector<std::string> orden = ordenConTareaEn(boardTasks(controller_.activeChat(), columna), id, indice);
  spawn(moveMilestoneWithNotice(Toaster::maybeOf(*this), controller_, id,
                                {.workflow = columna.workflow(),
                                 .labelId = columna.labelId(),
                                 .clearLabel = columna.workflow().has_value(),
                                 .orderedIds = orden}),
        "[tablero] ");
}

// Works with positions in the columns as they are now. A key that has disappeared gives -1, and
// when no new order results nothing is sent.
void MilestoneBoardView::reordenarColumna(const std::string& desde, const std::string& hacia) {
  const std::vector<BoardColumn> columnas = boardColumns(controller_.activeChat());
  const auto indiceDe = [&](const std::string& clave) {
    const auto it = std::find_if(columnas.begin(), columnas.end(), [&](const BoardColumn& c) { return c.key() == clave; });
    return it == columnas.end() ? -1 : static_cast<int>(it - columnas.begin());
  };
  const auto claves = clavesReordenadas(columnas, indiceDe(desde), indiceDe(hacia));
  if (!claves) return;
  spawn(avisarSiFalla(*this, controller_.tareas().reorderBoardColumns(*claves), "No se guardó el orden de las columnas"),
        "[tablero] ");
}

// The coroutine is a lambda without captures that takes everything as parameters. Captures would
// live in the temporary lambda object, gone once this call returns, while parameters are kept in
// the coroutine's own frame until it ends. `vivo` is checked after each wait because `vista` is a
// plain pointer.
void MilestoneBoardView::menuDeColumna(Gtk::Widget& ancla, const std::string& labelId, const std::string& nombre) {
  spawn([](MilestoneBoardView* vista, Gtk::Widget* ancla, std::string labelId, std::string nombre,
           AliveToken vivo) -> Task<> {
    WorkspaceController& controller = vista->controller_;
    const auto elegido = co_await elegirEnMenu(*ancla,
                                               {{"rename", "columna-renombrar", "document-edit-symbolic", "Renombrar"},
                                                {"color", "columna-color", "applications-graphics-symbolic", "Cambiar color"},
                                                {"delete", "columna-eliminar", "user-trash-symbolic", "Eliminar", true}},
                                               {});
    if (!elegido || !vivo) co_return;
    if (*elegido == "rename") {
      const auto texto = co_await showBoardTextPrompt(*vista, "Renombrar columna", "Nombre", nombre);
      // A cancelled prompt and a name of only spaces both end up empty here, and neither renames
      // the column.
      const std::string limpio(trim(texto.value_or("")));
      if (limpio.empty() || !vivo) co_return;
      co_await avisarSiFalla(*vista, controller.tareas().renameLabel(labelId, limpio), "No se renombró la columna");
    } else if (*elegido == "color") {
      std::optional<std::string> actual;
      // The colour is looked up once the menu has been answered, so the picker starts from the
      // current one; it stays unset if the label is gone or has no colour.
      for (const Json& label : controller.tareas().activeLabels())
        if (json::text(label, "id") == labelId) actual = json::optionalText(label, "color");
      const auto color = co_await showStateColorPicker(*vista, actual);
      if (!color || !vivo) co_return;
      co_await avisarSiFalla(*vista, controller.tareas().setLabelColor(labelId, *color), "No se cambió el color");
    } else {
      const bool si = co_await confirmarAccion(*vista, "¿Eliminar la columna «" + nombre + "»?",
                                               "Sus tareas no se pierden: vuelven a la columna de su estado.",
                                               "Eliminar");
      if (!si || !vivo) co_return;
      co_await avisarSiFalla(*vista, controller.tareas().deleteLabel(labelId), "No se eliminó la columna");
    }
  }(this, &ancla, labelId, nombre, vida_.token()),
        "[tablero] ");
}

// Fills in whatever the caller left out. Without a column the task goes to pending under that
// state's name. A label column "Ideas" without a state of its own also starts in pending, but
// keeps its label id and its name. `contexto` and `controller` are references and must outlive the
// wait.
Task<bool> createGroupTask(Gtk::Widget& contexto, WorkspaceController& controller, std::optional<BoardColumn> columna,
                           std::string nombreDeColumna) {
  const BoardColumn donde = columna.value_or(BoardColumn::estado(TaskWorkflow::pending));
  const TaskWorkflow estado = donde.workflow().value_or(TaskWorkflow::pending);
  if (nombreDeColumna.empty()) nombreDeColumna = std::string(nombre(estado));
  co_return co_await crearTareaEnTableroDeGrupo(contexto, controller.activeChatId, std::move(nombreDeColumna), controller,
                                                donde.labelId(), estado);
}

// Returns the text as typed, possibly empty, so trimming is left to the caller. No value means
// that it was cancelled or that `contexto` has no navigator to open the dialog with.
Task<std::optional<std::string>> showBoardTextPrompt(Gtk::Widget& contexto, std::string title, std::string hint,
                                                     std::string initial) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return std::nullopt;
  TarjetaDeDialogo dialogo = armarDialogo("dialogo-texto-de-tablero", title, "");
  auto* campo = Gtk::make_managed<Gtk::Entry>();
  campo->set_name("texto-de-tablero");
  campo->set_text(initial);
  campo->set_placeholder_text(hint);
  campo->get_accessible()->set_name(hint);
  dialogo.tarjeta->pack_start(*campo, Gtk::PACK_SHRINK);
  // The dialog comes with its button row already in place, so the row is moved to the end to keep
  // it below the field just added.
  dialogo.tarjeta->reorder_child(*dialogo.botones, -1);
  Gtk::Button& cancelar = boton("Cancelar", "cancelar", {"zavilo-texto"});
  Gtk::Button& guardar = boton("Guardar", "guardar", {"zavilo-lleno"});
  cancelar.signal_clicked().connect([&cancelar] { cerrarSiSigueAbierta(cancelar); });
  // The text is copied into a string before closing, so the result does not depend on the field.
  // Enter in the field gives the same result as this button.
  guardar.signal_clicked().connect([&guardar, campo] { cerrarSiSigueAbierta(guardar, std::string(campo->get_text())); });
  campo->signal_activate().connect([campo] { cerrarSiSigueAbierta(*campo, std::string(campo->get_text())); });
  dialogo.botones->pack_start(cancelar, Gtk::PACK_SHRINK);
  dialogo.botones->pack_start(guardar, Gtk::PACK_SHRINK);
  dialogo.tarjeta->show_all();
  campo->grab_focus();
  co_return co_await navegador->abrir<std::string>(Capa::dialogo, *dialogo.tarjeta);
}

}  // namespace zavilo
