/*
 * Shows the personal board on the desktop as a row of columns that accept dragged tasks: the three
 * states first, then the user's own columns. A controller change leads to reconstruir, which
 * reuses columns by key and refills only those whose signature changed; during a drag it is put
 * off until the drag ends. Drops are checked by acepta and carried out by soltar through the
 * controller. Each column draws its own highlight frame, faded in and out while a card is held
 * over it.
 */
#include "features/resumen/presentation/widgets/mi_tablero_de_escritorio.h"

#include <algorithm>

#include "core/media/superficie_de_imagen.h"
#include "core/navegacion/navegador.h"
#include "core/widgets/animaciones.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/pintura.h"
#include "core/widgets/toaster.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/resumen/domain/reglas_de_mi_tablero.h"
#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/resumen/presentation/widgets/columnas_propias.h"
#include "features/resumen/presentation/widgets/tareas_del_resumen.h"
#include "features/tableros/domain/estado_de_tablero.h"

namespace zavilo {
namespace {

// Time of a full fade in milliseconds; a fade reversed halfway needs about half of it.
constexpr double kResalteMs = 120;
// The order here is the order of the columns from left to right.
constexpr TaskWorkflow kEstados[] = {TaskWorkflow::pending, TaskWorkflow::active, TaskWorkflow::completed};

// Column keys begin with "estado-" or "propia-". Both prefixes are seven characters long, and the
// substr(7) calls below depend on that.
std::string claveDeEstado(TaskWorkflow estado) { return "estado-" + std::string(wireCode(estado)); }

// What a column's cards show: the tasks as they came, and whether each can
// move now.
std::string firmaDe(const MobileWorkspaceController& controller, const std::vector<MobileTask>& tareas) {
  // Two equal signatures mean the section can stay. With 4 people and one busy, immovable task it
  // is "4|", the task's raw data, its state code and "o"; when the task becomes free and movable
  // the "o" gives way to "m" and the column is refilled.
  std::string firma = std::to_string(controller.people().size());
  for (const MobileTask& tarea : tareas)
    firma += "|" + tarea.raw.dump() + wireCode(tarea.workflowState).data() +
             (controller.isTaskBusy(tarea.id) ? "o" : "") + (controller.canMove(tarea) ? "m" : "");
  return firma;
}

}  // namespace

// ---------------------------------------------------------------------------
// The drop column

bool ColumnaResaltable::Marco::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (valor <= 0) return false;
  // The 2 pixel line is centred on its path, so an inset of 1 keeps it whole inside the widget: at
  // a width of 300 the path is 298 wide and the left stroke covers 0 to 2.
  trazarRectanguloRedondeado(cr, 1, 1, get_allocated_width() - 2, get_allocated_height() - 2, 16);
  usarColor(cr->cobj(), color, valor);
  cr->set_line_width(2);
  cr->stroke();
  return false;
}

ColumnaResaltable::ColumnaResaltable(Argb color, std::unique_ptr<Cuadros> cuadros) : cuadros_(std::move(cuadros)) {
  if (!cuadros_) cuadros_ = std::make_unique<CuadrosDeWidget>(*this);
  marco_.color = color;
  marco_.set_name("columna-resalte");
  scroll_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll_.set_vexpand(true);
  scroll_.add(hueco_);
  add(scroll_);
  add_overlay(marco_);
  // The frame covers the entire column; without this it would take the pointer events meant for
  // the cards beneath.
  set_overlay_pass_through(marco_, true);
  show_all();
}

// The frame callback captures this, so it must be stopped before the members go.
ColumnaResaltable::~ColumnaResaltable() { cuadro_.cancel(); }

void ColumnaResaltable::poner(Gtk::Widget& contenido) {
  vaciar(hueco_);
  hueco_.pack_start(contenido, Gtk::PACK_SHRINK);
  hueco_.show_all();
}

void ColumnaResaltable::ponerColor(Argb color) {
  if (marco_.color == color) return;
  marco_.color = color;
  marco_.queue_draw();
}

// Sets the target and lets a single frame callback move towards it. A call during a running fade
// just turns its direction from the current value, without a jump. With animations off or no
// frames being drawn, the value is set at once.
void ColumnaResaltable::resaltar(bool encima) {
  objetivo_ = encima ? 1 : 0;
  if (marco_.valor == objetivo_) return;
  if (!hayAnimaciones(*this) || !cuadros_->dibujando()) {
    cuadro_.cancel();
    marco_.valor = objetivo_;
    marco_.queue_draw();
    return;
  }
  if (cuadro_.isActive()) return;
  ultimo_.reset();
  cuadro_ = cuadros_->cadaCuadro([this](std::int64_t ms) {
    // The first frame has no earlier time and moves nothing. After that a frame 12 ms later adds
    // 12 / 120 = 0.1, and min or max stops the value exactly on the target, so the equality test
    // below can end the fade.
    const double paso = ultimo_ ? static_cast<double>(ms - *ultimo_) / kResalteMs : 0;
    ultimo_ = ms;
    marco_.valor = objetivo_ > marco_.valor ? std::min(objetivo_, marco_.valor + paso)
                                            : std::max(objetivo_, marco_.valor - paso);
    marco_.queue_draw();
    if (marco_.valor == objetivo_) cuadro_.cancel();
  });
}

// ---------------------------------------------------------------------------
// The board

DesktopTaskBoard::DesktopTaskBoard(const ContextoDeMiTablero& contexto, int inset, bool panoramico,
                                   std::unique_ptr<Cuadros> cuadros)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      contexto_(contexto),
      inset_(inset),
      panoramico_(panoramico),
      tablero_(std::move(cuadros)),
      arrastre_(capa_, &tablero_) {
  set_name("mi-tablero-escritorio");
  capa_.add(tablero_);
  pack_start(capa_, Gtk::PACK_EXPAND_WIDGET);
  fila_.set_name("mi-tablero-columnas");
  // Inset on the sides and the bottom; the header above is the top's.
  tablero_.ponerContenido(fila_, inset_);
  fila_.set_margin_top(0);
  arrastre_.alAcabar([this] {
    // The flag is cleared before rebuilding, and several changes during one drag lead to a single
    // rebuild.
    if (std::exchange(pendiente_, false)) reconstruir();
  });
  tablero_.signal_size_allocate().connect([this](Gtk::Allocation& a) {
    // Setting column widths asks GTK for another layout; ignoring an unchanged width keeps that
    // from going round in circles.
    if (a.get_width() == anchoVisto_) return;
    anchoVisto_ = a.get_width();
    ponerAnchos();
  });
  escucha_ = contexto_.controller.addListener([this] { reconstruir(); });
  reconstruir();
  show_all();
}

DesktopTaskBoard::~DesktopTaskBoard() = default;

// Creates the column and registers it as a drop target under its key. The handlers copy the key,
// so they stay valid after a rebuild moves the column entries around.
ColumnaResaltable& DesktopTaskBoard::columnaNueva(const std::string& clave) {
  auto& columna = *Gtk::make_managed<ColumnaResaltable>(coloresDelTema(*this).blue);
  columna.set_name(clave.starts_with("estado-") ? "task-column-" + clave.substr(7) : "columna-resaltable-" + clave);
  columna.set_valign(Gtk::ALIGN_FILL);
  arrastre_.destino(columna, {.acepta = [this, clave](const PiezaArrastrada& pieza) { return acepta(clave, pieza); },
                              .alSostener = [&columna](bool encima) { columna.resaltar(encima); },
                              .alSoltar = [this, clave](const PiezaArrastrada& pieza) { soltar(clave, pieza); }});
  fila_.pack_start(columna, Gtk::PACK_SHRINK);
  return columna;
}

// Looks the task up again by id, so the answer follows the controller's present data and not the
// card as it was when picked up. A task that no longer exists, a foreign kind of piece or an
// unknown state code is refused.
bool DesktopTaskBoard::acepta(const std::string& clave, const PiezaArrastrada& pieza) const {
  if (pieza.tipo != kTareaDelResumen) return false;
  const MobileWorkspaceController& controller = contexto_.controller;
  const auto tarea = controller.currentTask(pieza.id);
  if (!tarea) return false;
  const auto suColumna = controller.columnaDe(*tarea);
  const std::optional<std::string> suId = suColumna ? std::optional(suColumna->id) : std::nullopt;
  if (clave.starts_with("propia-")) return columnaPropiaAcepta(clave.substr(7), suId);
  const auto estado = taskWorkflowFromWire(clave.substr(7));
  return estado && columnaDeEstadoAcepta(*estado, tarea->workflowState, suId);
}

void DesktopTaskBoard::soltar(const std::string& clave, const PiezaArrastrada& pieza) {
  MobileWorkspaceController& controller = contexto_.controller;
  const auto tarea = controller.currentTask(pieza.id);
  // Asked again at the drop, because the task may have changed since the hover.
  if (!tarea || !acepta(clave, pieza)) return;
  const std::optional<Toaster> toaster = Toaster::maybeOf(*this);
  if (clave.starts_with("propia-")) {
    spawn(ubicarConAviso(toaster, controller, *tarea, clave.substr(7)), "[resumen] ");
  } else if (const auto estado = taskWorkflowFromWire(clave.substr(7))) {
    spawn(moverAEstadoConAviso(toaster, controller, *tarea, *estado), "[resumen] ");
  }
}

// Takes over the existing columns by key, fills the changed ones, drops the rest and restores the
// order. Reused widgets stay in place as drop targets.
void DesktopTaskBoard::reconstruir() {
  // A rebuild would take the dragged card away from under the pointer.
  if (arrastre_.activo()) {
    pendiente_ = true;
    return;
  }
  MobileWorkspaceController& controller = contexto_.controller;
  std::vector<Columna> antes = std::move(columnas_);
  columnas_.clear();
  // Moves a column out of the old list or creates a new one. A new one has an empty signature,
  // which firmaDe cannot return, so it is sure to be filled.
  auto tomar = [&](const std::string& clave) -> Columna {
    auto hecha = std::find_if(antes.begin(), antes.end(), [&](const Columna& c) { return c.clave == clave; });
    if (hecha == antes.end()) return {clave, &columnaNueva(clave), {}};
    Columna vieja = *hecha;
    antes.erase(hecha);
    return vieja;
  };
  const ZaviloColors colores = coloresDelTema(*this);
  for (TaskWorkflow estado : kEstados) {
    Columna columna = tomar(claveDeEstado(estado));
    // Colour and accessible name are set outside the signature test, so they are refreshed even
    // when the cards stay.
    columna.widget->ponerColor(workflowColor(colores, estado));
    columna.widget->get_accessible()->set_name("Columna " + std::string(nombre(estado)));
    const std::vector<MobileTask> tareas = controller.tareasDeEstado(estado);
    const std::string firma = firmaDe(controller, tareas);
    if (firma != columna.firma) {
      columna.firma = firma;
      OpcionesDeSeccion deSeccion;
      deSeccion.onOpen = contexto_.abrirTarea;
      deSeccion.controller = &controller;
      deSeccion.gesture = TaskGesture::drag;
      deSeccion.arrastre = &arrastre_;
      // The callback is copied into the section; the state of the column it was added from goes
      // along with no destination.
      deSeccion.onAdd = [nueva = contexto_.entradas.onNewTask, estado] {
        if (nueva) nueva(estado, std::nullopt);
      };
      columna.widget->poner(*Gtk::make_managed<TaskSection>(estado, tareas, std::move(deSeccion)));
    }
    columnas_.push_back(std::move(columna));
  }
  // No column list yet is treated like an empty one, so just the state columns remain.
  for (const ColumnaPropia& propia : controller.columnas().value_or(std::vector<ColumnaPropia>{})) {
    Columna columna = tomar("propia-" + propia.id);
    columna.widget->ponerColor(colorDeColumna(*this, propia));
    columna.widget->get_accessible()->set_name("Columna " + propia.nombre);
    // Name and colour are part of the signature because the section is built from the column
    // itself: a rename alone has to refill it.
    const std::string firma = propia.nombre + "|" + propia.color + "|" +
                              firmaDe(controller, controller.tareasDeColumna(propia.id));
    if (firma != columna.firma) {
      columna.firma = firma;
      columna.widget->poner(*Gtk::make_managed<SeccionColumnaPropia>(controller, propia, contexto_.abrirTarea,
                                                                     TaskGesture::drag, &arrastre_));
    }
    columnas_.push_back(std::move(columna));
  }
  // What tomar left behind has no column any more, such as an own column that was deleted.
  for (const Columna& ida : antes) {
    fila_.remove(*ida.widget);
    destruirLuego(*ida.widget);
  }
  // New columns were packed at the end of the row, so each is moved to its place in columnas_.
  for (std::size_t i = 0; i < columnas_.size(); ++i) fila_.reorder_child(*columnas_[i].widget, static_cast<int>(i));
  ponerAnchos();
  fila_.show_all();
}

void DesktopTaskBoard::ponerAnchos() {
  const double ancho = anchoDeColumnaDeMiTablero(tablero_.get_allocated_width(), inset_,
                                                 static_cast<int>(columnas_.size()), panoramico_);
  // The cast cuts the fraction off, so rounding cannot make the columns together wider than
  // calculated.
  for (const Columna& columna : columnas_) columna.widget->set_size_request(static_cast<int>(ancho), -1);
}

}  // namespace zavilo
