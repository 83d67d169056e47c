/*
 * Keeps one board column in step with its latest data and ties its drags, drops and buttons to the
 * board's actions. `poner` records the state, the ids and the tasks; until `construir` has made
 * the card area it stops there, and afterwards it also refreshes the header and hands the area the
 * ids whose rows need renewing. The area calls back into `tarjeta` when it needs a card, and that
 * reads `tareas_`, so the map must be replaced before the ids reach the area.
 */
#include "features/tableros/presentation/widgets/columna_clasica.h"

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include "core/navegacion/navegador.h"
#include "core/media/superficie_de_imagen.h"
#include "core/runtime/task.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/pintura.h"
#include "core/widgets/boton_de_icono.h"
#include "features/tableros/domain/tarjeta_de_tarea.h"
#include "features/tableros/presentation/widgets/abrir_tarea.h"
#include "features/tableros/presentation/widgets/estilos_de_tablero.h"
#include "features/tableros/presentation/widgets/selector_de_estado.h"
#include "features/tableros/presentation/widgets/task_card.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"

namespace zavilo {
namespace {

// The drag kind of a column, distinct from a card's `CuerpoDeColumna::kTarjeta`: the column's own
// drop target refuses cards, and the card area takes them.
constexpr const char* kColumna = "columna";

constexpr const char* kSinTareas = "Sin tareas. Arrastrá una acá o creá una nueva.";

// Marks the whole column while another column is over it.
void pintarSostenida(Gtk::Widget& columna, const Cairo::RefPtr<Cairo::Context>& cr) {
  const double ancho = columna.get_allocated_width(), alto = columna.get_allocated_height();
  // A 2 px line is centred on its path, so an inset of 1 puts its outer edge right on the column's
  // border instead of having half of it clipped.
  trazarRectanguloRedondeado(cr, 1, 1, ancho - 2, alto - 2, 16);
  usarColor(cr->cobj(), colorDelTema(columna, "primary", ZaviloColors::light().primary));
  cr->set_line_width(2);
  cr->stroke();
}

}  // namespace

ColumnaClasica::ColumnaClasica(WorkspaceController& controller, ArrastreEnVentana& arrastre, BoardColumn columna,
                               const Acciones& acciones)
    : controller_(controller),
      arrastre_(arrastre),
      columna_(std::move(columna)),
      clave_(columna_.key()),
      acciones_(acciones) {
  set_name("board-column-" + clave_);
  set_margin_end(12);
  get_style_context()->add_class("tablero-columna");
  add(cuerpo_);
  // The `true` below runs this after the default drawing, so the outline lies over the header and
  // the cards.
  signal_draw().connect(
      [this](const Cairo::RefPtr<Cairo::Context>& cr) {
        if (columnaSostenida_) pintarSostenida(*this, cr);
        return false;
      },
      true);
  // The column itself moves sideways onto another column's place.
  arrastre_.fuente(*this, {kColumna, clave_, -1}, {.opacidadEnSuLugar = 0.3, .opacidadDeCopia = 0.85, .soloHorizontal = true});
  // A column refuses its own key, so letting it go over its own place reorders nothing.
  arrastre_.destino(*this, {.acepta = [this](const PiezaArrastrada& pieza) { return pieza.tipo == kColumna && pieza.id != clave_; },
                            .alSostener =
                                [this](bool sostiene) {
                                  columnaSostenida_ = sostiene;
                                  queue_draw();
                                },
                            .alSoltar = [this](const PiezaArrastrada& pieza) { acciones_.recibirColumna(pieza.id, clave_); }});
  show_all();
}

void ColumnaClasica::construir() {
  // Does nothing a second time, nor before the first `poner`, when there is no state to make a
  // header from.
  if (zona_ || !estado_) return;
  zona_ = Gtk::make_managed<CuerpoDeColumna>(
      arrastre_, CuerpoDeColumna::Opciones{
                     .area = "board-column-area-" + clave_,
                     .lista = "lista-de-columna-" + clave_,
                     .vacia = "board-column-vacia-" + clave_,
                     .cola = "board-column-cola-" + clave_,
                     .prefijoDeFila = "board-slot-",
                     .textoVacio = kSinTareas,
                     .tarjeta = [this](const std::string& id) -> Gtk::EventBox& { return tarjeta(id); },
                     .final = [this]() -> Gtk::Widget& {
                       // The click reads `nombre_` when it happens, so it passes on the name from
                       // the latest `poner`.
                       return botonNuevaTareaDeColumna("board-add-card-" + clave_, nombre_, 44,
                                                       [this] { acciones_.nuevaTarea(columna_, nombre_); });
                     },
                     .recibir = [this](const std::string& id, int indice) {
                       acciones_.recibirTarjeta(columna_, id, indice);
                     }});
  // Packed from the end while the header is packed from the start: the header stays on top
  // although it is added later and replaced now and then.
  cuerpo_.pack_end(*zona_, Gtk::PACK_EXPAND_WIDGET);
  ponerCabecera(*estado_, static_cast<int>(ids_.size()));
  zona_->poner(ids_, std::nullopt);
  zona_->show();
}

void ColumnaClasica::poner(const MilestoneState& estado, const std::vector<Json>& tareas, bool todoDeNuevo) {
  nombre_ = estado.name;
  estado_ = estado;
  get_accessible()->set_name("Columna " + estado.name);

  std::unordered_map<std::string, Json> nuevas;
  std::vector<std::string> ids;
  for (std::size_t i = 0; i < tareas.size(); ++i) {
    const Json* crudo = json::find(tareas[i], "id");
    const auto id = crudo ? json::asString(*crudo) : std::nullopt;
    // A task with a missing or empty id gets one made from its position: the third task becomes
    // "sin-id:2". If another such task later takes that position, the comparison below sees
    // different content and renews the card.
    ids.push_back(id && !id->empty() ? *id : std::string(CuerpoDeColumna::kSinId) + std::to_string(i));
    nuevas.emplace(ids.back(), tareas[i]);
  }
  // Only the cards whose task changed are built again.
  std::unordered_set<std::string> cambiadas;
  for (const auto& [id, tarea] : nuevas) {
    auto vieja = tareas_.find(id);
    // A task new to the column counts as changed. One that left needs no mark, since its id is
    // missing from the new list.
    if (todoDeNuevo || vieja == tareas_.end() || vieja->second != tarea) cambiadas.insert(id);
  }
  // Replaced before the area hears of the new ids: `tarjeta` looks tasks up here with `at`, which
  // throws for an id the map lacks.
  tareas_ = std::move(nuevas);
  ids_ = std::move(ids);
  // Without an area the new version is just kept; `construir` later shows it whole.
  if (!zona_) return;
  ponerCabecera(estado, static_cast<int>(ids_.size()));
  zona_->poner(ids_, cambiadas);
}

void ColumnaClasica::ponerCabecera(const MilestoneState& estado, int cuenta) {
  const std::optional<std::string>& labelId = columna_.labelId();
  const std::string firma = estado.name + "|" + std::to_string(estado.color) + "|" + estado.icon.value_or("") + "|" +
                            std::to_string(cuenta);
  // The header is built again when its name, colour, icon or count differs, as when the count goes
  // from 3 to 4; an edit to a task's text leaves it in place.
  if (cabecera_ && firma == firmaDeCabecera_) return;
  firmaDeCabecera_ = firma;
  OpcionesDeEncabezado encabezado{.name = estado.name,
                                  .color = estado.color,
                                  .count = cuenta,
                                  .icon = estado.icon,
                                  .surfaceKey = "board-column-header-fondo-" + clave_,
                                  .topRadius = 15};
  encabezado.leading = [](Argb tinta) -> Gtk::Widget* {
    Gtk::Image& asa = iconoDeTablero("list-drag-handle-symbolic", 16, tinta);
    asa.set_opacity(0.7);
    return &asa;
  };
  if (labelId) {
    // The label id and the name are copied into the callbacks, because the button's click comes
    // long after this call has returned.
    encabezado.trailing = [this, labelId = *labelId, nombre = estado.name](Argb) -> Gtk::Widget* {
      Gtk::Button& menu = botonDeIcono("board-column-menu-" + labelId, "view-more-symbolic", "Opciones de la columna", 16);
      menu.get_style_context()->add_class("zavilo-plano");
      menu.signal_clicked().connect([this, &menu, labelId, nombre] { acciones_.menu(menu, labelId, nombre); });
      return &menu;
    };
  }
  if (cabecera_) {
    cuerpo_.remove(*cabecera_);
    destruirLuego(*cabecera_);
  }
  cabecera_ = Gtk::make_managed<TaskColumnHeader>(encabezado);
  cabecera_->set_name("board-column-header-" + clave_);
  cuerpo_.pack_start(*cabecera_, Gtk::PACK_SHRINK);
  cabecera_->show();
}

Gtk::EventBox& ColumnaClasica::tarjeta(const std::string& id) {
  const Json& tarea = tareas_.at(id);
  OpcionesDeTarjeta opciones;
  // Without a real id there is no task to open or move, so the card gets neither a tap nor a long
  // press.
  if (!id.starts_with(CuerpoDeColumna::kSinId)) {
    opciones.id = id;
    opciones.onTap = [this, id] { spawn(showGroupTaskDetail(*this, controller_, id), "[tablero] "); };
    opciones.onLongPress = [this, id] {
      spawn(showMilestoneStateSelector(*this, controller_, id, "Mover a…"), "[tablero] ");
    };
  }
  opciones.lugar = clave_;
  // A card in a label column shows the state it has.
  if (columna_.labelId()) opciones.estado = MilestoneState::of(coloresDeLaPantalla(*this), tarea);
  auto& card = *Gtk::make_managed<TaskCard>(milestoneCardData(controller_.activeChat(), tarea), opciones);
  card.set_name("board-card-" + (opciones.id ? id : std::string()));
  return card;
}

}  // namespace zavilo
