/*
 * Builds a board whose columns are grouped by task state and lets a whole column be dragged
 * sideways within its state. New parameters rebuild the widget tree, but card areas that still fit
 * their column are carried over with their scroll. During a drag, rebuilds are put off and done
 * once when it ends. A dropped column keeps its new place through a pending order while the save
 * runs; the answer then removes that order and redraws. The maps of groups, rows, slots and
 * columns are plain pointers into the current tree, so they are emptied before each rebuild.
 */
#include "features/tableros/presentation/widgets/tablero_de_estados.h"

#include <algorithm>

#include <gdkmm/cursor.h>
#include <gdkmm/frameclock.h>
#include <gtkmm/settings.h>
#include <glibmm/markup.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>

#include "core/runtime/debug_log.h"
#include "core/utils/curvas.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/toaster.h"
#include "core/widgets/vida_de_widgets.h"
#include "core/widgets/vistas_pequenas.h"
#include "features/tableros/domain/estado_de_tablero.h"
#include "features/tableros/domain/reglas_de_columnas.h"
#include "features/tableros/presentation/widgets/dialogos_de_columnas.h"
#include "features/tableros/presentation/widgets/estilos_de_tablero.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"

namespace zavilo {
namespace {

// Tags column pieces in the drag controller, which the card areas of the columns share.
constexpr const char* kColumna = "columna";

std::string etiquetaDe(TaskWorkflow estado) { return std::string(nombre(estado)); }

void conClase(Gtk::Widget& widget, const char* clase, bool puesta) {
  if (puesta) widget.get_style_context()->add_class(clase);
  else widget.get_style_context()->remove_class(clase);
}

// The coordinates mean something only when this answers true. An unmapped widget has no position
// worth comparing with the pointer's, so callers then leave things as they are.
bool origenEnVentana(Gtk::Widget& widget, int& x, int& y) {
  Gtk::Widget* ventana = widget.get_toplevel();
  return ventana && widget.get_mapped() && widget.translate_coordinates(*ventana, 0, 0, x, y);
}

void conCursor(Gtk::Widget& widget, const char* nombre) {
  // The GDK window exists only once the widget is realized, so the cursor is set from that signal.
  // This suits a widget with its own window, such as an event box; for one without, `get_window`
  // gives the parent's, and the cursor would spread over it.
  widget.signal_realize().connect([&widget, nombre] {
    if (auto ventana = widget.get_window())
      ventana->set_cursor(Gdk::Cursor::create(widget.get_display(), nombre));
  });
}

// The bracket over a state's columns: legs at both ends reaching the
// header's bottom, a bar at mid height, corners rounded by 6.
void trazarCorchete(const Cairo::RefPtr<Cairo::Context>& cr, double w, double h, Argb color) {
  // At a height of 30 the middle is 15: the left leg rises from 30 to 21, the corner curves to x =
  // 7 at 15, and the bar runs to w - 7. The line is 2 wide and centred on x = 1, so the whole
  // stroke fits inside the widget.
  const double m = h / 2;
  cr->set_line_width(2);
  cr->set_line_cap(Cairo::LINE_CAP_ROUND);
  // The colour is packed with alpha in the top byte: 0xFF336699 gives 0.2, 0.4 and 0.6 at full
  // opacity.
  cr->set_source_rgba(((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0,
                      (color >> 24) / 255.0);
  cr->move_to(1, h);
  cr->line_to(1, m + 6);
  cr->curve_to(1, m + 2, 3, m, 7, m);
  cr->line_to(w - 7, m);
  cr->curve_to(w - 3, m, w - 1, m + 2, w - 1, m + 6);
  cr->line_to(w - 1, h);
  cr->stroke();
}

// A column's slot, which slides from where it stood to a new place among
// its state's columns (180 ms, eased out; at once without animations). Only
// its drawing moves: it is laid out at its new place from the start.
class HuecoDeColumna : public Gtk::Box {
 public:
  HuecoDeColumna() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {}
  ~HuecoDeColumna() override {
    // The tick callback captures this object, so it must not outlive it. Zero means that none is
    // registered.
    if (tic_) remove_tick_callback(tic_);
  }

  // It stood `dx` pixels away from its new place; a slide in progress goes
  // on from where it is.
  void deslizarDesde(double dx) {
    if (!Gtk::Settings::get_default()->property_gtk_enable_animations()) return;
    // The distance still to run is added to the new one: a slot with 30 px left that is moved
    // another 100 starts from 130. `inicio_` is emptied so that the next tick restarts the 180 ms
    // from there.
    desde_ = ahora() + dx;
    inicio_.reset();
    if (!tic_)
      tic_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>& reloj) { return alCuadro(reloj); });
    queue_draw();
  }

 protected:
  // The shift applies to the slot and its children and is undone afterwards. Pointer input is not
  // shifted: it follows the allocation, which is already the new place.
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    cr->save();
    cr->translate(ahora(), 0);
    const bool hecho = Gtk::Box::on_draw(cr);
    cr->restore();
    return hecho;
  }
  void on_size_allocate(Gtk::Allocation& a) override {
    Gtk::Box::on_size_allocate(a);
    // Room to draw away from its place while it slides.
    Gtk::Allocation clip = a;
    // A slot 300 wide at 600 may draw from 0 to 1500, two widths to either side. Without the wider
    // clip GTK would cut the drawing at the slot's own bounds.
    clip.set_x(a.get_x() - a.get_width() * 2);
    clip.set_width(a.get_width() * 5);
    set_clip(clip);
  }

 private:
  // What is left of the slide: the full distance at t = 0 and nothing at t = 1.
  double ahora() const { return desde_ * (1 - salidaCubica(t_)); }
  bool alCuadro(const Glib::RefPtr<Gdk::FrameClock>& reloj) {
    // Frame time comes in microseconds. The first tick only records the start, giving t = 0, and
    // GTK runs ticks before painting, so the first painted frame stands at the old place.
    const gint64 ms = reloj->get_frame_time() / 1000;
    if (!inicio_) inicio_ = ms;
    t_ = std::min(1.0, static_cast<double>(ms - *inicio_) / 180.0);
    queue_draw();
    if (t_ < 1) return true;
    desde_ = 0;
    // Returning false removes the callback, so the id is cleared here; otherwise the destructor
    // would try to remove it again, and a later slide would not register a new one.
    tic_ = 0;
    return false;
  }

  double desde_ = 0;
  double t_ = 1;
  std::optional<gint64> inicio_;
  guint tic_ = 0;
};

}  // namespace

// A column's drag as far as the view goes: its order and where it started.
struct TableroDeEstados::ArrastreEnCurso {
  ArrastreDeColumna orden;
  // The row's left edge in window coordinates, taken again at each move, and below it the slot's
  // width as measured when the column was lifted.
  double filaIzquierda = 0;
  double ancho = 0;
};

TableroDeEstados::TableroDeEstados(std::unique_ptr<Cuadros> cuadros)
    : tablero_(std::move(cuadros)), arrastre_(*this, &tablero_) {
  instalarEstilosDeTablero();
  add(tablero_);
  nota_.set_name("board-pieza-aviso");
  nota_.get_style_context()->add_class("tablero-nota-de-pieza");
  nota_.set_halign(Gtk::ALIGN_START);
  nota_.set_valign(Gtk::ALIGN_START);
  // Keeps `show_all` from revealing the note, which appears only while a column is held outside
  // its row.
  nota_.set_no_show_all(true);
  add_overlay(nota_);
  // The note lies over the board, so the pointer must pass through it to what is underneath, where
  // the drag goes on.
  set_overlay_pass_through(nota_, true);
  arrastre_.alAcabar([this] {
    // The flag is cleared before building, so however many updates arrived during the drag there
    // is one rebuild, from the last parameters.
    if (std::exchange(pendiente_, false)) construir();
  });
  tablero_.signal_size_allocate().connect([this](Gtk::Allocation& a) {
    // Setting column widths causes another allocation, so only a real change of width goes
    // further; otherwise the two would keep triggering each other.
    if (a.get_width() == anchoVisto_) return;
    anchoVisto_ = a.get_width();
    if (p_.panoramico) ponerAnchos();
  });
}

// Makes the tokens handed to running saves false, so their answers do not call back into a
// destroyed board.
TableroDeEstados::~TableroDeEstados() { vida_.dispose(); }

void TableroDeEstados::mostrar(Parametros parametros) {
  p_ = std::move(parametros);
  tablero_.set_name(p_.keyPrefix + "-tablero-por-estado");
  nota_.set_name(p_.keyPrefix + "-pieza-aviso");
  if (arrastre_.activo()) {
    // A rebuild would take the dragged piece away from under the pointer.
    if (enCurso_) {
      // A dragged column that has left the data or changed state has no row to land in, so its
      // drag is given up. A card's drag has no `enCurso_` and simply goes on.
      const std::optional<ColumnaDeEstado> sigue = p_.tablero.columna(enCurso_->orden.columnaId);
      if (!sigue || sigue->estado != enCurso_->orden.estado) arrastre_.cancelar();
    }
    pendiente_ = true;
    return;
  }
  construir();
}

void TableroDeEstados::construir() {
  // The widgets behind these pointers are about to be replaced. They are filled again by `grupo`,
  // `ranura` and `columna` as the new tree is built.
  grupos_.clear();
  filas_.clear();
  ranuras_.clear();
  columnas_.clear();
  // The card areas of the last build come out of their columns, held, and
  // go into the new ones of the same columns; the rest go with the old build.
  std::map<std::string, CuerpoVisto> previos = std::move(cuerpos_);
  cuerpos_.clear();
  for (auto& [id, visto] : previos) {
    // A managed widget belongs to its container, and taking it out could destroy it. The extra
    // reference comes first and is given back at the end, when a reused area has a new parent and
    // an unused one has nothing else holding it.
    visto.cuerpo->reference();
    if (Gtk::Container* padre = visto.cuerpo->get_parent()) padre->remove(*visto.cuerpo);
  }
  // Points to a local map, so it is valid only while the groups are built. Columns filled later
  // find it null and make a new card area.
  previos_ = &previos;
  // Columns take the board's height and scroll inside it.
  fila_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  for (TaskWorkflow estado : kTaskWorkflows) fila_->pack_start(grupo(estado), Gtk::PACK_SHRINK);
  previos_ = nullptr;
  tablero_.ponerContenido(*fila_, static_cast<int>(p_.margen));
  // Widths can be set only now, as the loop above is what fills `columnas_`.
  ponerAnchos();
  fila_->show_all();
  for (auto& [id, visto] : previos) visto.cuerpo->unreference();
}

// All columns get the same width, cut to whole pixels, with the height left free. It runs after a
// build and, when the columns are fitted to the view, after a change of width.
void TableroDeEstados::ponerAnchos() {
  const double ancho =
      anchoDeColumnaPorEstado(p_.panoramico, tablero_.get_allocated_width(), p_.margen, p_.tablero.cantidad());
  for (Gtk::Widget* columna : columnas_) columna->set_size_request(static_cast<int>(ancho), -1);
}

Gtk::Widget& TableroDeEstados::grupo(TaskWorkflow estado) {
  // The order shown includes any order still being saved, so a rebuild in the meantime does not
  // throw a dropped column back to its old place.
  const std::vector<ColumnaDeEstado> columnas = ordenMostrado(p_.tablero, estado, pendientes_, std::nullopt);
  int tareas = 0;
  // The bracket's count adds up its columns: 3 tasks in one and 4 in another show 7.
  for (const ColumnaDeEstado& c : columnas) tareas += static_cast<int>(p_.tasksOf(c).size());
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  caja.set_name(p_.keyPrefix + "-estado-" + std::string(wireCode(estado)));
  caja.get_style_context()->add_class("estado-" + std::string(wireCode(estado)));
  caja.pack_start(corchete(estado, tareas), Gtk::PACK_SHRINK);
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  fila.set_name(p_.keyPrefix + "-fila-" + std::string(wireCode(estado)));
  for (std::size_t i = 0; i < columnas.size(); ++i) fila.pack_start(ranura(columnas[i], static_cast<int>(i)), Gtk::PACK_SHRINK);
  caja.pack_start(fila, Gtk::PACK_EXPAND_WIDGET);
  grupos_[estado] = &caja;
  filas_[estado] = &fila;
  return caja;
}

Gtk::Widget& TableroDeEstados::corchete(TaskWorkflow estado, int tareas) {
  const bool sola = estadoSolo(p_.tablero, estado);
  bool todasSolas = true;
  // One state that is not on its own is enough to make all brackets 30 high instead of 26, so they
  // stay level across the board.
  for (TaskWorkflow e : kTaskWorkflows) todasSolas = todasSolas && estadoSolo(p_.tablero, e);
  const int alto = todasSolas ? 26 : 30;
  const int n = static_cast<int>(p_.tablero.de(estado).size());
  const ZaviloColors colores = coloresDelTema(*this);
  const Argb color = workflowColor(colores, estado);
  // The line keeps the state's own colour, while the text and icons over it use the variant
  // adjusted for reading.
  const Argb legible = colores.legible(color);

  auto& cabeza = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  cabeza.set_name(p_.keyPrefix + "-corchete-" + std::string(wireCode(estado)));
  cabeza.set_size_request(-1, alto);
  cabeza.set_margin_start(0);
  cabeza.get_accessible()->set_role(Atk::ROLE_HEADING);
  cabeza.get_accessible()->set_name(nombreAccesibleDeEstado(estado, tareas, n));
  // Connected ahead of the default drawing and answering false, so the line is painted first and
  // the title and buttons are then drawn over it.
  cabeza.signal_draw().connect(
      [&cabeza, color](const Cairo::RefPtr<Cairo::Context>& cr) {
        trazarCorchete(cr, cabeza.get_allocated_width(), cabeza.get_allocated_height(), color);
        return false;
      },
      false);

  auto& bloque = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  bloque.get_style_context()->add_class("tablero-bloque-de-estado");
  bloque.set_margin_start(12);
  bloque.set_valign(Gtk::ALIGN_CENTER);
  bloque.pack_start(iconoDeTablero("media-record-symbolic", 8, legible), Gtk::PACK_SHRINK);
  // Sizes in 1024ths of a point: 13, 12 and 11 px.
  std::string markup = "<span size='9984' weight='800' foreground='" + hexDe(legible) + "'>" +
                       Glib::Markup::escape_text(etiquetaDe(estado)).raw() + "</span>  <span size='9216' weight='700'>" +
                       std::to_string(tareas) + "</span>";
  // The same text without markup, kept in step with it so that the tooltip can show in full what
  // the label cuts.
  std::string completo = etiquetaDe(estado) + " " + std::to_string(tareas);
  // A state on its own shows only its task count. Otherwise the number of columns follows, as in "
  // · 3 columnas".
  if (!sola) {
    const std::string columnas = " · " + (n == 1 ? std::string("1 columna") : std::to_string(n) + " columnas");
    markup += "<span size='8448' foreground='" + hexDelTema(*this, "inkMuted", colores.inkMuted) + "'>" +
              Glib::Markup::escape_text(columnas).raw() + "</span>";
    completo += columnas;
  }
  auto& texto = *Gtk::make_managed<Gtk::Label>();
  texto.set_name(p_.keyPrefix + "-corchete-texto-" + std::string(wireCode(estado)));
  texto.set_markup(markup);
  // Columns of their own width scroll: the bracket takes the room its text
  // needs, even past its one column. Columns fitted to the view leave it
  // only theirs, and the text cut there is whole in its tooltip.
  if (p_.panoramico) {
    texto.set_ellipsize(Pango::ELLIPSIZE_END);
    textoCompletoSiSeCorta(texto, std::move(completo));
  }
  texto.get_accessible()->set_role(Atk::ROLE_UNKNOWN);
  bloque.pack_start(texto, Gtk::PACK_SHRINK);
  cabeza.pack_start(bloque, Gtk::PACK_SHRINK);

  if (p_.puedoArmarColumnas) {
    auto& botones = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    botones.get_style_context()->add_class("tablero-bloque-de-estado");
    botones.set_margin_end(12);
    // A state on its own gets no column header, so the column's menu goes in the bracket. Taking
    // the first column relies on such a state having one.
    if (sola) {
      Gtk::Widget& menu = botonDeMenu(p_.tablero.de(estado).front(), alto, legible);
      menu.get_style_context()->add_class("tablero-boton-de-estado");
      botones.pack_start(menu, Gtk::PACK_SHRINK);
    }
    auto& mas = *Gtk::make_managed<Gtk::Button>();
    mas.set_name(p_.keyPrefix + "-mas-" + std::string(wireCode(estado)));
    mas.get_style_context()->add_class("tablero-boton-de-estado");
    mas.set_size_request(32, alto);
    mas.add(iconoDeTablero("list-add-symbolic", 18, legible));
    mas.set_tooltip_text("Nueva columna en " + etiquetaDe(estado));
    mas.get_accessible()->set_name("Nueva columna en " + etiquetaDe(estado));
    mas.signal_clicked().connect([this, estado] {
      spawn(accionNuevaColumna(*this, p_.acciones, estado), "[tablero] ");
    });
    botones.pack_start(mas, Gtk::PACK_SHRINK);
    cabeza.pack_end(botones, Gtk::PACK_SHRINK);
  }
  return cabeza;
}

// Serves both the bracket and the column header. The column is copied into the handler, while `p_`
// is read at the click, so the menu works with the board's latest data.
Gtk::Widget& TableroDeEstados::botonDeMenu(const ColumnaDeEstado& columna, int alto, std::optional<Argb> tinta) {
  auto& menu = *Gtk::make_managed<Gtk::Button>();
  menu.set_name(p_.keyPrefix + "-menu-columna-" + columna.id);
  menu.get_style_context()->add_class("tablero-boton-de-columna");
  menu.set_size_request(32, alto);
  menu.add(iconoDeTablero("view-more-symbolic", 18, tinta));
  menu.set_tooltip_text("Opciones de la columna " + columna.nombre);
  menu.get_accessible()->set_name("Opciones de la columna " + columna.nombre);
  menu.signal_clicked().connect([this, &menu, columna] {
    spawn(menuDeColumnaPorEstado(menu, *this, p_.acciones, p_.tablero, columna), "[tablero] ");
  });
  return menu;
}

// The slot is what gets reordered and slid; the column inside it is left alone. It is recorded by
// column id so that a drag can find it.
Gtk::Widget& TableroDeEstados::ranura(const ColumnaDeEstado& columna, int) {
  auto& hueco = *Gtk::make_managed<HuecoDeColumna>();
  hueco.set_name(p_.keyPrefix + "-hueco-" + columna.id);
  hueco.get_style_context()->add_class("tablero-hueco-de-columna");
  // The `this->` is needed because the parameter `columna` hides the method of that name.
  hueco.pack_start(this->columna(columna, estadoSolo(p_.tablero, columna.estado)), Gtk::PACK_EXPAND_WIDGET);
  ranuras_[columna.id] = &hueco;
  return hueco;
}

Gtk::Widget& TableroDeEstados::columna(const ColumnaDeEstado& columna, bool sola) {
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  caja.set_name(p_.keyPrefix + "-columna-" + columna.id);
  caja.get_style_context()->add_class("tablero-columna-por-estado");
  caja.get_accessible()->set_name("Columna " + columna.nombre);
  // Recorded even while still empty, so a column that is filled later already has its width and
  // holds its place in the row.
  columnas_.push_back(&caja);
  // A column shown before is filled now, to take its card area back with its
  // scroll; the others when they first come near the view.
  if (previos_ && previos_->count(columna.id)) {
    llenarColumna(caja, columna, sola);
  } else {
    // This may run long after the build, so the column is copied into it. The `show_all` is needed
    // because the board's own was called before these children existed.
    tablero_.construirAlAcercarse(caja, [this, &caja, columna, sola] {
      llenarColumna(caja, columna, sola);
      caja.show_all();
    });
  }
  return caja;
}

// Fills the box with its header, if it has one, and its card area, reusing the area of the last
// build when possible. It runs during the build for columns seen before and on approach for the
// others.
void TableroDeEstados::llenarColumna(Gtk::Box& caja, const ColumnaDeEstado& columna, bool sola) {
  const std::vector<std::string> ids = p_.tasksOf(columna);
  if (!sola) caja.pack_start(cabeceraDeColumna(columna, static_cast<int>(ids.size()), caja), Gtk::PACK_SHRINK);

  CuerpoDeColumna::Opciones opciones{
      .area = p_.keyPrefix + "-cuerpo-" + columna.id,
      .lista = p_.keyPrefix + "-lista-" + columna.id,
      .vacia = p_.keyPrefix + "-sin-tareas-" + columna.id,
      .cola = p_.keyPrefix + "-cola-" + columna.id,
      .prefijoDeFila = p_.keyPrefix + "-ranura-",
      .textoVacio = "Sin tareas",
      .tinta = colorDeEstadoLegible(*this, columna.estado),
      .tarjeta = [this, columna](const std::string& id) -> Gtk::EventBox& { return p_.cardBuilder(id, columna); },
      .recibir =
          [this, columna](const std::string& id, int indice) {
            // The target index counts the cards without the one being moved. With a, b and c here,
            // dropping a at 3 leaves two others, so it is limited to 2, the end of the list.
            std::vector<std::string> otras = p_.tasksOf(columna);
            std::erase(otras, id);
            p_.onMove(id, columna, std::min(indice, static_cast<int>(otras.size())));
          }};
  if (p_.onCreate) {
    opciones.final = [this, columna]() -> Gtk::Widget& {
      return botonNuevaTareaDeColumna(p_.keyPrefix + "-nueva-tarea-" + columna.id, columna.nombre, 36, [this, columna] {
        // Checked again at the tap, because `p_` may have been replaced since the button was made.
        if (p_.onCreate) p_.onCreate(columna);
      });
    };
  }
  // Records what this area was built from, so that the next build can decide whether to keep it.
  CuerpoVisto visto{.columna = columna, .conFinal = static_cast<bool>(opciones.final), .firmaDeTodas = p_.firmaDeTodas};
  if (p_.versionOf)
    for (const std::string& id : ids) visto.versiones[id] = p_.versionOf(id);
  // Stays without a value for a new area. A reused one gets a set, possibly empty, of the cards
  // whose content changed.
  std::optional<std::unordered_set<std::string>> cambiadas;
  // The default iterator only gives the conditional a value when there is no earlier build; it is
  // not read, since `previos_` is tested first below.
  const auto previo = previos_ ? previos_->find(columna.id) : std::map<std::string, CuerpoVisto>::iterator();
  // The area's callbacks hold a copy of the column, so it can be reused only if the column is
  // equal in full. The closing button and the common signature must match too, and without
  // `versionOf` there is no way to tell which cards changed.
  if (previos_ && previo != previos_->end() && p_.versionOf && previo->second.columna == columna &&
      previo->second.conFinal == visto.conFinal && previo->second.firmaDeTodas == visto.firmaDeTodas) {
    visto.cuerpo = previo->second.cuerpo;
    cambiadas.emplace();
    // A card counts as changed when its version differs or it was not here before: if a is the
    // same, b has a new version and c has just arrived, the set is b and c.
    for (const auto& [id, version] : visto.versiones) {
      const auto antes = previo->second.versiones.find(id);
      if (antes == previo->second.versiones.end() || antes->second != version) cambiadas->insert(id);
    }
  } else {
    // An earlier area that did not match is left without a parent and goes when `construir` gives
    // back its reference.
    visto.cuerpo = Gtk::make_managed<CuerpoDeColumna>(arrastre_, std::move(opciones));
    visto.cuerpo->get_style_context()->add_class("tablero-zona");
  }
  caja.pack_start(*visto.cuerpo, Gtk::PACK_EXPAND_WIDGET);
  visto.cuerpo->poner(ids, cambiadas);
  cuerpos_[columna.id] = std::move(visto);
}

Gtk::Widget& TableroDeEstados::cabeceraDeColumna(const ColumnaDeEstado& columna, int tareas, Gtk::Widget& vista) {
  const ZaviloColors colores = coloresDelTema(*this);
  // The entry mark is shown only when the state has more than one column; with a single one there
  // is nothing to tell apart.
  const bool entrada = columna.entrada && p_.tablero.de(columna.estado).size() > 1;
  auto& asa = *Gtk::make_managed<Gtk::EventBox>();
  if (p_.puedoArmarColumnas) asa.set_name(p_.keyPrefix + "-asa-" + columna.id);
  auto& cabeza = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  cabeza.set_name(p_.keyPrefix + "-cabecera-" + columna.id);
  cabeza.get_style_context()->add_class("tablero-cabecera-de-columna");
  cabeza.get_accessible()->set_role(Atk::ROLE_HEADING);
  cabeza.get_accessible()->set_name(nombreAccesibleDeColumna(columna, tareas, entrada));
  cabeza.set_margin_top(0);
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  fila.set_margin_start(8);
  fila.set_margin_top(2);
  fila.set_margin_bottom(2);
  fila.set_valign(Gtk::ALIGN_CENTER);
  if (p_.puedoArmarColumnas) fila.pack_start(iconoDeTablero("list-drag-handle-symbolic", 16, colores.inkMuted), Gtk::PACK_SHRINK);
  if (entrada) {
    Gtk::Image& icono = iconoDeTablero("go-jump-symbolic", 15, colores.legible(workflowColor(colores, columna.estado)));
    icono.set_name(p_.keyPrefix + "-entrada-" + columna.id);
    icono.set_margin_start(4);
    icono.set_tooltip_text(ayudaDeEntrada(columna.estado));
    fila.pack_start(icono, Gtk::PACK_SHRINK);
  }
  Gtk::Label& nombre = etiqueta(columna.nombre, {"zavilo-negrita"});
  nombre.set_line_wrap(false);
  nombre.set_ellipsize(Pango::ELLIPSIZE_END);
  nombre.set_margin_start(6);
  nombre.set_margin_end(6);
  fila.pack_start(nombre, Gtk::PACK_SHRINK);
  Gtk::Label& cuenta = etiqueta(std::to_string(tareas), {"zavilo-apagado"});
  cuenta.set_name(p_.keyPrefix + "-contador-" + columna.id);
  fila.pack_start(cuenta, Gtk::PACK_SHRINK);
  cabeza.pack_start(fila, Gtk::PACK_EXPAND_WIDGET);
  if (p_.puedoArmarColumnas) {
    cabeza.pack_end(botonDeMenu(columna, 30, colores.inkMuted), Gtk::PACK_SHRINK);
  } else {
    // Without the menu button, 8 px of empty space keep the count away from the column's edge.
    auto& espacio = *Gtk::make_managed<Gtk::Box>();
    espacio.set_size_request(8, -1);
    cabeza.pack_end(espacio, Gtk::PACK_SHRINK);
  }
  asa.add(cabeza);
  // Without permission to arrange columns the header is returned before it becomes a drag source
  // or gets the grab cursor.
  if (!p_.puedoArmarColumnas) return asa;

  // The header is the column's handle: it lifts the whole column, which then
  // finds its own slot among its state's columns.
  conCursor(asa, "grab");
  // The header is what is grabbed, but `vista` is the whole column. The original goes fully
  // transparent, leaving its slot as the gap, and the copy is drawn at 0.94 and moves only
  // sideways.
  OpcionesDePieza opciones{.opacidadEnSuLugar = 0, .opacidadDeCopia = 0.94, .soloHorizontal = true, .vista = &vista};
  // The answer is the left edge the drag should use, so the board can hold the copy back at the
  // row's limits.
  opciones.alMoverse = [this, columna](double borde, double) { return alMoverColumna(columna, borde); };
  opciones.alTerminar = [this](bool soltada) { return alSoltarColumna(soltada); };
  arrastre_.fuente(asa, {kColumna, columna.id, 0}, opciones);
  return asa;
}

namespace {

// Puts the slot at `indice` of its row; every slot whose place changed
// slides there from where it stood.
void moverHueco(Gtk::Box& fila, Gtk::Widget& hueco, int indice, double paso) {
  // The orders before and after are compared by index. With A, B and C and a step of 308, moving C
  // to the front makes it start 616 to the right of its new place, while A and B each start 308 to
  // the left of theirs.
  const std::vector<Gtk::Widget*> antes = fila.get_children();
  fila.reorder_child(hueco, indice);
  const std::vector<Gtk::Widget*> despues = fila.get_children();
  for (std::size_t nuevo = 0; nuevo < despues.size(); ++nuevo) {
    // Reordering neither adds nor removes children, so the search finds each one.
    const auto viejo = std::find(antes.begin(), antes.end(), despues[nuevo]) - antes.begin();
    if (viejo == static_cast<std::ptrdiff_t>(nuevo)) continue;
    if (auto* deslizable = dynamic_cast<HuecoDeColumna*>(despues[nuevo]))
      deslizable->deslizarDesde((viejo - static_cast<std::ptrdiff_t>(nuevo)) * paso);
  }
}

}  // namespace

// Runs at each move of a lifted column: it opens the drag on the first call, moves the slot to the
// place under the piece and answers where the copy's left edge goes. Without a visible row or slot
// the edge comes back unchanged.
double TableroDeEstados::alMoverColumna(const ColumnaDeEstado& columna, double borde) {
  Gtk::Box* fila = filas_.count(columna.estado) ? filas_[columna.estado] : nullptr;
  Gtk::Widget* hueco = ranuras_.count(columna.id) ? ranuras_[columna.id] : nullptr;
  int fx = 0, fy = 0;
  if (!fila || !hueco || !origenEnVentana(*fila, fx, fy)) return borde;
  if (!enCurso_) {
    // The starting index comes from the order on screen, including unsaved ones, since that is the
    // order of the row's children.
    const std::vector<ColumnaDeEstado> orden = ordenMostrado(p_.tablero, columna.estado, pendientes_, std::nullopt);
    const auto i = std::find_if(orden.begin(), orden.end(), [&](const ColumnaDeEstado& c) { return c.id == columna.id; }) -
                   orden.begin();
    enCurso_ = std::make_unique<ArrastreEnCurso>();
    enCurso_->orden = {.columnaId = columna.id, .estado = columna.estado, .desde = static_cast<int>(i),
                       .hasta = static_cast<int>(i)};
    enCurso_->ancho = hueco->get_allocated_width();
    // The other states fade to 0.4 to show that the column cannot land there; the drop sets them
    // all back to 1.
    for (auto& [estado, grupo] : grupos_) grupo->set_opacity(estado == columna.estado ? 1 : 0.4);
    conClase(*hueco, "tablero-levantada", true);
  }
  // Measured again each time, because the board may have scrolled since the last move.
  enCurso_->filaIzquierda = fx;
  const int k = static_cast<int>(p_.tablero.de(columna.estado).size());
  const LugarDePieza lugar = lugarDePieza(fx, fila->get_allocated_width(), enCurso_->ancho, borde, 0, k);
  // The slot is moved only when the target changes; doing it on each pointer move would be wasted
  // work. The step adds the row's spacing of 8, so columns of 300 are 308 apart.
  if (lugar.ranura != enCurso_->orden.hasta) {
    enCurso_->orden.hasta = lugar.ranura;
    moverHueco(*fila, *hueco, lugar.ranura, enCurso_->ancho + 8);
  }
  enCurso_->orden.fuera = lugar.fuera;
  if (lugar.fuera) {
    int cx = 0, cy = 0, hx = 0, hy = 0;
    // Both positions are in window coordinates, so subtracting the board's origin gives the note's
    // margins inside the overlay.
    if (origenEnVentana(*this, cx, cy) && origenEnVentana(*hueco, hx, hy)) {
      nota_.set_text("Se ordena dentro de " + etiquetaDe(columna.estado) +
                     ". Para pasarla a otro estado: ⋮ › Pasar a…");
      nota_.set_margin_start(std::max(0, static_cast<int>(lugar.bordeIzquierdo) - cx));
      // The note goes 8 px below the slot, or below its first 160 px if it is taller. For a slot
      // 40 below the board's top and 500 high that is 208; on a board 200 high it is pulled up to
      // 152, leaving 48 for the note.
      const int abajo = hy - cy + std::min(hueco->get_allocated_height(), 160) + 8;
      nota_.set_margin_top(std::max(0, std::min(abajo, get_allocated_height() - 48)));
    }
  }
  ponerNota(lugar.fuera);
  return lugar.bordeIzquierdo;
}

void TableroDeEstados::ponerNota(bool fuera) {
  if (fuera) nota_.show();
  else nota_.hide();
}

// Ends a column's drag, whether dropped or cancelled, and answers the left edge where the copy
// should land. A card's drag has no `enCurso_` and gets no answer from here.
std::optional<double> TableroDeEstados::alSoltarColumna(bool soltada) {
  if (!enCurso_) return std::nullopt;
  // Copied before the reset, so the rest works from the copy while the board already counts as
  // having no column lifted.
  const ArrastreEnCurso fin = *enCurso_;
  enCurso_.reset();
  ponerNota(false);
  for (auto& [estado, grupo] : grupos_) grupo->set_opacity(1);
  Gtk::Box* fila = filas_.count(fin.orden.estado) ? filas_[fin.orden.estado] : nullptr;
  Gtk::Widget* hueco = ranuras_.count(fin.orden.columnaId) ? ranuras_[fin.orden.columnaId] : nullptr;
  if (hueco) conClase(*hueco, "tablero-levantada", false);
  const bool cambio = soltada && fin.orden.hasta != fin.orden.desde;
  const int lugar = cambio ? fin.orden.hasta : fin.orden.desde;
  // A cancelled drag sends the slot back to where it started. After a real drop it normally stands
  // there already, so no index changes and nothing slides.
  if (fila && hueco) moverHueco(*fila, *hueco, lugar, fin.ancho + 8);
  if (cambio) {
    std::vector<std::string> ids;
    // Passing the finished drag applies it on top of the order shown, which gives the full list of
    // ids to save.
    for (const ColumnaDeEstado& c : ordenMostrado(p_.tablero, fin.orden.estado, pendientes_, fin.orden)) ids.push_back(c.id);
    guardarOrden(fin.orden.estado, std::move(ids));
  }
  // With the row at 100, columns of 300 and place 2, the copy lands at 716. Only the saved copy is
  // used, so the answer does not depend on widgets that a rebuild may have replaced.
  return fin.filaIzquierda + lugar * (fin.ancho + 8);
}

namespace {

// Takes everything by value, because the board may be destroyed while the save is awaited. Only
// `alTerminar` touches the board, and the token guards it.
Task<> guardarYAvisar(AliveToken vivo, AccionesDeColumnas acciones,
                      std::optional<Toaster> toaster, TableroPorEstado tablero, TaskWorkflow estado,
                      std::vector<std::string> ids, std::function<void()> alTerminar) {
  ErrorDeColumna error;
  bool excepcion = false;
  try {
    error = co_await acciones.ordenar(estado, ids);
  } catch (...) {
    debugLog("[tablero] ", "no se guardó el orden: " + textoDelError(std::current_exception()));
    // An exception is noted instead of leaving the coroutine, so the pending order is dropped and
    // the user told, just as with an error that comes back as a value.
    excepcion = true;
  }
  // The pending order goes before any message, whatever the result, so the board is redrawn from
  // its own data by the time the notice appears.
  if (vivo) alTerminar();
  // Asked after the wait, since the place that shows notices may have gone in the meantime.
  const bool avisa = toaster && toaster->mounted();
  if (excepcion) {
    if (avisa) toaster->mostrar("No se movió la columna", {.descripcion = std::string("Probá de nuevo."), .error = true});
  } else if (error) {
    if (avisa) toaster->mostrar("No se movió la columna", {.descripcion = *error, .error = true});
  } else {
    // `tablero` is the copy from the moment of the drop, so the entry column can be compared with
    // the one the new order gives.
    avisarSiCambiaLaEntrada(toaster, tablero, estado, ids);
  }
}

}  // namespace

void TableroDeEstados::guardarOrden(TaskWorkflow estado, std::vector<std::string> ids) {
  // The order is put in place before the save starts, so any rebuild from here on shows it. The
  // value returned identifies this particular order later.
  const OrdenesPendientes::Orden orden = pendientes_.poner(estado, ids);
  // Only this save may drop its order: a late answer to an older drag leaves
  // a newer drag's order standing.
  auto alTerminar = [this, estado, orden] {
    if (!pendientes_.soltarSiSigue(estado, orden)) return;
    // If another drag has begun, rebuilding now would remove the piece being held, so it waits for
    // `alAcabar`. Otherwise the board is redrawn from `p_` without this order, which after a
    // failed save brings the old order back.
    if (arrastre_.activo()) pendiente_ = true;
    else construir();
  };
  // The board copy, the callbacks and the toaster are gathered now, while the board surely exists.
  // The ids can be moved because `pendientes_` was given them first.
  spawn(guardarYAvisar(vida_.token(), p_.acciones, Toaster::maybeOf(*this), p_.tablero, estado, std::move(ids),
                       std::move(alTerminar)),
        "[tablero] ");
}

}  // namespace zavilo
