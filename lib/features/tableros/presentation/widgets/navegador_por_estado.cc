/*
 * Shows a board by state as swipeable pages under a header, and turns swipes, drags and long
 * presses on cards into calls to the functions its owner passes to `mostrar`. Those entries are
 * kept in `e_`; `sincronizar` derives the pages from them, picks the one in view and updates the
 * live ones in place. Pages and rows read `e_` through the navigator, but each page keeps a copy
 * of the columns it shows. During a drag new entries are stored without touching the pages, and
 * the end of the drag brings them up to date.
 */
#include "features/tableros/presentation/widgets/navegador_por_estado.h"

#include <algorithm>
#include <cmath>

#include <glibmm/main.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include "core/media/superficie_de_imagen.h"
#include "core/navegacion/navegador.h"
#include "core/widgets/animaciones.h"
#include "core/widgets/acciones_accesibles.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/lista_bajo_demanda.h"
#include "core/widgets/pintura.h"
#include "core/widgets/toaster.h"
#include "core/widgets/vistas_pequenas.h"
#include "features/tableros/domain/estado_de_tablero.h"
#include "features/tableros/presentation/widgets/cabecera_por_estado.h"
#include "features/tableros/presentation/widgets/estilos_de_tablero.h"
#include "features/tableros/presentation/widgets/mover_tarea.h"

namespace zavilo {
namespace {

// Tags the pieces these pages lift; the drop targets refuse a piece of another type.
constexpr const char* kTipoDeItem = "item-por-estado";
// How far the pointer must get from its first reported position for a long press to count as a
// drag: at 12 it is still a press, beyond that it has moved.
constexpr double kMovido = 12;
constexpr int kDuracionDeIrA = 260;
constexpr int kSaltoMaximo = 3;

// Points into the vector passed in, so it holds only until that vector changes; `actualizar`
// copies what it finds straight away. Null when the state is not listed.
const EstadoDeIds* estadoDe(const std::vector<EstadoDeIds>& estados, TaskWorkflow estado) {
  for (const EstadoDeIds& e : estados)
    if (e.estado == estado) return &e;
  return nullptr;
}

std::string iconoDeEstado(TaskWorkflow estado) {
  // There is no default case, so a compiler can point out a state added later; `completed` leaves
  // by the return at the end, which also covers a value outside the enum.
  switch (estado) {
    case TaskWorkflow::pending:
      return "alarm-symbolic";
    case TaskWorkflow::active:
      return "media-playback-start-symbolic";
    case TaskWorkflow::completed:
      break;
  }
  return "emblem-ok-symbolic";
}

// A section's subtitle: a short bar in the state's colour, the column's
// name (muted, one line) and its count; one heading for screen readers.
Gtk::Widget& subrotulo(const std::string& clave, const std::string& nombreDeColumna, int cantidad, Argb color) {
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  fila.set_name(clave);
  fila.set_margin_start(16);
  fila.set_margin_end(16);
  fila.set_margin_top(12);
  fila.set_margin_bottom(4);
  auto& barra = *Gtk::make_managed<Gtk::DrawingArea>();
  barra.set_size_request(14, 4);
  barra.set_valign(Gtk::ALIGN_CENTER);
  // The colour is captured by value because drawing happens long after this function has returned.
  barra.signal_draw().connect([color](const Cairo::RefPtr<Cairo::Context>& cr) {
    usarColor(cr->cobj(), color);
    cr->paint();
    return true;
  });
  fila.pack_start(barra, Gtk::PACK_SHRINK);
  auto& nombreL = *Gtk::make_managed<Gtk::Label>(nombreDeColumna);
  nombreL.set_ellipsize(Pango::ELLIPSIZE_END);
  nombreL.get_style_context()->add_class("dim-label");
  fila.pack_start(nombreL, Gtk::PACK_SHRINK);
  auto& n = *Gtk::make_managed<Gtk::Label>(std::to_string(cantidad));
  n.get_style_context()->add_class("dim-label");
  fila.pack_start(n, Gtk::PACK_SHRINK);
  fila.get_accessible()->set_role(Atk::ROLE_HEADING);
  fila.get_accessible()->set_name(etiquetaDeSubrotulo(nombreDeColumna, cantidad));
  fila.show_all();
  return fila;
}

// A card's row on a page: what a long press lifts, and the action
// assistive technologies ask of it instead ("Mover a…", the chooser).
class FilaDeItem : public ConAccionesDeMovida, public Gtk::EventBox {
 public:
  // Glib::ObjectBase is a virtual base, so this class has to initialise it itself; the name makes
  // gtkmm register a GType of its own for the row. An empty `elegir` adds no action.
  explicit FilaDeItem(std::function<void()> elegir) : Glib::ObjectBase("ZaviloFilaPorEstado") {
    set_visible_window(false);
    if (elegir) ponerAccionesAccesibles(*this, {{"Mover a…", "Mover a…", nullptr, std::move(elegir)}});
  }
};

}  // namespace

// One page: the cards of its columns in a list built on demand (sections per
// column on a page of several), or the empty block; the whole page, or each
// section of a split state, is a drop target outlined while it holds an item
// it accepts. Its content follows every `mostrar` of the pager in place, so
// its scroll survives a notification.
class NavegadorDeIds::Pagina : public Gtk::Overlay {
 public:
  Pagina(NavegadorDeIds& nav, PaginaNav pagina) : nav_(nav), pagina_(std::move(pagina)) {
    set_name(pagina_.texto());
    // Keeps a show_all from above from revealing the outline, which `resaltar` alone shows and
    // hides.
    contorno_.set_no_show_all(true);
    contorno_.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) { return pintarContorno(cr); });
    add_overlay(contorno_);
    // The outline covers the whole page, so pointer events must pass through it to reach the cards
    // underneath.
    set_overlay_pass_through(contorno_, true);
    actualizar();
  }

  const PaginaNav& pagina() const { return pagina_; }

  // Brings the page in line with the navigator's entries. It takes copies of the state and its
  // columns, so section indexes keep matching the rows on show even when newer entries arrive
  // during a drag.
  void actualizar() {
    const EntradasDelNavegador& e = nav_.e_;
    const EstadoDeIds* estado = estadoDe(e.estados, pagina_.estado);
    // A state absent from the entries is treated as one without columns, which ends in the empty
    // block.
    estado_ = estado ? *estado : EstadoDeIds{pagina_.estado, {}, false};
    columnas_.clear();
    for (const auto* c : columnasDePagina(estado_, pagina_)) columnas_.push_back(*c);
    // True for a page without a column, and also for one whose column is not the single one found,
    // which is then named as the whole state instead of after a column that is not there.
    const bool todas = !pagina_.columnaId || columnas_.size() != 1 || columnas_[0].id != *pagina_.columnaId;
    secciones_ = todas && estado_.columnas.size() >= 2;
    int cantidad = 0;
    for (const auto& c : columnas_) cantidad += static_cast<int>(c.items.size());
    std::vector<std::string> claves;
    seccionDeClave_.clear();
    // Keys are "s:" for a subtitle and "t:" for a card, both mapped to their section. Column "a"
    // with t1 and t2 and an empty column "b" give s:a, t:t1, t:t2, s:b, fin, where t:t2 maps to 0
    // and s:b to 1. "fin" stays out of the map.
    for (std::size_t s = 0; s < columnas_.size(); ++s) {
      if (secciones_) {
        claves.push_back("s:" + columnas_[s].id);
        seccionDeClave_[claves.back()] = static_cast<int>(s);
      }
      for (const std::string& id : columnas_[s].items) {
        claves.push_back("t:" + id);
        seccionDeClave_[claves.back()] = static_cast<int>(s);
      }
    }
    claves.push_back("fin");
    // Cards decide, not columns: a state with several columns and no card shows the empty block,
    // without subtitles.
    if (cantidad > 0) {
      if (!lista_) ponerLista();
      lista_->set_name(e.prefijo + "lista-" + std::string(wireCode(pagina_.estado)) + "-" +
                       (todas ? std::string("todas") : *pagina_.columnaId));
      lista_->get_accessible()->set_name("Tareas de " + (todas ? std::string(nombre(pagina_.estado)) : columnas_[0].nombre));
      // A key stays the same when its task changes, so comparing keys cannot tell that a card is
      // out of date; the present rows are renewed before the new keys go in.
      for (const std::string& clave : lista_->disposicion().claves()) lista_->renovar(clave);
      lista_->ponerClaves(std::move(claves));
    } else {
      // Built afresh on each update, since its text and bottom space are fixed when it is built.
      ponerVacio();
    }
    // Repeated on each update because the widget that receives drops may be a new one, and the
    // page may have gained or lost its sections.
    registrarDestino();
  }

 private:
  void cambiarContenido(Gtk::Widget& nuevo) {
    // An overlay takes a single main child, so the old one has to leave before the new one is
    // added.
    if (Gtk::Widget* viejo = get_child()) {
      remove();
      destruirLuego(*viejo);
    }
    // The owner may wrap the content or return null to leave it as it is. `lista_` and `vacio_`
    // keep pointing to the inner widget, which is the one that receives drops.
    Gtk::Widget* envuelto = nav_.e_.envolver ? nav_.e_.envolver(nuevo) : nullptr;
    add(envuelto ? *envuelto : nuevo);
    get_child()->show_all();
  }

  void ponerLista() {
    // The list asks for rows by key when it needs them, and `fila` looks them up in `columnas_`
    // and `seccionDeClave_`; that is why `actualizar` fills both before it hands over the keys.
    lista_ = Gtk::make_managed<ListaBajoDemanda>([this](const std::string& clave) -> Gtk::Widget& { return fila(clave); },
                                                 110);
    lista_->set_vexpand(true);
    vacio_ = nullptr;
    cambiarContenido(*lista_);
  }

  void ponerVacio() {
    lista_ = nullptr;
    const EntradasDelNavegador& e = nav_.e_;
    // Set only on a page of one column, so the owner can word the empty text for that column; null
    // means the whole state.
    const ColumnaNav<std::string>* columna =
        pagina_.columnaId && columnas_.size() == 1 && columnas_[0].id == *pagina_.columnaId ? &columnas_[0] : nullptr;
    const auto [titulo, mensaje] = e.vacio ? e.vacio(pagina_.estado, columna) : std::pair<std::string, std::string>{};
    OpcionesDeEstadoVacio o;
    o.titulo = titulo;
    o.mensaje = mensaje;
    o.compacto = true;
    auto& bloque = *Gtk::make_managed<EmptyState>(std::move(o));
    bloque.set_name(e.prefijo + "vacio-columna");
    bloque.set_valign(Gtk::ALIGN_CENTER);
    auto& scroll = *Gtk::make_managed<Gtk::ScrolledWindow>();
    scroll.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroll.set_can_focus(false);
    auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    caja.set_margin_bottom(static_cast<int>(e.espacioInferior));
    caja.pack_start(bloque, Gtk::PACK_EXPAND_WIDGET);
    // The whole visible page stays a drop area.
    scroll.signal_size_allocate().connect([&caja, espacio = e.espacioInferior](Gtk::Allocation& a) {
      // The block's height plus its bottom margin fills the view: with 600 visible and 80 of lower
      // space the box asks for 520, and the margin adds the rest.
      const int alto = std::max(0, a.get_height() - static_cast<int>(espacio));
      int ancho = 0, pedido = 0;
      caja.get_size_request(ancho, pedido);
      // Asking for a size queues another allocation, which calls this handler again; setting it
      // only when it differs ends that loop.
      if (pedido != alto) caja.set_size_request(-1, alto);
    });
    scroll.add(caja);
    vacio_ = &scroll;
    cambiarContenido(scroll);
  }

  Gtk::Widget& fila(const std::string& clave) {
    const EntradasDelNavegador& e = nav_.e_;
    if (clave == "fin") {
      auto& espacio = *Gtk::make_managed<Gtk::Box>();
      // Leaves room under the last card, at least 1 high so the row still has a size when there is
      // no lower space.
      espacio.set_size_request(-1, std::max(1, static_cast<int>(e.espacioInferior)));
      return espacio;
    }
    // The list is in place only while some column has cards, so there is a section 0 to fall back
    // on for a key missing from the map.
    const int s = seccionDeClave_.count(clave) ? seccionDeClave_.at(clave) : 0;
    const ColumnaNav<std::string>& columna = columnas_.at(static_cast<std::size_t>(s));
    if (clave.rfind("s:", 0) == 0)
      return subrotulo(e.prefijo + "subrotulo-" + columna.id, columna.nombre, static_cast<int>(columna.items.size()),
                       colorDeEstadoLegible(nav_, pagina_.estado));
    return filaDeItem(clave.substr(2));
  }

  Gtk::Widget& filaDeItem(const std::string& id) {
    // The callbacks below capture the navigator and not `this`, so they do not depend on the page
    // that built the row.
    NavegadorDeIds& nav = nav_;
    const EntradasDelNavegador& e = nav.e_;
    const bool movible = e.puedeMover && e.puedeMover(id);
    std::function<void()> alPresionar;
    // A card that cannot be moved gets no drag source further down, so its own press handler
    // offers the chooser. For a movable one the navigator does so when a long press ends in place.
    if (!movible) alPresionar = [&nav, id] {
      if (nav.e_.elegirDestino) nav.e_.elegirDestino(id);
    };
    // The owner must provide `tarjeta`: it is called without the check that the optional functions
    // get.
    Gtk::Widget* tarjeta = &e.tarjeta(id, alPresionar);
    const ZaviloColors colores = coloresDelTema(nav);
    // The swipe target towards one side, 1 forward and -1 back. There is none when the board has
    // no place that way, the card is not movable or the owner would refuse the drop, and with
    // neither side the card is not wrapped.
    auto objetivo = [&](int direccion) -> std::optional<TaskMoveTarget<DestinoNav>> {
      const std::optional<DestinoNav> d = nav.destinoAlDeslizar(id, direccion);
      if (!d || !movible || !e.puedeSoltar || !e.puedeSoltar(id, d->estado, d->columnaId)) return std::nullopt;
      // A swipe that changes state shows the icon of the state it leads to; one between columns of
      // the same state shows an arrow in its direction.
      const std::string icono = d->cambiaDeEstado ? iconoDeEstado(d->estado)
                                                  : (direccion > 0 ? "go-next-symbolic" : "go-previous-symbolic");
      return TaskMoveTarget<DestinoNav>{*d, d->nombre, icono, workflowColor(colores, d->estado)};
    };
    const auto adelante = objetivo(1), atras = objetivo(-1);
    if (adelante || atras) {
      // After the event that asked for it: the move rebuilds the page.
      auto alMover = [&nav, id, vida = nav.vida_.token()](DestinoNav destino) {
        // The token is tested when the idle call runs, as the navigator may have been destroyed
        // since the swipe.
        Glib::signal_idle().connect_once([&nav, id, destino, vida] {
          if (vida) nav.deslizarA(id, destino);
        });
      };
      // The swipe wrapper takes the card's place in the row, so it is given the card's accessible
      // name too.
      const std::string nombreDeTarjeta = tarjeta->get_accessible()->get_name();
      tarjeta = Gtk::make_managed<TaskSwipeToMove<DestinoNav>>(e.prefijo + id, *tarjeta, std::move(alMover), adelante,
                                                               atras, true, 12, "Avanzar a", "Volver a");
      tarjeta->get_accessible()->set_name(nombreDeTarjeta);
    }
    std::function<void()> elegir;
    if (movible) elegir = [&nav, id] {
      if (nav.e_.elegirDestino) nav.e_.elegirDestino(id);
    };
    auto& fila = *Gtk::make_managed<FilaDeItem>(std::move(elegir));
    fila.set_name(e.prefijo + "tarea-" + id);
    fila.set_margin_start(16);
    fila.set_margin_end(16);
    fila.set_margin_top(4);
    fila.set_margin_bottom(4);
    fila.add(*tarjeta);
    if (movible) {
      OpcionesDePieza o;
      o.opacidadEnSuLugar = 0.35;
      o.opacidadDeCopia = 0.92;
      o.presionLarga = &nav.reloj_;
      // The page's key goes along so the navigator can have the pager hold on to the page the card
      // was lifted from.
      o.alLevantar = [&nav, id, clave = pagina_.texto()] { nav.empezarArrastre(id, clave); };
      o.alArrastrar = [&nav](double x, double y) { nav.alMoverPuntero(x, y); };
      o.alTerminar = [&nav](bool) -> std::optional<double> {
        nav.terminarArrastre();
        return std::nullopt;
      };
      // The row is the source, not the card, so the swipe wrapper is lifted together with it.
      nav.arrastre_.fuente(fila, {kTipoDeItem, id, -1}, std::move(o));
    }
    fila.show_all();
    return fila;
  }

  // The page as one target, or each section of a split state.
  void registrarDestino() {
    // Relies on `actualizar` having just set one of the two: without a list there is an empty
    // block.
    Gtk::Widget& zona = lista_ ? static_cast<Gtk::Widget&>(*lista_) : *vacio_;
    NavegadorDeIds& nav = nav_;
    const TaskWorkflow estado = pagina_.estado;
    DestinoDeArrastre d;
    if (secciones_ && estado_.dividido && lista_) {
      // Takes any card here because the answer depends on the section under the pointer, which
      // `lugares.en` works out with the owner.
      d.acepta = [](const PiezaArrastrada& p) { return p.tipo == kTipoDeItem; };
      d.lugares.en = [this, &nav, estado](const PiezaArrastrada& p, double, double y) -> std::optional<int> {
        if (!lista_) return std::nullopt;
        const std::optional<std::string> clave = lista_->claveEn(y);
        // The closing space and the area below the rows have no section, so they count as the last
        // one: with two columns, a drop on "fin" gives 1. With no columns the result is -1,
        // refused just below.
        const int s = clave && seccionDeClave_.count(*clave) ? seccionDeClave_.at(*clave)
                                                              : static_cast<int>(columnas_.size()) - 1;
        if (s < 0) return std::nullopt;
        const std::string& columna = columnas_[static_cast<std::size_t>(s)].id;
        if (!nav.e_.puedeSoltar || !nav.e_.puedeSoltar(p.id, estado, columna)) return std::nullopt;
        return s;
      };
      d.lugares.alSostener = [this](std::optional<int> s) {
        seccionResaltada_ = s;
        resaltar(s.has_value());
      };
      d.lugares.alSoltar = [this, &nav, estado](const PiezaArrastrada& p, int s) {
        // The index comes from an earlier call, so it is checked against the present columns
        // before use.
        if (s < 0 || s >= static_cast<int>(columnas_.size())) return;
        // Raised before the owner is told, so the end of the drag does not also open the chooser,
        // whatever the owner does with the drop.
        nav.soltadoEnDestino_ = true;
        if (nav.e_.alSoltar) nav.e_.alSoltar(p.id, estado, columnas_[static_cast<std::size_t>(s)].id);
      };
    } else {
      // Empty on a page of the whole state, in which case the owner receives no column and settles
      // it alone.
      const std::optional<std::string> columna = pagina_.columnaId;
      d.acepta = [&nav, estado, columna](const PiezaArrastrada& p) {
        return p.tipo == kTipoDeItem && nav.e_.puedeSoltar && nav.e_.puedeSoltar(p.id, estado, columna);
      };
      d.alSostener = [this](bool sostiene) {
        // Without a section the outline goes round the whole page.
        seccionResaltada_.reset();
        resaltar(sostiene);
      };
      d.alSoltar = [&nav, estado, columna](const PiezaArrastrada& p) {
        nav.soltadoEnDestino_ = true;
        if (nav.e_.alSoltar) nav.e_.alSoltar(p.id, estado, columna);
      };
    }
    nav.arrastre_.destino(zona, std::move(d));
  }

  void resaltar(bool si) {
    resaltado_ = si;
    contorno_.set_visible(si);
    contorno_.queue_draw();
  }

  bool pintarContorno(const Cairo::RefPtr<Cairo::Context>& cr) {
    if (!resaltado_) return true;
    // Starts from the whole page, inset by 2 so the line, 2 wide, is not cut at the edges. These
    // values remain if the section has no row to measure.
    double arriba = 2, alto = contorno_.get_allocated_height() - 4;
    if (seccionResaltada_ && lista_) {
      // The section's extent, from its subtitle to its last row.
      const DisposicionDeLista& d = lista_->disposicion();
      // Row positions count from the top of the content, so the scroll is taken off: a section
      // from 300 to 460 with the list scrolled by 120 is outlined from 180, 160 high.
      const double desplazado = lista_->get_vadjustment()->get_value();
      std::optional<double> desde, hasta;
      for (std::size_t i = 0; i < d.claves().size(); ++i) {
        const auto s = seccionDeClave_.find(d.claves()[i]);
        // The keys of a section are contiguous, so its first match gives the top and the last one
        // the bottom.
        if (s == seccionDeClave_.end() || s->second != *seccionResaltada_) continue;
        if (!desde) desde = d.arriba(i);
        hasta = d.arriba(i) + d.alto(i);
      }
      if (desde) arriba = *desde - desplazado, alto = *hasta - *desde;
    }
    usarColor(cr->cobj(), colorDeEstadoLegible(nav_, pagina_.estado));
    cr->set_line_width(2);
    trazarRectanguloRedondeado(cr, 6, arriba, contorno_.get_allocated_width() - 12, alto, 12);
    cr->stroke();
    return true;
  }

  NavegadorDeIds& nav_;
  PaginaNav pagina_;
  EstadoDeIds estado_;
  std::vector<ColumnaNav<std::string>> columnas_;
  bool secciones_ = false;
  std::unordered_map<std::string, int> seccionDeClave_;
  // `lista_` and `vacio_` take turns: setting one clears the other. Both point to managed widgets
  // that the overlay owns through its child.
  ListaBajoDemanda* lista_ = nullptr;
  Gtk::Widget* vacio_ = nullptr;
  Gtk::DrawingArea contorno_;
  bool resaltado_ = false;
  // The section to outline; empty means the whole page.
  std::optional<int> seccionResaltada_;
};

NavegadorDeIds::NavegadorDeIds(Clock& reloj, std::unique_ptr<Cuadros> cuadros)
    : reloj_(reloj),
      paginador_([this](const std::string& clave) -> Gtk::Widget& { return construirPagina(clave); },
                 std::move(cuadros)),
      cabecera_(Gtk::make_managed<CabeceraPorEstado>(paginador_, reloj)),
      arrastre_(*this),
      borde_(reloj, [this](int lado) {
        const int desde = actual_ ? indiceDe(lista_, *actual_).value_or(0) : 0;
        // The side is added to the page in view, and a step past either end does nothing: on the
        // last of three pages, 2 + 1 = 3 is out of range.
        const int hacia = desde + lado;
        if (hacia >= 0 && hacia < static_cast<int>(lista_.size())) irA(lista_[static_cast<std::size_t>(hacia)]);
      }) {
  columna_.pack_start(*cabecera_, Gtk::PACK_SHRINK);
  paginador_.get_accessible()->set_name("Páginas del tablero");
  paginador_.set_hexpand(true);
  paginador_.set_vexpand(true);
  columna_.pack_start(paginador_, Gtk::PACK_EXPAND_WIDGET);
  add(columna_);
  paginador_.signal_movido().connect([this] { alDeslizar(); });
  paginador_.signal_asentado().connect([this](int i) { alAsentar(i); });
  arrastre_.alAcabar([this] {
    // Cleared first, so a `mostrar` set off by the chooser below updates the pages instead of
    // waiting for a drag that is already over.
    const std::optional<std::string> id = std::exchange(arrastrando_, std::nullopt);
    paginador_.retener(std::nullopt);
    // A long press let go in place opens the chooser.
    if (id && !soltadoEnDestino_ && !movido_ && e_.elegirDestino) e_.elegirDestino(*id);
    // Reset only after the chooser's condition has read both flags.
    soltadoEnDestino_ = false;
    movido_ = false;
    // What was shown meanwhile (the drop's own move among it) catches up.
    sincronizar();
  });
  show_all();
}

NavegadorDeIds::~NavegadorDeIds() {
  // The edge timer calls back into this object, so it is stopped first; disposing the token then
  // turns the idle calls still pending into no-ops.
  borde_.parar();
  vida_.dispose();
}

void NavegadorDeIds::mostrar(EntradasDelNavegador entradas) {
  entradas.estados = enOrden(std::move(entradas.estados));
  // Stored even in the middle of a drag, so whether a drop is accepted, and what it does, follows
  // the newest entries while the pages wait.
  e_ = std::move(entradas);
  // A page rebuilt under a lifted card would take its drag with it: the
  // new pages wait for the drop.
  if (arrastrando_) return;
  sincronizar();
}

void NavegadorDeIds::sincronizar() {
  // Changing the pager's pages or position can signal movement; with this flag up, `alDeslizar`
  // does not take it for a swipe by the user.
  sincronizando_ = true;
  lista_ = paginasPorEstado(e_.estados);
  // A different key means another board, as does the first call: the page in view is then chosen
  // afresh instead of carried over.
  const bool reiniciar = !claveVista_ || *claveVista_ != e_.clave;
  claveVista_ = e_.clave;
  const PaginaNav nueva = paginaTrasReconstruir(e_.estados, lista_, actual_, reiniciar);
  const bool cambio = !actual_ || *actual_ != nueva;
  actual_ = nueva;
  std::vector<std::string> claves;
  for (const PaginaNav& p : lista_) claves.push_back(p.texto());
  paginador_.ponerPaginas(claves);
  // Pages not built yet need nothing here, as they read `e_` when they are constructed. The cast
  // also skips the plain box that stands for an unknown key.
  for (const std::string& clave : claves)
    if (auto* pagina = dynamic_cast<Pagina*>(paginador_.paginaViva(clave))) pagina->actualizar();
  const int indice = indiceDe(lista_, nueva).value_or(0);
  // The position is compared as well as the page, because the pager may rest between two: page 1
  // at position 1.4 still has to be brought to 1.
  if (paginador_.pagina() != indice || paginador_.posicion() != indice) paginador_.irA(indice);
  sincronizando_ = false;
  cabecera_->mostrar({e_.estados, nueva, [this](const PaginaNav& p) { irA(p); }, e_.prefijo, e_.menuDeColumna,
                      e_.nuevaColumna});
  despuesDelCuadro([this] { cabecera_->mostrarPestana(false); });
  if (cambio && e_.alCambiarPagina)
    despuesDelCuadro([this, nueva] {
      // Tested again because a later `mostrar` may have replaced the entries before the idle call
      // runs.
      if (e_.alCambiarPagina) e_.alCambiarPagina(nueva);
    });
}

// Looks the key up in `lista_`, so `sincronizar` has to set that list before it passes the keys to
// the pager. An unknown key gets an empty box.
Gtk::Widget& NavegadorDeIds::construirPagina(const std::string& clave) {
  for (const PaginaNav& p : lista_)
    if (p.texto() == clave) return *Gtk::make_managed<Pagina>(*this, p);
  return *Gtk::make_managed<Gtk::Box>();
}

PaginaNav NavegadorDeIds::pagina() const {
  if (actual_) return *actual_;
  // Before the first synchronisation there is no page in view, so the first of the list stands in,
  // or Pendiente when there is none.
  return lista_.empty() ? PaginaNav{TaskWorkflow::pending, std::nullopt} : lista_.front();
}

void NavegadorDeIds::ponerMirando(const PaginaNav& pagina) {
  // `alDeslizar` calls this on each movement of the pager, so the check leaves one notice to the
  // owner per change of page.
  if (actual_ == pagina) return;
  // Set before the owner is called, so a `mostrar` made from that callback starts from the new
  // page.
  actual_ = pagina;
  cabecera_->mostrar({e_.estados, pagina, [this](const PaginaNav& p) { irA(p); }, e_.prefijo, e_.menuDeColumna,
                      e_.nuevaColumna});
  if (e_.alCambiarPagina) e_.alCambiarPagina(pagina);
  despuesDelCuadro([this] { cabecera_->mostrarPestana(true); });
}

void NavegadorDeIds::irA(const PaginaNav& pagina) {
  const std::optional<int> indice = indiceDe(lista_, pagina);
  if (!indice) return;
  // Header and owner change at once, without waiting for the animation to arrive.
  ponerMirando(pagina);
  if (!paginador_.mostrandoPaginas()) {
    paginador_.irA(*indice);
    return;
  }
  const double desde = paginador_.animando() ? paginador_.pagina() : paginador_.posicion();
  // The position is fractional during a swipe, so it is rounded to a page before measuring the
  // jump: 1.6 counts as 2. Jumps that should not be animated, or a desktop with animations off, go
  // straight there.
  if (!hayAnimaciones(*this) || paginacion::saltar(std::round(desde), *indice, kSaltoMaximo)) {
    animando_ = false;
    paginador_.irA(*indice);
    return;
  }
  // Raised before the pager moves, so the pages passed on the way are not reported as visited.
  animando_ = true;
  paginador_.irA(*indice, kDuracionDeIrA, curvaEstandar);
  // When no animation started, nothing would settle later to lower the flag, and swipes would go
  // on being ignored.
  if (!paginador_.animando()) animando_ = false;
}

void NavegadorDeIds::irAEstado(TaskWorkflow estado) {
  if (const std::optional<int> i = primeraDe(lista_, estado)) irA(lista_[static_cast<std::size_t>(*i)]);
}

std::optional<DestinoNav> NavegadorDeIds::destinoAlDeslizar(const std::string& id, int direccion) const {
  // The qualifier is needed: inside the class the plain name finds this method, not the free
  // function.
  return zavilo::destinoAlDeslizar(e_.estados, id, direccion);
}

void NavegadorDeIds::alDeslizar() {
  if (animando_ || sincronizando_) return;
  const int i = paginador_.pagina();
  if (i >= 0 && i < static_cast<int>(lista_.size())) ponerMirando(lista_[static_cast<std::size_t>(i)]);
}

void NavegadorDeIds::alAsentar(int) {
  // However an animation ends, swipes count again.
  if (!paginador_.animando()) animando_ = false;
}

void NavegadorDeIds::despuesDelCuadro(std::function<void()> hacer) {
  Glib::signal_idle().connect_once([this, hacer = std::move(hacer), vida = vida_.token()] {
    // Work for a navigator that has been destroyed or is not on screen at that moment is dropped,
    // not put off.
    if (vida && get_mapped()) hacer();
  });
}

// ---------------------------------------------------------------------------
// Moves

void NavegadorDeIds::deslizarA(const std::string& id, const DestinoNav& destino) {
  // Read before the move, because afterwards the entries may already show the card in its new
  // place and undo needs the old one. A card no longer on the board is not moved.
  const std::optional<DestinoNav> origen = origenDe(e_.estados, id);
  if (!origen || !e_.mover) return;
  const std::optional<Toaster> toaster = Toaster::maybeOf(*this);
  std::optional<std::string> descripcion;
  if (e_.descripcionDeMovida) descripcion = e_.descripcionDeMovida(id, destino);
  // Copied out of `e_`, which a new `mostrar` may replace while the move is under way.
  auto mover = e_.mover;
  // The lambda captures nothing and takes all it needs as parameters: those are kept in the
  // coroutine's frame, while captures would go with the temporary lambda at its first wait.
  spawn(
      [](std::function<Task<bool>(std::string, TaskWorkflow, std::optional<std::string>)> mover,
         std::optional<Toaster> toaster, std::string id, DestinoNav destino, DestinoNav origen,
         std::optional<std::string> descripcion) -> Task<> {
        const bool hecho = co_await mover(id, destino.estado, destino.columnaId);
        if (!hecho || !toaster || !toaster->mounted()) co_return;
        OpcionesDeToast o;
        o.accion = "Deshacer";
        o.descripcion = descripcion;
        // Undo is the same move back: a card taken from column "a" of Pendiente to "b" of another
        // state is sent to Pendiente and "a". It shows no further toast.
        o.onAccion = [mover, id, origen] { spawn(mover(id, origen.estado, origen.columnaId), "[tablero] "); };
        toaster->mostrar("Movida a " + destino.nombre, std::move(o));
      }(std::move(mover), toaster, id, destino, *origen, std::move(descripcion)),
      "[tablero] ");
}

void NavegadorDeIds::empezarArrastre(const std::string& id, const std::string& clavePagina) {
  arrastrando_ = id;
  movido_ = false;
  soltadoEnDestino_ = false;
  inicioDeArrastre_.reset();
  // The page holds the drag's source, so it is retained while the edge turns pages; the end of the
  // drag releases it.
  paginador_.retener(clavePagina);
}

void NavegadorDeIds::alMoverPuntero(double x, double y) {
  if (!inicioDeArrastre_) inicioDeArrastre_ = {x, y};
  // Once set it stays for the rest of the drag, so carrying a card away and back to where it
  // started does not open the chooser.
  if (std::hypot(x - inicioDeArrastre_->first, y - inicioDeArrastre_->second) > kMovido) movido_ = true;
  int ox = 0, oy = 0;
  Gtk::Widget* ventana = get_toplevel();
  if (!ventana || !paginador_.mostrandoPaginas() || !translate_coordinates(*ventana, 0, 0, ox, oy)) return;
  // The pointer arrives in window coordinates, so the navigator's own offset is taken off: x 500
  // with the navigator at 200 is 300 from its left edge.
  borde_.puntero(x - ox, get_allocated_width());
}

void NavegadorDeIds::terminarArrastre() {
  // The drop and the chooser are decided once the drag's drop ran
  // (`alAcabar`).
  borde_.parar();
  inicioDeArrastre_.reset();
}

}  // namespace zavilo
