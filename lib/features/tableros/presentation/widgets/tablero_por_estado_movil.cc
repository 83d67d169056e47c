/*
 * Shows a group's tasks by state in a page navigator with a floating button for new tasks, and
 * builds the menu and bottom sheet from which the board's columns are managed. A controller
 * notification reaches `reconstruir`, which compares a text signature of the chat and, only when
 * it differs, hands the navigator a fresh set of data and callbacks. Those callbacks do not edit
 * the view: they spawn coroutines that work through the controller. The column sheet has its own
 * listener and refills at each notification, with no signature. A coroutine that needs a widget
 * after waiting checks an alive token first.
 */
#include "features/tableros/presentation/widgets/tablero_por_estado_movil.h"

#include <map>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>

#include "core/navegacion/navegador.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/menu_de_opciones.h"
#include "core/widgets/toaster.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/tableros/domain/estado_de_tablero.h"
#include "features/tableros/domain/reglas_de_columnas.h"
#include "features/tableros/domain/tablero_movil.h"
#include "features/tableros/domain/tarjeta_de_tarea.h"
#include "features/tableros/presentation/widgets/abrir_tarea.h"
#include "features/tableros/presentation/widgets/dialogos_de_columnas.h"
#include "features/tableros/presentation/widgets/estilos_de_tablero.h"
#include "features/tableros/presentation/widgets/movidas_por_estado.h"
#include "features/tableros/presentation/widgets/task_card.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"

namespace zavilo {

// The button is managed, so the container it is added to owns it; here that is the overlay, which
// places it by its alignment and margins at the bottom end corner.
Gtk::Button& botonFlotanteNuevaTarea(std::function<void()> alTocar) {
  instalarEstilosDeTablero();
  auto& boton = *Gtk::make_managed<Gtk::Button>();
  boton.set_name("fab_group_board_new_task");
  // The program's accent, as the header's "Nueva tarea" (the theme's own
  // blue was foreign to the board).
  boton.get_style_context()->add_class("tablero-nueva-tarea");
  boton.get_style_context()->add_class("tablero-fab");
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  fila.pack_start(iconoDeTablero("list-add-symbolic", 18), Gtk::PACK_SHRINK);
  fila.pack_start(*Gtk::make_managed<Gtk::Label>("Nueva tarea"), Gtk::PACK_SHRINK);
  boton.add(fila);
  // The button's child is a box with an icon and a label, not a plain text label, so the name for
  // assistive tools is given by hand.
  boton.get_accessible()->set_name("Nueva tarea");
  boton.set_halign(Gtk::ALIGN_END);
  boton.set_valign(Gtk::ALIGN_END);
  boton.set_margin_end(16);
  boton.set_margin_bottom(16);
  boton.signal_clicked().connect(std::move(alTocar));
  boton.show_all();
  return boton;
}

// Joins what the board depends on into one text, so that comparing two strings tells whether a
// rebuild is needed. A chat "g1" with empty lists, no visit flag and no column order gives
// "g1|[]|[]|[]||e" when columns by state are in use, and ends in "|" when they are not. Anything
// new that the board reads from the chat must be added here too, or a change in it alone will not
// refresh the view.
std::string firmaDelTableroMovil(const WorkspaceController& controller) {
  const Json& chat = controller.activeChat();
  std::string firma = json::text(chat, "id") + "|" + json::dump(json::list(chat, "milestones")) + "|" +
                      json::dump(json::list(chat, "labels")) + "|" + json::dump(json::list(chat, "members")) +
                      (json::flag(chat, "visita") ? "|v" : "|");
  if (const Json* orden = json::find(chat, "boardColumnOrder")) firma += json::dump(*orden);
  return firma + (controller.usaColumnasPorEstado ? "|e" : "|");
}

// The listener is connected before the first `reconstruir`, which fills the navigator without
// waiting for a notification.
TableroPorEstadoMovil::TableroPorEstadoMovil(WorkspaceController& controller, Clock& reloj)
    : controller_(controller), navegador_(reloj) {
  set_name("tablero-por-estado-movil");
  add(navegador_);
  add_overlay(botonFlotanteNuevaTarea([this] { spawn(nuevaTarea(), "[tablero] "); }));
  escucha_ = controller_.addListener([this] { reconstruir(); });
  reconstruir();
  show_all();
}

// Ends the tokens given out by `vida_`, so a `nuevaTarea` still waiting finds its token dead and
// leaves the navigator alone.
TableroPorEstadoMovil::~TableroPorEstadoMovil() { vida_.dispose(); }

void TableroPorEstadoMovil::reconstruir() {
  std::string firma = firmaDelTableroMovil(controller_);
  if (firma == firma_) return;
  // Stored before the build, so a notification that arrives during it with the same data returns
  // at the comparison above.
  firma_ = std::move(firma);
  WorkspaceController& c = controller_;
  const TableroPorEstado tablero = c.tareas().tableroDelChat();
  const bool arma = c.tareas().puedoArmarColumnas();
  NavegadorPorEstado<Json>::Parametros p;
  std::map<std::string, std::vector<Json>> tareas = c.tareas().tareasPorColumnaPorEstado(tablero);
  // Indexing the map gives an empty list for a column that has no entry, so a column without tasks
  // is still a valid one.
  p.estados = estadosDelTablero<Json>(tablero, [&tareas](const ColumnaDeEstado& col) { return tareas[col.id]; });
  p.id = idDeTareaEnNavegador;
  p.tarjeta = [this](const Json& tarea, std::function<void()> alPresionar) -> Gtk::Widget& {
    OpcionesDeTarjeta o;
    o.id = idMovibleDeTarea(tarea);
    o.lugar = controller_.tareas().columnaDeTareaEnGrupo(tarea).id;
    // The id is copied into the callback because `o` is moved into the card below. A task without
    // a movable id gets no tap action, though its card is still built.
    if (o.id) o.onTap = [this, id = *o.id] { spawn(showGroupTaskDetail(*this, controller_, id), "[tablero] "); };
    o.onLongPress = std::move(alPresionar);
    auto& tarjeta = *Gtk::make_managed<TaskCard>(milestoneCardData(controller_.activeChat(), tarea), std::move(o));
    tarjeta.set_name("board-card-" + idDeTareaEnNavegador(tarea));
    return tarjeta;
  };
  // A null column means the text speaks of the state as a whole: the title then ends in the
  // state's name, otherwise in the column's.
  p.vacio = [](TaskWorkflow estado, const ColumnaNav<std::string>* columna) {
    return std::pair<std::string, std::string>{
        "No hay tareas en " + (columna ? columna->nombre : std::string(nombre(estado))),
        "Creá una con \"Nueva tarea\" o mové una desde otra columna."};
  };
  p.clave = c.activeChatId;
  p.puedeMover = [](const Json& tarea) { return idMovibleDeTarea(tarea).has_value(); };
  // The target column: the one of that id, else the state's entry.
  auto destino = [tablero](TaskWorkflow estado, const std::optional<std::string>& columnaId) {
    if (std::optional<ColumnaDeEstado> columna = tablero.columna(columnaId)) return *columna;
    return tablero.entrada(estado);
  };
  // Compares the column the drop would really end in, not the id received. Dropping on a state
  // without naming a column resolves to its entry column, so a task already there is refused,
  // while one from another column of the same state is accepted.
  p.puedeSoltar = [&c, tablero, destino](const Json& tarea, TaskWorkflow estado, const std::optional<std::string>& id) {
    return destino(estado, id).id != c.tareas().columnaDeTareaEnGrupo(tarea, tablero).id;
  };
  // The board and `destino` are captured by value because the navigator calls this long after
  // `reconstruir` has returned and its locals are gone.
  p.alSoltar = [this, destino](const Json& tarea, TaskWorkflow estado, const std::optional<std::string>& id) {
    if (std::optional<std::string> tareaId = idMovibleDeTarea(tarea))
      spawn(moverTareaPorEstadoConAviso(Toaster::maybeOf(*this), controller_, *tareaId, destino(estado, id)),
            "[tablero] ");
  };
  p.elegirDestino = [this](const Json& tarea) {
    if (std::optional<std::string> id = idMovibleDeTarea(tarea))
      spawn(mostrarMoverAPorEstado(*this, controller_, *id, "Mover a…"), "[tablero] ");
  };
  p.mover = [this](Json tarea, TaskWorkflow estado, std::optional<std::string> id) {
    return mover(std::move(tarea), estado, std::move(id));
  };
  // Without permission to arrange columns both callbacks stay empty, which is how the navigator
  // learns that there is no column menu and no new column to offer.
  if (arma) {
    p.menuDeColumna = [this, tablero](Gtk::Widget& pestana, const std::string& columnaId) {
      if (std::optional<ColumnaDeEstado> columna = tablero.columna(columnaId))
        spawn(menuDeColumnaDesdeChip(pestana, tablero, *columna, accionesDeColumnasDelGrupo(controller_)),
              "[tablero] ");
    };
    p.nuevaColumna = [this](TaskWorkflow estado) {
      spawn(accionNuevaColumna(*this, accionesDeColumnasDelGrupo(controller_), estado), "[tablero] ");
    };
  }
  p.espacioInferior = 96;
  navegador_.mostrar(std::move(p));
}

// The board and the toasts are read again when called: an undo comes after
// later changes.
Task<bool> TableroPorEstadoMovil::mover(Json tarea, TaskWorkflow estado, std::optional<std::string> columnaId) {
  // A task without a movable id ends here with false, and nothing is moved.
  const std::optional<std::string> id = idMovibleDeTarea(tarea);
  if (!id) co_return false;
  const TableroPorEstado ahora = controller_.tareas().tableroDelChat();
  // Looked up in the board as it is now: if the column was deleted between a move and its undo,
  // the lookup finds nothing and the task goes to the entry column of `estado`.
  const std::optional<ColumnaDeEstado> columna = ahora.columna(columnaId);
  co_return co_await moverTareaPorEstadoConAviso(Toaster::maybeOf(*this), controller_, *id,
                                                 columna ? *columna : ahora.entrada(estado));
}

Task<> TableroPorEstadoMovil::nuevaTarea() {
  // The navigator's page counts only while this widget is mapped; otherwise the task starts from
  // the pending state, with no column named, and so lands in that state's entry column.
  const PaginaNav pagina = get_mapped() ? navegador_.pagina() : PaginaNav{TaskWorkflow::pending, std::nullopt};
  const TableroPorEstado tablero = controller_.tareas().tableroDelChat();
  std::optional<ColumnaDeEstado> columna = tablero.columna(pagina.columnaId);
  const ColumnaDeEstado elegida = columna ? *columna : tablero.entrada(pagina.estado);
  // Taken before waiting, since this widget may be destroyed while the task is being created.
  AliveToken vivo = vida_.token();
  const bool creada = co_await crearTareaEnColumnaPorEstado(*this, controller_, elegida);
  // `vivo` must be tested before `get_mapped`, which already uses this widget. `elegida` is a copy
  // kept in the coroutine, so it stays readable. The page changes only if a task was created in a
  // completed column; for the other states it stays where it was.
  if (creada && vivo && get_mapped() && elegida.estado == TaskWorkflow::completed)
    navegador_.irAEstado(TaskWorkflow::pending);
}

// The board, column and actions come by value so that the coroutine owns them while the menu is
// open, even if the navigator is given a new board meanwhile. The tab comes by reference, so it is
// checked first: unmapped, or outside a `Navegador`, it opens nothing.
Task<> menuDeColumnaDesdeChip(Gtk::Widget& pestana, TableroPorEstado tablero, ColumnaDeEstado columna,
                              AccionesDeColumnas acciones) {
  if (!pestana.get_mapped() || !Navegador::de(pestana)) co_return;
  co_await menuDeColumnaPorEstado(pestana, pestana, std::move(acciones), std::move(tablero), std::move(columna));
}

namespace {

// Empties the box and builds every row again from the current board, both at opening and at each
// notification. Rows therefore do not last: only `caja` may be relied on from one call to the
// next.
void llenarColumnas(Gtk::Box& caja, WorkspaceController& controller) {
  vaciar(caja);
  const TableroPorEstado tablero = controller.tareas().tableroDelChat();
  const AccionesDeColumnas acciones = accionesDeColumnasDelGrupo(controller);
  auto& titulo = *Gtk::make_managed<Gtk::Label>();
  titulo.set_markup("<b>Columnas del tablero</b>");
  titulo.set_halign(Gtk::ALIGN_START);
  titulo.set_margin_bottom(8);
  caja.pack_start(titulo, Gtk::PACK_SHRINK);
  for (TaskWorkflow estado : kTaskWorkflows) {
    const std::string rotulo(nombre(estado));
    auto& cabeza = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    cabeza.set_margin_top(12);
    static const char* kIconos[] = {"alarm-symbolic", "media-playback-start-symbolic", "emblem-ok-symbolic"};
    // The state's numeric value is the index into `kIconos`, so the icons must keep the order of
    // the enumeration, and a fourth state would need a fourth icon or the read would run past the
    // array.
    cabeza.pack_start(iconoDeTablero(kIconos[static_cast<int>(estado)], 18, colorDeEstadoLegible(caja, estado)),
                      Gtk::PACK_SHRINK);
    auto& nombreDeEstado = *Gtk::make_managed<Gtk::Label>(rotulo);
    nombreDeEstado.set_halign(Gtk::ALIGN_START);
    cabeza.pack_start(nombreDeEstado, Gtk::PACK_EXPAND_WIDGET);
    auto& nueva = *Gtk::make_managed<Gtk::Button>();
    nueva.set_name("hoja-nueva-columna-" + std::string(wireCode(estado)));
    nueva.set_relief(Gtk::RELIEF_NONE);
    nueva.set_image(iconoDeTablero("list-add-symbolic", 18));
    nueva.set_tooltip_text("Nueva columna en " + rotulo);
    nueva.get_accessible()->set_name("Nueva columna en " + rotulo);
    // The dialog's context is `caja` and not this button, which is replaced whenever the sheet
    // refills.
    nueva.signal_clicked().connect([&caja, acciones, estado] { spawn(accionNuevaColumna(caja, acciones, estado), "[tablero] "); });
    cabeza.pack_start(nueva, Gtk::PACK_SHRINK);
    caja.pack_start(cabeza, Gtk::PACK_SHRINK);
    const std::vector<ColumnaDeEstado>& columnas = tablero.de(estado);
    for (const ColumnaDeEstado& columna : columnas) {
      auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      fila.set_name("hoja-columna-" + columna.id);
      fila.set_size_request(-1, 44);
      // The entry mark is shown only where there is a choice: a state with a single column shows
      // no arrow even if that column is the entry.
      const bool entrada = columna.entrada && columnas.size() >= 2;
      if (entrada) {
        Gtk::Image& icono = iconoDeTablero("go-next-symbolic", 16);
        icono.get_accessible()->set_name("Entrada");
        fila.pack_start(icono, Gtk::PACK_SHRINK);
      } else {
        // An empty box as wide as the 16 pixel icon keeps the names of unmarked columns aligned
        // with the marked one.
        auto& hueco = *Gtk::make_managed<Gtk::Box>();
        hueco.set_size_request(16, -1);
        fila.pack_start(hueco, Gtk::PACK_SHRINK);
      }
      auto& textos = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
      auto& nombreL = *Gtk::make_managed<Gtk::Label>(columna.nombre);
      nombreL.set_ellipsize(Pango::ELLIPSIZE_END);
      nombreL.set_halign(Gtk::ALIGN_START);
      textos.pack_start(nombreL, Gtk::PACK_SHRINK);
      // `tareasDe` is optional and calling an empty function would throw, so without it the count
      // reads 0. A base column with three tasks reads "3 tareas · base".
      auto& cuenta = *Gtk::make_managed<Gtk::Label>(std::to_string(acciones.tareasDe ? acciones.tareasDe(columna.id) : 0) +
                                                    " tareas" + (columna.base ? " · base" : ""));
      cuenta.get_style_context()->add_class("dim-label");
      cuenta.set_halign(Gtk::ALIGN_START);
      textos.pack_start(cuenta, Gtk::PACK_SHRINK);
      fila.pack_start(textos, Gtk::PACK_EXPAND_WIDGET);
      auto& menu = *Gtk::make_managed<Gtk::Button>();
      menu.set_name("hoja-menu-columna-" + columna.id);
      menu.set_relief(Gtk::RELIEF_NONE);
      menu.set_image(iconoDeTablero("view-more-symbolic", 18));
      menu.set_tooltip_text("Opciones de la columna " + columna.nombre);
      menu.get_accessible()->set_name("Opciones de la columna " + columna.nombre);
      // The board and column are copies because the locals of this fill are gone by the time of
      // the click.
      menu.signal_clicked().connect([&menu, &caja, acciones, tablero, columna] {
        spawn(menuDeColumnaPorEstado(menu, caja, acciones, tablero, columna), "[tablero] ");
      });
      fila.pack_start(menu, Gtk::PACK_SHRINK);
      caja.pack_start(fila, Gtk::PACK_SHRINK);
    }
  }
  caja.show_all();
}

}  // namespace

// Without a `Navegador` around `contexto` there is nowhere to open the sheet, so nothing happens.
Task<> mostrarColumnasDelTablero(Gtk::Widget& contexto, WorkspaceController& controller) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return;
  instalarEstilosDeTablero();
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  caja.set_name("hoja-columnas-del-tablero");
  caja.property_margin() = 16;
  llenarColumnas(caja, controller);
  // The connection lives in the coroutine's frame, so the sheet keeps refilling while `abrir` is
  // awaited below and stops listening when this coroutine ends. Dropping the variable would
  // disconnect at once.
  ScopedConnection escucha = controller.addListener([&caja, &controller] { llenarColumnas(caja, controller); });
  auto& contenido = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  contenido.pack_start(asaDeHoja(), Gtk::PACK_SHRINK);
  contenido.pack_start(conDesplazamiento(caja), Gtk::PACK_EXPAND_WIDGET);
  contenido.show_all();
  co_await navegador->abrir<std::string>(Capa::hoja, hojaInferior(contenido), opcionesDeHoja());
}

Gtk::Widget& menuDelTableroPorEstado(WorkspaceController& controller) {
  auto& boton = *Gtk::make_managed<Gtk::Button>();
  boton.set_name("menu-tablero-movil");
  boton.set_relief(Gtk::RELIEF_NONE);
  boton.set_image(iconoDeTablero("view-more-symbolic", 20));
  boton.set_tooltip_text("Opciones del tablero");
  boton.get_accessible()->set_name("Opciones del tablero");
  boton.signal_clicked().connect([&boton, &controller] {
    std::vector<OpcionDeMenu> opciones(2);
    opciones[0].texto = "Nueva columna";
    opciones[0].icono = "list-add-symbolic";
    opciones[0].valor = "nueva";
    opciones[0].clave = "menu-tablero-nueva-columna";
    opciones[1].texto = "Columnas del tablero";
    opciones[1].icono = "view-column-symbolic";
    opciones[1].valor = "columnas";
    opciones[1].clave = "menu-tablero-columnas";
    // The lambda captures nothing and takes all it needs as parameters. A coroutine keeps its
    // parameters in its frame, but captures stay in the lambda object, a temporary that is gone
    // once this statement ends, while the menu is still open.
    spawn(
        [](Gtk::Widget& boton, WorkspaceController& controller, std::vector<OpcionDeMenu> opciones) -> Task<> {
          AliveToken vivo = vidaDelWidget(boton);
          const std::optional<std::string> elegido = co_await elegirEnMenu(boton, std::move(opciones), std::nullopt, 260);
          // No value means the menu was closed without a choice. The token covers the button being
          // destroyed meanwhile, as both branches below use it.
          if (!elegido || !vivo) co_return;
          if (*elegido == "nueva") co_await accionNuevaColumna(boton, accionesDeColumnasDelGrupo(controller));
          else co_await mostrarColumnasDelTablero(boton, controller);
        }(boton, controller, std::move(opciones)),
        "[tablero] ");
  });
  return boton;
}

// Both conditions are needed, since the menu's two options are about arranging columns by state.
bool hayMenuDelTableroPorEstado(const WorkspaceController& controller) {
  return controller.usaColumnasPorEstado && controller.tareas().puedoArmarColumnas();
}

}  // namespace zavilo
