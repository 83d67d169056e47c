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

constexpr const char* kTarjeta = "tarjeta";
constexpr const char* kColumna = "columna";

// Row keys: a task's is its id behind a prefix no other row has.
constexpr std::string_view kPrefijoDeTarea = "t:";
constexpr const char* kPista = "fin:pista";
constexpr const char* kCola = "fin:cola";
constexpr const char* kNueva = "fin:nueva";

constexpr const char* kSinTareas = "Sin tareas. Arrastrá una acá o creá una nueva.";

// A card with the slot above it where another card lands. Rows have no
// window of their own: the list realizes and maps only what it must.
class FilaDeTarjeta : public Gtk::Box {
 public:
  FilaDeTarjeta() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {}
  Gtk::Box ranura;
  TaskCard* tarjeta = nullptr;
};

// Marks a whole column or its card area while it holds a piece. Painted
// rather than styled: a class on them would restyle every card inside.
void pintarSostenido(Gtk::Widget& zona, const Cairo::RefPtr<Cairo::Context>& cr, bool borde) {
  const Argb acento = colorDelTema(zona, "primary", ZaviloColors::light().primary);
  const double ancho = zona.get_allocated_width(), alto = zona.get_allocated_height();
  if (borde) {
    trazarRectanguloRedondeado(cr, 1, 1, ancho - 2, alto - 2, 16);
    usarColor(cr->cobj(), acento);
    cr->set_line_width(2);
    cr->stroke();
  } else {
    trazarRectanguloRedondeado(cr, 0, 0, ancho, alto, 14);
    usarColor(cr->cobj(), acento, 0.08);
    cr->fill();
  }
}

// Sizes set here rather than by the style sheet: the list measures a row
// right after it starts or stops holding a card, before styles are applied.
void marcar(Gtk::Widget& fila, bool sostiene) {
  auto* tarjeta = dynamic_cast<FilaDeTarjeta*>(&fila);
  Gtk::Widget& marca = tarjeta ? static_cast<Gtk::Widget&>(tarjeta->ranura) : fila;
  if (sostiene) marca.get_style_context()->add_class("tablero-sostiene");
  else marca.get_style_context()->remove_class("tablero-sostiene");
  if (tarjeta) {
    marca.set_size_request(-1, sostiene ? 34 : 4);
    marca.set_margin_top(sostiene ? 2 : 0);
    marca.set_margin_bottom(sostiene ? 2 : 0);
  } else {
    marca.set_size_request(-1, sostiene ? 48 : 24);
    marca.set_margin_top(sostiene ? 4 : 0);
  }
}

}  // namespace

ColumnaClasica::ColumnaClasica(WorkspaceController& controller, ArrastreEnVentana& arrastre, BoardColumn columna,
                               const Acciones& acciones)
    : controller_(controller),
      arrastre_(arrastre),
      columna_(std::move(columna)),
      clave_(columna_.key()),
      acciones_(acciones),
      lista_([this](const std::string& clave) -> Gtk::Widget& { return fila(clave); }) {
  set_name("board-column-" + clave_);
  set_margin_end(12);
  get_style_context()->add_class("tablero-columna");
  add(cuerpo_);

  zona_.set_name("board-column-area-" + clave_);
  zona_.signal_draw().connect(
      [this](const Cairo::RefPtr<Cairo::Context>& cr) {
        if (zonaSostenida_) pintarSostenido(zona_, cr, false);
        return false;
      },
      false);
  signal_draw().connect(
      [this](const Cairo::RefPtr<Cairo::Context>& cr) {
        if (columnaSostenida_) pintarSostenido(*this, cr, true);
        return false;
      },
      true);
  lista_.set_name("lista-de-columna-" + clave_);
  lista_.set_margin_top(6);
  lista_.set_margin_bottom(6);
  zona_.add(lista_);
  cuerpo_.pack_end(zona_, Gtk::PACK_EXPAND_WIDGET);

  const auto esTarjeta = [](const PiezaArrastrada& pieza) { return pieza.tipo == kTarjeta; };
  // The area takes what no place of it took: a card lands at the end.
  arrastre_.destino(
      zona_, {.acepta = esTarjeta,
              .alSostener = [this](bool sostiene) { sostenerZona(sostiene); },
              .alSoltar = [this](const PiezaArrastrada& pieza) { acciones_.recibirTarjeta(columna_, pieza.id, 1 << 30); },
              .lugares = {.en = [this](const PiezaArrastrada& pieza, double, double y) { return lugarEn(pieza, y); },
                          .alSostener = [this](std::optional<int> lugar) { sostenerLugar(lugar); },
                          .alSoltar = [this](const PiezaArrastrada& pieza, int lugar) { soltarEnLugar(pieza, lugar); }}});

  // The column itself moves sideways onto another column's place.
  arrastre_.fuente(*this, {kColumna, clave_, -1}, {.opacidadEnSuLugar = 0.3, .opacidadDeCopia = 0.85, .soloHorizontal = true});
  arrastre_.destino(*this, {.acepta = [this](const PiezaArrastrada& pieza) { return pieza.tipo == kColumna && pieza.id != clave_; },
                            .alSostener =
                                [this](bool sostiene) {
                                  columnaSostenida_ = sostiene;
                                  queue_draw();
                                },
                            .alSoltar = [this](const PiezaArrastrada& pieza) { acciones_.recibirColumna(pieza.id, clave_); }});
  show_all();
}

void ColumnaClasica::poner(const MilestoneState& estado, const std::vector<Json>& tareas, bool todoDeNuevo) {
  nombre_ = estado.name;
  get_accessible()->set_name("Columna " + estado.name);
  ponerCabecera(estado, static_cast<int>(tareas.size()));

  std::unordered_map<std::string, Json> nuevas;
  std::vector<std::string> claves;
  ids_.clear();
  for (std::size_t i = 0; i < tareas.size(); ++i) {
    const Json* crudo = json::find(tareas[i], "id");
    const auto id = crudo ? json::asString(*crudo) : std::nullopt;
    // A task without an id has a row of its own, but no slot and no drag.
    std::string clave = id && !id->empty() ? std::string(kPrefijoDeTarea) + *id : "sin-id:" + std::to_string(i);
    if (id && !id->empty()) ids_.push_back(clave);
    claves.push_back(clave);
    nuevas.emplace(std::move(clave), tareas[i]);
  }
  // Only the cards whose task changed are built again; a focused one takes
  // the focus back once built.
  std::optional<std::string> enfocada;
  for (const auto& [clave, tarea] : nuevas) {
    auto vieja = tareas_.find(clave);
    if (vieja != tareas_.end() && !todoDeNuevo && vieja->second == tarea) continue;
    if (Gtk::Widget* hecha = lista_.filaDe(clave)) {
      if (auto* ventana = dynamic_cast<Gtk::Window*>(hecha->get_toplevel()); ventana && ventana->get_focus() &&
                                                                             ventana->get_focus()->is_ancestor(*hecha))
        enfocada = clave;
    }
    lista_.renovar(clave);
  }
  tareas_ = std::move(nuevas);
  if (tareas.empty()) claves.push_back(kPista);
  claves.push_back(kCola);
  claves.push_back(kNueva);
  lista_.ponerClaves(std::move(claves));
  if (auto* hecha = dynamic_cast<FilaDeTarjeta*>(enfocada ? lista_.filaDe(*enfocada) : nullptr))
    hecha->tarjeta->grab_focus();
}

void ColumnaClasica::ponerCabecera(const MilestoneState& estado, int cuenta) {
  const std::optional<std::string>& labelId = columna_.labelId();
  const std::string firma = estado.name + "|" + std::to_string(estado.color) + "|" + estado.icon.value_or("") + "|" +
                            std::to_string(cuenta);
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

Gtk::Widget& ColumnaClasica::fila(const std::string& clave) {
  Gtk::Widget* hecha = nullptr;
  if (clave == kPista) {
    Gtk::Label& pista = etiqueta(zonaSostenida_ ? "Soltar acá" : kSinTareas, {"zavilo-apagado"});
    if (zonaSostenida_) pista.get_style_context()->add_class("zavilo-acento");
    pista.set_name("board-column-vacia-" + clave_);
    pista.set_justify(Gtk::JUSTIFY_CENTER);
    pista.set_xalign(0.5);
    pista.set_margin_top(20);
    pista.set_margin_bottom(20);
    hecha = &pista;
  } else if (clave == kCola) {
    auto& cola = *Gtk::make_managed<Gtk::Box>();
    cola.set_name("board-column-cola-" + clave_);
    cola.get_style_context()->add_class("tablero-cola");
    marcar(cola, filaSostenida_ == clave);
    hecha = &cola;
  } else if (clave == kNueva) {
    hecha = &botonNuevaTareaDeColumna("board-add-card-" + clave_, nombre_, 44,
                                      [this] { acciones_.nuevaTarea(columna_, nombre_); });
  } else {
    hecha = &filaDeTarea(tareas_.at(clave));
    if (filaSostenida_ == clave) marcar(*hecha, true);
  }
  hecha->set_margin_start(8);
  hecha->set_margin_end(8);
  hecha->show_all();
  return *hecha;
}

Gtk::Widget& ColumnaClasica::filaDeTarea(const Json& tarea) {
  const Json* crudo = json::find(tarea, "id");
  const auto id = crudo ? json::asString(*crudo) : std::nullopt;
  const bool enEtiqueta = columna_.labelId().has_value();
  OpcionesDeTarjeta opciones;
  opciones.id = id;
  opciones.lugar = clave_;
  if (id) {
    opciones.onTap = [this, id = *id] { spawn(showGroupTaskDetail(*this, controller_, id), "[tablero] "); };
    opciones.onLongPress = [this, id = *id] {
      spawn(showMilestoneStateSelector(*this, controller_, id, "Mover a…"), "[tablero] ");
    };
  }
  auto& card = *Gtk::make_managed<TaskCard>(milestoneCardData(controller_.activeChat(), tarea), opciones);
  card.set_name("board-card-" + id.value_or(""));
  Gtk::Widget* mostrada = &card;
  // A card in a label column shows the state it has.
  if (enEtiqueta) {
    auto& conChips = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    conChips.get_style_context()->add_class("tablero-con-chips");
    conChips.pack_start(card, Gtk::PACK_SHRINK);
    Gtk::Widget& chips = milestoneStateChips(*this, tarea, {.compact = true});
    chips.set_margin_start(12);
    chips.set_margin_end(12);
    chips.set_margin_bottom(12);
    conChips.pack_start(chips, Gtk::PACK_SHRINK);
    mostrada = &conChips;
  }
  auto& fila = *Gtk::make_managed<FilaDeTarjeta>();
  fila.set_name("board-slot-" + id.value_or(""));
  fila.tarjeta = &card;
  fila.ranura.get_style_context()->add_class("tablero-ranura");
  marcar(fila, false);
  fila.pack_start(fila.ranura, Gtk::PACK_SHRINK);
  fila.pack_start(*mostrada, Gtk::PACK_SHRINK);
  if (id && !id->empty()) {
    const auto indice = std::find(ids_.begin(), ids_.end(), std::string(kPrefijoDeTarea) + *id) - ids_.begin();
    arrastre_.fuente(card, {kTarjeta, *id, static_cast<int>(indice)});
  }
  return fila;
}

std::optional<int> ColumnaClasica::lugarEn(const PiezaArrastrada& pieza, double y) {
  if (pieza.tipo != kTarjeta) return std::nullopt;
  int lx = 0, ly = 0;
  if (!zona_.translate_coordinates(lista_, 0, static_cast<int>(y), lx, ly)) return std::nullopt;
  const auto clave = lista_.claveEn(ly);
  if (!clave) return std::nullopt;
  if (*clave == kCola) return static_cast<int>(ids_.size());
  const auto it = std::find(ids_.begin(), ids_.end(), *clave);
  // A card over its own place is the area's: it lands at the end.
  if (it == ids_.end() || clave->substr(kPrefijoDeTarea.size()) == pieza.id) return std::nullopt;
  return static_cast<int>(it - ids_.begin());
}

void ColumnaClasica::sostenerLugar(std::optional<int> lugar) {
  std::optional<std::string> nueva;
  if (lugar) nueva = *lugar < static_cast<int>(ids_.size()) ? ids_[*lugar] : std::string(kCola);
  if (nueva == filaSostenida_) return;
  if (filaSostenida_) marcarFila(*std::exchange(filaSostenida_, std::nullopt), false);
  filaSostenida_ = nueva;
  if (filaSostenida_) marcarFila(*filaSostenida_, true);
}

void ColumnaClasica::marcarFila(const std::string& clave, bool sostiene) {
  Gtk::Widget* hecha = lista_.filaDe(clave);
  if (!hecha) return;
  marcar(*hecha, sostiene);
  lista_.medirDeNuevo(clave);
}

void ColumnaClasica::soltarEnLugar(const PiezaArrastrada& pieza, int lugar) {
  if (lugar >= static_cast<int>(ids_.size())) return acciones_.recibirTarjeta(columna_, pieza.id, 1 << 30);
  // Right before the card of that slot, among the column's other tasks.
  int antes = 0;
  for (int i = 0; i < lugar; ++i)
    if (ids_[i].substr(kPrefijoDeTarea.size()) != pieza.id) ++antes;
  acciones_.recibirTarjeta(columna_, pieza.id, antes);
}

void ColumnaClasica::sostenerZona(bool sostiene) {
  zonaSostenida_ = sostiene;
  zona_.queue_draw();
  if (auto* pista = dynamic_cast<Gtk::Label*>(lista_.filaDe(kPista))) {
    pista->set_text(sostiene ? "Soltar acá" : kSinTareas);
    if (sostiene) pista->get_style_context()->add_class("zavilo-acento");
    else pista->get_style_context()->remove_class("zavilo-acento");
  }
}

}  // namespace zavilo
