/*
 * Shows the personal board as swipeable pages, one per column, under a row of chips that name and
 * count them. construir brings everything in line with the controller and the saved column order:
 * it lists the columns, settles the index, refreshes the chips, then renews the live pages whose
 * signature changed. Control also runs the other way: a swipe or a chip tap moves the pager, and
 * once it settles alAsentar stores the index, calls construir and centres the chip. The pager asks
 * pagina for pages by key, so scroll offsets and signatures are kept by key as well.
 */
#include "features/resumen/presentation/widgets/tablero_deslizable.h"

#include <algorithm>
#include <cmath>

#include <glibmm/main.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>

#include "core/media/superficie_de_imagen.h"
#include "core/navegacion/navegador.h"
#include "core/utils/curvas.h"
#include "core/widgets/animaciones.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/pintura.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/resumen/domain/reglas_de_mi_tablero.h"
#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/resumen/presentation/widgets/barra_de_vista.h"
#include "features/resumen/presentation/widgets/columnas_propias.h"
#include "features/resumen/presentation/widgets/piezas_del_resumen.h"
#include "features/resumen/presentation/widgets/tareas_del_resumen.h"
#include "features/tableros/domain/estado_de_tablero.h"
#include "features/tableros/presentation/widgets/estilos_de_tablero.h"
#include "features/tableros/presentation/widgets/task_card.h"

namespace zavilo {
namespace {

constexpr const char* kEstilos = R"css(
.mi-tablero-chip > button { background: none; border: none; box-shadow: none; padding: 0 12px; min-height: 44px; }
)css";

// Milliseconds: the first for the page movement after a chip tap, the second for scrolling the
// chip row until the chosen chip is centred.
constexpr int kToqueDeChipMs = 280;
constexpr int kCentradoDeChipMs = 220;
// Room below a page's last task for the floating new-task button.
constexpr int kLibreAbajo = 88;

// A label whose natural width stops at `maximo` pixels, ellipsized past it.
class EtiquetaAcotada : public Gtk::Label {
 public:
  EtiquetaAcotada(const std::string& texto, int maximo) : Gtk::Label(texto), maximo_(maximo) {
    set_ellipsize(Pango::ELLIPSIZE_END);
    set_xalign(0);
  }

 protected:
  // The minimum is raised to the natural width, since an ellipsizing label would otherwise accept
  // being squeezed to almost nothing. With a cap of 140, a name 200 pixels wide asks for 140 and
  // one 60 wide asks for 60, both as minimum and natural width.
  void get_preferred_width_vfunc(int& minimo, int& natural) const override {
    Gtk::Label::get_preferred_width_vfunc(minimo, natural);
    // The chip row scrolls: each name takes its width up to the cap.
    natural = std::min(natural, maximo_);
    minimo = natural;
  }

 private:
  int maximo_;
};

// How a column is drawn; one without an icon gets a dot in its colour.
struct AspectoDeColumna {
  Argb color;
  std::optional<std::string> icono;
};

// A column is either one of the workflow states or one of the user's own. When `estado` is empty,
// `propia` is dereferenced unchecked, here and in tareasDe, so one of the two must be set.
AspectoDeColumna aspectoDe(const Gtk::Widget& tema, const ColumnaDelTablero& columna) {
  if (columna.estado) {
    const ZaviloColors colores = coloresDelTema(tema);
    return {workflowColor(colores, *columna.estado), MilestoneState::base(colores, *columna.estado).icon};
  }
  return {colorDeColumna(tema, *columna.propia), std::nullopt};
}

std::vector<MobileTask> tareasDe(const MobileWorkspaceController& controller, const ColumnaDelTablero& columna) {
  return columna.estado ? controller.tareasDeEstado(*columna.estado) : controller.tareasDeColumna(columna.propia->id);
}

// A dot of `diametro` pixels in `color`. Managed.
Gtk::Widget& punto(Argb color, int diametro) {
  auto& lienzo = *Gtk::make_managed<Gtk::DrawingArea>();
  lienzo.set_size_request(diametro, diametro);
  lienzo.set_valign(Gtk::ALIGN_CENTER);
  lienzo.signal_draw().connect([color, diametro](const Cairo::RefPtr<Cairo::Context>& cr) {
    cr->arc(diametro / 2.0, diametro / 2.0, diametro / 2.0, 0, 2 * M_PI);
    usarColor(cr->cobj(), color);
    cr->fill();
    return true;
  });
  return lienzo;
}

}  // namespace

// ---------------------------------------------------------------------------
// The chip

ChipDeColumna::ChipDeColumna(const Datos& datos, std::function<void()> alTocar)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0), datos_(datos) {
  instalarCss(kEstilos);
  set_name("mi-tablero-chip-" + datos_.clave);
  get_style_context()->add_class("mi-tablero-chip");
  set_size_request(-1, 44);
  set_app_paintable(true);
  const ZaviloColors colores = coloresDelTema(*this);
  // The colour adapted for legibility is used for the icon, while the dot keeps the column's plain
  // colour.
  const Argb legible = colores.legible(datos_.color);
  auto& contenido = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  if (datos_.icono) contenido.pack_start(iconoDeTablero(*datos_.icono, 16, legible), Gtk::PACK_SHRINK);
  else contenido.pack_start(punto(datos_.color, 10), Gtk::PACK_SHRINK);
  auto& nombre = *Gtk::make_managed<EtiquetaAcotada>(datos_.nombre, 140);
  if (datos_.elegido) nombre.get_style_context()->add_class("zavilo-negrita");
  contenido.pack_start(nombre, Gtk::PACK_SHRINK);
  contenido.pack_start(textoDelResumen(std::to_string(datos_.cuenta), 12, 600, true), Gtk::PACK_SHRINK);
  boton_.add(contenido);
  boton_.set_relief(Gtk::RELIEF_NONE);
  boton_.set_active(datos_.elegido);
  // The visible name may be cut at 140 pixels, so the tooltip and the accessible name carry it
  // whole, with the count.
  const std::string rotulo = datos_.nombre + ", " + std::to_string(datos_.cuenta);
  boton_.get_accessible()->set_name(rotulo);
  boton_.set_tooltip_text(rotulo);
  // The chip shows the page in view: a tap asks for a page, the board
  // selects the chip once it is there.
  boton_.signal_clicked().connect([this, alTocar] {
    if (boton_.get_active() != datos_.elegido) boton_.set_active(datos_.elegido);
    if (alTocar) alTocar();
  });
  pack_start(boton_, Gtk::PACK_SHRINK);
  // The menu sits beside the toggle, not inside it, so pressing it does not ask for a page. It
  // gets the same 44 pixel height as the chip.
  if (datos_.menu) {
    datos_.menu->set_size_request(44, 44);
    pack_start(*datos_.menu, Gtk::PACK_SHRINK);
  }
  show_all();
}

bool ChipDeColumna::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const ZaviloColors colores = coloresDelTema(*this);
  const double ancho = get_allocated_width(), alto = get_allocated_height();
  // A stroke is centred on its path, so the pill is inset by half the line to keep the edge inside
  // the widget. A chosen chip 44 pixels high has a line of 1.5, an inset of 0.75 and a radius of
  // 21.25.
  const double borde = datos_.elegido ? 1.5 : 1;
  trazarRectanguloRedondeado(cr, borde / 2, borde / 2, ancho - borde, alto - borde, (alto - borde) / 2);
  usarColor(cr->cobj(), colores.surface);
  // The path is preserved through both fills because the tint and the outline reuse it. The
  // contents are drawn last, on top of the pill.
  cr->fill_preserve();
  if (datos_.elegido) {
    usarColor(cr->cobj(), datos_.color, 0.18);
    cr->fill_preserve();
  }
  usarColor(cr->cobj(), datos_.elegido ? colores.legible(datos_.color) : colores.outline);
  cr->set_line_width(borde);
  cr->stroke();
  return Gtk::Box::on_draw(cr);
}

// ---------------------------------------------------------------------------
// The swipe board

TableroDeslizable::TableroDeslizable(const ContextoDeMiTablero& contexto,
                                     std::function<std::unique_ptr<Cuadros>()> cuadros)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), contexto_(contexto) {
  set_name("mi-tablero-tablero-deslizable");
  // The frame source can be supplied by the caller, and then the factory is called twice, once for
  // the chip row and once for the pager. Without a factory the row takes its frames from its own
  // widget and the pager receives null.
  cuadrosDeFila_ = cuadros ? cuadros() : std::make_unique<CuadrosDeWidget>(fila_);
  fila_.set_name("mi-tablero-columnas-fila");
  fila_.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  fila_.set_overlay_scrolling(true);
  chips_.property_margin() = 4;
  chips_.set_margin_start(16);
  chips_.set_margin_end(16);
  fila_.add(chips_);
  pack_start(fila_, Gtk::PACK_SHRINK);
  paginador_ = Gtk::make_managed<Paginador>([this](const std::string& clave) -> Gtk::Widget& { return pagina(clave); },
                                            cuadros ? cuadros() : nullptr);
  paginador_->set_name("mi-tablero-deslizable");
  paginador_->get_accessible()->set_role(Atk::ROLE_PANEL);
  paginador_->get_accessible()->set_name("Páginas de las columnas");
  paginador_->set_vexpand(true);
  paginador_->signal_asentado().connect([this](int i) { alAsentar(i); });
  pack_start(*paginador_, Gtk::PACK_EXPAND_WIDGET);
  // The share a page takes follows the width; the phone's line changes the
  // pages' headers.
  signal_size_allocate().connect([this](Gtk::Allocation& a) {
    paginador_->ponerFraccion(fraccionDePagina(a.get_width()));
    // Rebuilding inside an allocation would change the tree being laid out, so it waits for the
    // idle loop. track_obj drops the call when the board is destroyed first.
    if (telefono_ != esTelefono(*this))
      Glib::signal_idle().connect_once(sigc::track_obj([this] { construir(); }, *this));
  });
  escucha_ = contexto_.controller.addListener([this] { construir(); });
  escuchaDeOrden_ = OrdenMiTablero::instancia().addListener([this] { construir(); });
  construir();
  show_all();
}

// The centring animation captures this board, so it must not run on after it.
TableroDeslizable::~TableroDeslizable() { centrado_.cancel(); }

std::optional<ColumnaDelTablero> TableroDeslizable::columnaDe(const std::string& clave) const {
  for (const ColumnaDelTablero& columna : columnas_)
    if (columna.clave() == clave) return columna;
  return std::nullopt;
}

// Sums up what a page shows: name, own colour, number of people, position, and each task's full
// data with a mark while it is busy. The second of 4 columns, named "En curso", with 3 people and
// no tasks gives "En curso|3|1/4". The position is looked up in columnas_, so that list has to be
// current before this is called.
std::string TableroDeslizable::firmaDe(const ColumnaDelTablero& columna) const {
  const MobileWorkspaceController& controller = contexto_.controller;
  std::string firma = columna.nombre() + (columna.propia ? "|" + columna.propia->color : "") + "|" +
                      std::to_string(controller.people().size()) + "|" +
                      std::to_string(std::find_if(columnas_.begin(), columnas_.end(), [&](const ColumnaDelTablero& c) {
                                       return c.clave() == columna.clave();
                                     }) - columnas_.begin()) +
                      "/" + std::to_string(columnas_.size());
  for (const MobileTask& tarea : tareasDe(controller, columna))
    firma += "|" + tarea.raw.dump() + (controller.isTaskBusy(tarea.id) ? "o" : "");
  return firma;
}

void TableroDeslizable::construir() {
  MobileWorkspaceController& controller = contexto_.controller;
  columnas_ = columnasDeMiTablero(controller.columnas(), OrdenMiTablero::instancia());
  std::vector<std::string> claves;
  for (const ColumnaDelTablero& columna : columnas_) claves.push_back(columna.clave());
  // The extra page comes last and has no entry in columnas_, so an index equal to columnas_.size()
  // is valid and means that page. Code reading columnas_[indice_] must check the bound first.
  if (controller.columnas()) claves.push_back(kPaginaNuevaColumna);
  // Columns can disappear between calls, so the index is settled against the new number of pages
  // before the chips and the pager use it.
  indice_ = paginaVigente(indice_, claves.size());
  const bool enColumna = indice_ < columnas_.size() && columnas_[indice_].estado.has_value();
  // The state in view is published for the other holders of the context. One of the user's own
  // columns or the new-column page has no state and counts as pending.
  contexto_.estadoVisible.setValue(enColumna ? *columnas_[indice_].estado : TaskWorkflow::pending);
  ponerChips(columnas_);
  const bool telefono = esTelefono(*this);
  // Phone pages have another header and other margins. Forgetting the signatures makes the loop
  // below renew each live column page, even though its tasks are the same.
  if (telefono_ != telefono) firmas_.clear();
  telefono_ = telefono;
  paginador_->ponerPaginas(claves);
  // The pages kept by the pager show what changed once built again.
  for (const ColumnaDelTablero& columna : columnas_) {
    const std::string clave = columna.clave();
    // Pages the pager does not hold are skipped; pagina builds them from current data when they
    // are asked for. It also records the signature compared here.
    if (paginador_->paginaViva(clave) == nullptr) continue;
    auto hecha = firmas_.find(clave);
    if (hecha == firmas_.end() || hecha->second != firmaDe(columna)) paginador_->renovar(clave);
  }
  // Without this check each notification would order another move, even when the pager is already
  // at that page or on its way there.
  if (paginador_->destino() != static_cast<int>(indice_)) paginador_->irA(static_cast<int>(indice_));
}

void TableroDeslizable::ponerChips(const std::vector<ColumnaDelTablero>& columnas) {
  const bool telefono = esTelefono(*this);
  std::vector<ChipDeColumna::Datos> todos;
  // The first pass only gathers the data and its signature. On a phone, a chosen column with key
  // "a", name "Ideas", colour 5 and 2 tasks gives "t|a:Ideas:5:2*"; the star makes a change of
  // page rebuild the row, and the leading "t" does the same for a change of layout.
  std::string firma = telefono ? "t" : "";
  for (std::size_t i = 0; i < columnas.size(); ++i) {
    const ColumnaDelTablero& columna = columnas[i];
    const AspectoDeColumna aspecto = aspectoDe(*this, columna);
    todos.push_back({columna.clave(), columna.nombre(), aspecto.icono, aspecto.color,
                     static_cast<int>(tareasDe(contexto_.controller, columna).size()), i == indice_});
    firma += "|" + todos.back().clave + ":" + todos.back().nombre + ":" + std::to_string(aspecto.color) + ":" +
             std::to_string(todos.back().cuenta) + (todos.back().elegido ? "*" : "");
  }
  // A row rebuilt on every notification would lose a tap given meanwhile.
  if (firma == firmaDeChips_) return;
  firmaDeChips_ = firma;
  vaciar(chips_);
  for (std::size_t i = 0; i < columnas.size(); ++i) {
    const ColumnaDelTablero& columna = columnas[i];
    ChipDeColumna::Datos datos = todos[i];
    // The menu is made in this second pass because a first pass that ends early would leave a
    // widget with no parent. Only the chosen chip has it, and only on a phone, where the page has
    // no header to hold it.
    if (telefono && datos.elegido && columna.propia)
      datos.menu = Gtk::make_managed<MenuColumnaPropia>(contexto_.controller, *columna.propia,
                                                        coloresDelTema(*this).legible(datos.color), false);
    auto& chip = *Gtk::make_managed<ChipDeColumna>(datos, [this, i] {
      // The tap only moves the pager. The index changes when the pager settles, through the same
      // path as a swipe.
      if (paginador_->mostrandoPaginas()) paginador_->irA(static_cast<int>(i), kToqueDeChipMs, salidaCubica);
    });
    chips_.pack_start(chip, Gtk::PACK_SHRINK);
  }
  chips_.show_all();
}

void TableroDeslizable::alAsentar(int indice) {
  if (indice < 0) return;
  // Stored at once, not in the idle call, so that a notification arriving in between does not make
  // construir send the pager back to the former page.
  indice_ = static_cast<std::size_t>(indice);
  // Out of the pager's own signal, which may come from a page's gesture.
  Glib::signal_idle().connect_once(sigc::track_obj(
      [this] {
        construir();
        // The new-column page has no chip to centre. For the others the key is passed on instead
        // of the index, since the order may change before the second idle call.
        if (indice_ >= columnas_.size()) return;
        const std::string clave = columnas_[indice_].clave();
        // Once the new chips are laid out.
        Glib::signal_idle().connect_once(sigc::track_obj([this, clave] { centrarChip(clave); }, *this));
      },
      *this));
}

void TableroDeslizable::centrarChip(const std::string& clave) {
  Gtk::Widget* chip = nullptr;
  for (Gtk::Widget* hijo : chips_.get_children())
    if (hijo->get_name() == "mi-tablero-chip-" + clave) chip = hijo;
  if (chip == nullptr) return;
  const Gtk::Allocation lugar = chip->get_allocation();
  auto ajuste = fila_.get_hadjustment();
  // Puts the middle of the chip in the middle of the view, within the scroll range. A chip at 500,
  // 100 wide, in a view of 360 over a content of 900 gives 550 - 180 = 370, inside 0 to 540; a
  // first chip at 0 would give -130 and stops at 0.
  const double hasta = std::clamp(lugar.get_x() + lugar.get_width() / 2.0 - ajuste->get_page_size() / 2.0,
                                  ajuste->get_lower(), ajuste->get_upper() - ajuste->get_page_size());
  // An earlier centring is stopped before the position is read, so that two animations do not
  // write to the same adjustment.
  centrado_.cancel();
  const double desde = ajuste->get_value();
  // Jumps straight to the place when animations are off, when no frames are being drawn to drive
  // one, or when the distance is under half a pixel.
  if (!hayAnimaciones(*this) || !cuadrosDeFila_->dibujando() || std::abs(hasta - desde) < 0.5) {
    ajuste->set_value(hasta);
    return;
  }
  // The start time is taken from the first frame, so a delay before drawing does not eat into the
  // movement. A frame 110 ms later gives t = 0.5 of the 220, which salidaCubica then eases; t is
  // held at 1 for late frames.
  auto inicio = std::make_shared<std::optional<std::int64_t>>();
  centrado_ = cuadrosDeFila_->cadaCuadro([this, ajuste, desde, hasta, inicio](std::int64_t ms) {
    if (!*inicio) *inicio = ms;
    const double t = std::min(1.0, static_cast<double>(ms - **inicio) / kCentradoDeChipMs);
    ajuste->set_value(desde + (hasta - desde) * salidaCubica(t));
    if (t >= 1) centrado_.cancel();
  });
}

Gtk::Widget& TableroDeslizable::pagina(const std::string& clave) {
  if (clave == kPaginaNuevaColumna) return paginaNuevaColumna();
  const auto columna = columnaDe(clave);
  // A key that has left the columns still gets a widget, because the pager needs a reference back;
  // an empty box serves.
  if (!columna) return *Gtk::make_managed<Gtk::Box>();
  // Recorded as the page is made, so that construir can tell later whether this very page is out
  // of date.
  firmas_[clave] = firmaDe(*columna);
  return paginaDeColumna(*columna);
}

Gtk::Widget& TableroDeslizable::paginaDeColumna(const ColumnaDelTablero& columna) {
  instalarEstilosDeSeccion();
  MobileWorkspaceController& controller = contexto_.controller;
  const std::string clave = columna.clave();
  const bool telefono = esTelefono(*this);
  const AspectoDeColumna aspecto = aspectoDe(*this, columna);
  const std::vector<MobileTask> tareas = tareasDe(controller, columna);
  const std::string rotulo = columna.nombre() + ", " + std::to_string(tareas.size());

  auto& pagina = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  pagina.set_name("mi-tablero-columna-" + clave);
  pagina.property_margin() = 8;
  // The room for the floating button lies outside the section on wide layouts. On a phone it goes
  // under the last row instead, so the section reaches the bottom and its tasks scroll through
  // that space.
  if (!telefono) pagina.set_margin_bottom(kLibreAbajo);
  pagina.get_style_context()->add_class("resumen-seccion");
  if (telefono) {
    auto& franja = *Gtk::make_managed<Gtk::DrawingArea>();
    franja.set_name("mi-tablero-franja-" + clave);
    franja.set_size_request(-1, 4);
    franja.get_accessible()->set_role(Atk::ROLE_HEADING);
    // The strip shows just a colour, as the chip above already names the column. Its heading role
    // and label give a screen reader the name and count it lacks.
    franja.get_accessible()->set_name(rotulo);
    const Argb color = aspecto.color;
    franja.signal_draw().connect([&franja, color](const Cairo::RefPtr<Cairo::Context>& cr) {
      trazarRectanguloRedondeado(cr, 0, 0, franja.get_allocated_width(), franja.get_allocated_height(), 2);
      usarColor(cr->cobj(), color);
      cr->fill();
      return true;
    });
    pagina.pack_start(franja, Gtk::PACK_SHRINK);
  } else {
    OpcionesDeEncabezado deEncabezado;
    deEncabezado.name = columna.nombre();
    deEncabezado.color = aspecto.color;
    deEncabezado.count = static_cast<int>(tareas.size());
    deEncabezado.icon = aspecto.icono;
    // Only the user's own columns get a menu. The column is copied into the maker, because it may
    // be called after columnas_ has been replaced.
    if (columna.propia)
      deEncabezado.trailing = [&controller, propia = *columna.propia](Argb tinta) -> Gtk::Widget* {
        return Gtk::make_managed<MenuColumnaPropia>(controller, propia, tinta, false);
      };
    pagina.pack_start(*Gtk::make_managed<TaskColumnHeader>(std::move(deEncabezado)), Gtk::PACK_SHRINK);
  }

  auto& filas = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  filas.property_margin() = 8;
  if (telefono) filas.set_margin_bottom(kLibreAbajo);
  if (tareas.empty()) {
    Gtk::Label& vacio = textoDelResumen(
        columna.estado ? textoDeSeccionVacia(*columna.estado, true) : textoDeColumnaPropiaVacia(false), 13, 400, true);
    vacio.set_name("vacio-deslizable-" + clave);
    vacio.set_line_wrap(true);
    filas.pack_start(vacio, Gtk::PACK_SHRINK);
  }
  for (const MobileTask& tarea : tareas) {
    OpcionesDeFila deFila;
    // The row keeps its own copies of the callback and the task, so a tap does not depend on lists
    // rebuilt since.
    deFila.onTap = [abrir = contexto_.abrirTarea, tarea] {
      if (abrir) abrir(tarea);
    };
    deFila.controller = &controller;
    // Under one of the user's own columns the tasks can be in different states, so each row tells
    // its own; in a state column the column already does.
    deFila.showState = columna.propia.has_value();
    deFila.lugar = clave;
    filas.pack_start(*Gtk::make_managed<TaskRow>(tarea, std::move(deFila)), Gtk::PACK_SHRINK);
  }
  auto& desplazable = *Gtk::make_managed<Gtk::ScrolledWindow>();
  desplazable.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  desplazable.set_vexpand(true);
  desplazable.add(filas);
  Gtk::Widget& conTiron = tirarParaActualizar(desplazable, controller);
  // The list's scroll outlives the page, which the pager drops when it goes
  // far.
  auto ajuste = desplazable.get_vadjustment();
  const double guardado = desplazamientos_.count(clave) ? desplazamientos_[clave] : 0;
  // A new list has no range until its rows are laid out, so the offset waits until it fits. With
  // 400 saved and a view of 600, a content of 800 allows only 200 and is passed over; one of 1300
  // allows 700 and the offset is set. The shared flag limits this to once, so later growth does
  // not pull the user back.
  ajuste->signal_changed().connect([ajuste, guardado, puesto = std::make_shared<bool>(false)] {
    if (*puesto || ajuste->get_upper() - ajuste->get_page_size() < guardado) return;
    *puesto = true;
    ajuste->set_value(guardado);
  });
  // Tied to the board, which owns the map, since the adjustment may outlive it. The saved value
  // used above is a copy, so writes made here before it is restored do not alter it.
  ajuste->signal_value_changed().connect(
      sigc::track_obj([this, ajuste, clave] { desplazamientos_[clave] = ajuste->get_value(); }, *this));
  // The pull to refresh holds the list: it is what goes on the page.
  pagina.pack_start(conTiron, Gtk::PACK_EXPAND_WIDGET);
  pagina.show_all();
  return pagina;
}

// Its content does not depend on the tasks or columns, so construir keeps no signature for it and
// does not renew it.
Gtk::Widget& TableroDeslizable::paginaNuevaColumna() {
  instalarEstilosDeSeccion();
  MobileWorkspaceController& controller = contexto_.controller;
  auto& pagina = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto& tarjeta = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  tarjeta.set_name("mi-tablero-pagina-nueva-columna");
  tarjeta.get_style_context()->add_class("resumen-seccion");
  tarjeta.property_margin() = 8;
  auto& dentro = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  dentro.property_margin() = 16;
  dentro.pack_start(textoDelResumen("Tus columnas", 15, 700), Gtk::PACK_SHRINK);
  Gtk::Label& texto =
      textoDelResumen("Sumá columnas tuyas para ordenar tus tareas a tu manera. Solo las ves vos.", 13, 400, true);
  texto.set_line_wrap(true);
  dentro.pack_start(texto, Gtk::PACK_SHRINK);
  // Makes a bordered button, packs it into the card in calling order and returns it so that the
  // caller can connect the click. It holds `dentro` by reference and is used only within this
  // function.
  auto boton = [&dentro](const char* clave, const char* icono, const char* rotulo) -> Gtk::Button& {
    auto& b = *Gtk::make_managed<Gtk::Button>();
    b.set_name(clave);
    b.get_style_context()->add_class("zavilo-borde");
    auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    fila.pack_start(iconoDeTablero(icono, 16), Gtk::PACK_SHRINK);
    fila.pack_start(*Gtk::make_managed<Gtk::Label>(rotulo), Gtk::PACK_SHRINK);
    b.add(fila);
    b.get_accessible()->set_name(rotulo);
    dentro.pack_start(b, Gtk::PACK_SHRINK);
    return b;
  };
  boton("mi-tablero-deslizable-nueva-columna", "list-add-symbolic", "Nueva columna")
      .signal_clicked()
      .connect([this, &controller] { spawn(crearColumna(*this, controller), "[resumen] "); });
  boton("mi-tablero-deslizable-ordenar", "view-sort-ascending-symbolic", "Ordenar columnas")
      .signal_clicked()
      .connect([this, &controller] { spawn(mostrarOrdenarColumnas(*this, controller), "[resumen] "); });
  tarjeta.pack_start(dentro, Gtk::PACK_SHRINK);
  pagina.pack_start(tarjeta, Gtk::PACK_SHRINK);
  pagina.show_all();
  return pagina;
}

Gtk::Widget& vistaTablero(const ContextoDeMiTablero& contexto) {
  auto& vista = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  vista.set_name("mi-tablero-vista-deslizable");
  // The title row has to stay the first child: the idle call below replaces everything after it
  // when the layout changes.
  auto& cabecera = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  Gtk::Label& titulo = textoDelResumen("Tus tareas", 14, 600);
  titulo.set_name("mi-tablero-titulo-tus-tareas");
  titulo.set_hexpand(true);
  fila.pack_start(titulo, Gtk::PACK_EXPAND_WIDGET);
  fila.pack_start(*Gtk::make_managed<BarraDeVista>(contexto.controller), Gtk::PACK_SHRINK);
  cabecera.pack_start(fila, Gtk::PACK_SHRINK);
  cabecera.set_margin_start(16);
  cabecera.set_margin_end(16);
  vista.pack_start(cabecera, Gtk::PACK_SHRINK);
  auto& tablero = *Gtk::make_managed<TableroDeslizable>(contexto);
  vista.pack_start(tablero, Gtk::PACK_EXPAND_WIDGET);
  // The help differs on a phone; the window's width decides it once laid out.
  auto ayuda = std::make_shared<std::optional<bool>>();
  // The remembered value starts empty, which equals neither true nor false, so the first
  // allocation adds a help line in either layout. After that, only crossing the phone's width
  // limit does.
  vista.signal_size_allocate().connect([&vista, &cabecera, ayuda](Gtk::Allocation&) {
    const bool telefono = esTelefono(vista);
    if (*ayuda == telefono) return;
    *ayuda = telefono;
    // Children are not changed during the allocation itself. The call is tied to the header, so it
    // is dropped if the view goes away first.
    Glib::signal_idle().connect_once(sigc::track_obj(
        [&cabecera, telefono] {
          const auto hijos = cabecera.get_children();
          for (std::size_t i = 1; i < hijos.size(); ++i) {
            cabecera.remove(*hijos[i]);
            // Removing a child only takes it out of the box; its destruction is handed over
            // separately.
            destruirLuego(*hijos[i]);
          }
          cabecera.set_margin_top(8);
          cabecera.set_margin_bottom(telefono ? 4 : 8);
          if (telefono) {
            // The phone's line can be closed for good to win back its height, while the wider
            // layout has a plain label that stays.
            cabecera.pack_start(*Gtk::make_managed<AyudaDescartable>(AyudaDeMiTablero::tablero(),
                                                                     "Mantené apretada una tarea para moverla."),
                                Gtk::PACK_SHRINK);
          } else {
            Gtk::Label& linea = textoDelResumen(
                "Deslizá para cambiar de columna. Mantené apretada una tarea para moverla.", 12, 400, true);
            linea.set_margin_top(4);
            linea.set_xalign(0);
            linea.set_line_wrap(true);
            cabecera.pack_start(linea, Gtk::PACK_SHRINK);
          }
          cabecera.show_all();
        },
        cabecera));
  });
  vista.show_all();
  return vista;
}

}  // namespace zavilo
