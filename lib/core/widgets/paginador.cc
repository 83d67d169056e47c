#include "core/widgets/paginador.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include <glibmm/main.h>
#include <gtkmm/container.h>
#include <gtkmm/entry.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include "core/navegacion/navegador.h"
#include "core/widgets/animaciones.h"

namespace zavilo {

// The live pages, each on a window of its own placed at its offset and as
// tall as the pager: the pager's own window clips what lies beyond its
// edges. A page that only moves keeps its allocation (at its window's
// origin), so a turn lays nothing out again; while the pages move, a page
// is painted from a picture of it taken when the move first drew it, until
// something in it asks to be drawn again.
class Paginador::Hoja : public Gtk::Container {
 public:
  explicit Hoja(Paginador& paginador) : paginador_(paginador) {
    set_has_window(false);
    set_hexpand(true);
    set_vexpand(true);
  }
  // Its pages go with it (a destroyed page leaves through `on_remove`).
  ~Hoja() override {
    std::vector<Gtk::Widget*> widgets;
    for (const Hijo& hijo : hijos_) widgets.push_back(hijo.widget);
    for (Gtk::Widget* widget : widgets) gtk_widget_destroy(widget->gobj());
  }

  void poner(Gtk::Widget& widget) {
    hijos_.push_back(Hijo{&widget});
    if (get_realized()) abrirVentana(hijos_.back());
    widget.set_parent(*this);
  }

 protected:
  void forall_vfunc(gboolean, GtkCallback llamada, gpointer datos) override {
    std::vector<Gtk::Widget*> widgets;
    for (const Hijo& hijo : hijos_) widgets.push_back(hijo.widget);
    for (Gtk::Widget* widget : widgets) llamada(widget->gobj(), datos);
  }
  void on_add(Gtk::Widget* widget) override { poner(*widget); }
  void on_remove(Gtk::Widget* widget) override {
    const auto donde = std::find_if(hijos_.begin(), hijos_.end(), [&](const Hijo& h) { return h.widget == widget; });
    if (donde == hijos_.end()) return;
    const bool visible = widget->get_visible();
    widget->unparent();
    cerrarVentana(*donde);
    hijos_.erase(donde);
    if (visible) queue_resize();
  }
  GType child_type_vfunc() const override { return Gtk::Widget::get_type(); }

  void on_realize() override {
    Gtk::Container::on_realize();
    for (Hijo& hijo : hijos_) abrirVentana(hijo);
  }
  void on_unrealize() override {
    Gtk::Container::on_unrealize();
    for (Hijo& hijo : hijos_) cerrarVentana(hijo);
  }
  void on_map() override {
    Gtk::Container::on_map();
    mostrarVentanas();
  }
  void on_unmap() override {
    for (Hijo& hijo : hijos_)
      if (hijo.ventana) gdk_window_hide(hijo.ventana);
    Gtk::Container::on_unmap();
  }

  // The pager takes what it is given: its pages ask nothing of its width.
  void get_preferred_width_vfunc(int& minimo, int& natural) const override { minimo = natural = 0; }
  void get_preferred_height_vfunc(int& minimo, int& natural) const override {
    minimo = natural = 0;
    for (const Hijo& hijo : hijos_) {
      int m = 0, n = 0;
      hijo.widget->get_preferred_height(m, n);
      minimo = std::max(minimo, m);
      natural = std::max(natural, n);
    }
  }

  void on_size_allocate(Gtk::Allocation& espacio) override {
    set_allocation(espacio);
    repartiendo_ = true;
    const double ancho = paginacion::anchoDePagina(espacio.get_width(), paginador_.fraccion_);
    for (Hijo& hijo : hijos_) {
      const auto indice = paginador_.indices_.find(hijo.widget);
      if (indice == paginador_.indices_.end() || !hijo.widget->get_visible()) continue;
      const double borde = paginacion::bordeDePagina(indice->second, paginador_.posicion_, ancho);
      // Whole pixels: a page between two stays sharp while it moves.
      hijo.lugar = Gtk::Allocation(espacio.get_x() + static_cast<int>(std::lround(borde)), espacio.get_y(),
                                   static_cast<int>(std::lround(ancho)), espacio.get_height());
      if (hijo.ventana)
        gdk_window_move_resize(hijo.ventana, hijo.lugar.get_x(), hijo.lugar.get_y(), hijo.lugar.get_width(),
                               hijo.lugar.get_height());
      // On its window the page stands at the origin.
      Gtk::Allocation suyo(hijo.ventana ? 0 : hijo.lugar.get_x(), hijo.ventana ? 0 : hijo.lugar.get_y(),
                           hijo.lugar.get_width(), hijo.lugar.get_height());
      int m = 0, n = 0;
      hijo.widget->get_preferred_height_for_width(suyo.get_width(), m, n);  // GTK asks for a measure first
      hijo.widget->size_allocate(suyo);
    }
    repartiendo_ = false;
    if (get_mapped()) mostrarVentanas();
  }

  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const bool moviendo = paginador_.moviendo();
    for (Hijo& hijo : hijos_) {
      if (!moviendo) {
        hijo.foto.clear();
        hijo.cambios = 0;
        hijo.inquieta = false;
      }
      if (!hijo.widget->get_is_drawable()) continue;
      if (!moviendo || hijo.inquieta || !hijo.ventana) {
        propagate_draw(*hijo.widget, cr);
        continue;
      }
      if (!hijo.foto) fotografiar(hijo);
      const Gtk::Allocation mia = get_allocation();
      cr->save();
      cr->set_source(hijo.foto, hijo.lugar.get_x() - mia.get_x(), hijo.lugar.get_y() - mia.get_y());
      cr->paint();
      cr->restore();
    }
    return false;
  }

 private:
  struct Hijo {
    explicit Hijo(Gtk::Widget* w) : widget(w) {}
    Gtk::Widget* widget;
    GdkWindow* ventana = nullptr;
    Gtk::Allocation lugar;
    Cairo::RefPtr<Cairo::Surface> foto;
    // How often something in it asked to be drawn during this move (a list
    // filling its rows, a first layout): a picture is taken again, until it
    // changes so often that it is drawn itself until the move ends.
    int cambios = 0;
    bool inquieta = false;
  };

  void fotografiar(Hijo& hijo) {
    const int ancho = std::max(1, hijo.lugar.get_width()), alto = std::max(1, hijo.lugar.get_height());
    cairo_surface_t* superficie = gdk_window_create_similar_surface(hijo.ventana, CAIRO_CONTENT_COLOR_ALPHA, ancho, alto);
    hijo.foto = Cairo::RefPtr<Cairo::Surface>(new Cairo::Surface(superficie, true));
    auto lienzo = Cairo::Context::create(hijo.foto);
    gtk_widget_draw(hijo.widget->gobj(), lienzo->cobj());
  }

  // A page's window takes no events of its own: they go on to the pager's.
  void abrirVentana(Hijo& hijo) {
    if (hijo.ventana) return;
    GdkWindowAttr atributos{};
    atributos.window_type = GDK_WINDOW_CHILD;
    atributos.wclass = GDK_INPUT_OUTPUT;
    atributos.visual = gtk_widget_get_visual(GTK_WIDGET(gobj()));
    atributos.x = hijo.lugar.get_x();
    atributos.y = hijo.lugar.get_y();
    atributos.width = std::max(1, hijo.lugar.get_width());
    atributos.height = std::max(1, hijo.lugar.get_height());
    atributos.event_mask = 0;
    hijo.ventana = gdk_window_new(get_window()->gobj(), &atributos, GDK_WA_X | GDK_WA_Y | GDK_WA_VISUAL);
    gtk_widget_register_window(GTK_WIDGET(gobj()), hijo.ventana);
    g_object_set_data(G_OBJECT(hijo.ventana), "zavilo-hoja", this);
    gdk_window_set_invalidate_handler(hijo.ventana, &Hoja::alInvalidar);
    gtk_widget_set_parent_window(hijo.widget->gobj(), hijo.ventana);
  }

  void cerrarVentana(Hijo& hijo) {
    hijo.foto.clear();
    if (!hijo.ventana) return;
    gtk_widget_unregister_window(GTK_WIDGET(gobj()), hijo.ventana);
    gdk_window_destroy(hijo.ventana);
    hijo.ventana = nullptr;
  }

  void mostrarVentanas() {
    for (Hijo& hijo : hijos_) {
      if (!hijo.ventana) continue;
      const bool seVe = hijo.widget->get_mapped();
      if (seVe != static_cast<bool>(gdk_window_is_visible(hijo.ventana))) {
        if (seVe) gdk_window_show_unraised(hijo.ventana);
        else gdk_window_hide(hijo.ventana);
      }
    }
  }

  // What a page redraws as it is laid out again at the same size while it
  // moves shows what its picture shows: only other changes take a new one.
  static void alInvalidar(GdkWindow* ventana, cairo_region_t*) {
    auto* hoja = static_cast<Hoja*>(g_object_get_data(G_OBJECT(ventana), "zavilo-hoja"));
    if (!hoja || !hoja->paginador_.moviendo() || hoja->repartiendo_) return;
    for (Hijo& hijo : hoja->hijos_)
      if (hijo.ventana == ventana && hijo.foto) {
        hijo.foto.clear();
        hijo.inquieta = ++hijo.cambios > kCambiosEnUnMovimiento;
      }
  }

  static constexpr int kCambiosEnUnMovimiento = 3;

  Paginador& paginador_;
  std::vector<Hijo> hijos_;
  bool repartiendo_ = false;
};

Paginador::Paginador(Fabrica fabrica, std::unique_ptr<Cuadros> cuadros)
    : fabrica_(std::move(fabrica)), cuadros_(std::move(cuadros)), hoja_(Gtk::make_managed<Hoja>(*this)) {
  if (!cuadros_) cuadros_ = std::make_unique<CuadrosDeWidget>(*this);
  set_name("paginador");
  set_can_focus(true);
  // Focused, the arrow keys turn its pages; its owner names it better.
  get_accessible()->set_name("Páginas");
  set_visible_window(true);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK | Gdk::TOUCH_MASK |
             Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK | Gdk::KEY_PRESS_MASK);
  add(*hoja_);
  hoja_->show();

  // Bubbling: a card's own swipe or press, under the pointer, has the first
  // say; what it lets by drags the pages.
  gesto_ = Gtk::GestureDrag::create(*this);
  gesto_->set_propagation_phase(Gtk::PHASE_BUBBLE);
  gesto_->signal_drag_begin().connect([this](double x, double y) { alEmpezarGesto(x, y); });
  gesto_->signal_drag_update().connect([this](double dx, double dy) { alMoverGesto(dx, dy); });
  gesto_->signal_drag_end().connect([this](double, double) { alTerminarGesto(); });
  gesto_->signal_cancel().connect([this](GdkEventSequence*) {
    if (gestoDecidido_) cancelarArrastre();
    gestoDecidido_ = false;
  });
}

Paginador::~Paginador() { cuadro_.cancel(); }

// ---------------------------------------------------------------------------
// Pages

void Paginador::ponerPaginas(std::vector<std::string> claves) {
  std::optional<std::string> enVista;
  if (!claves_.empty()) enVista = claves_[static_cast<std::size_t>(pagina())];
  pararAnimacion();
  arrastre_.reset();
  claves_ = std::move(claves);
  double nueva = paginacion::acotar(std::round(posicion_), cantidad());
  if (enVista) {
    const auto donde = std::find(claves_.begin(), claves_.end(), *enVista);
    if (donde != claves_.end()) nueva = static_cast<double>(donde - claves_.begin());
  }
  // Pages whose keys went are dropped before the survivors get new places.
  const std::unordered_set<std::string> siguen(claves_.begin(), claves_.end());
  for (auto it = vivas_.begin(); it != vivas_.end();) {
    if (siguen.count(it->first)) {
      ++it;
      continue;
    }
    quitar(*it->second);
    it = vivas_.erase(it);
  }
  moverA(nueva);
}

void Paginador::renovar(const std::string& clave) {
  const auto viva = vivas_.find(clave);
  if (viva == vivas_.end()) return;
  quitar(*viva->second);
  vivas_.erase(viva);
  poblar();
}

void Paginador::retener(std::optional<std::string> clave) {
  retenida_ = std::move(clave);
  poblar();
}

Gtk::Widget* Paginador::paginaViva(const std::string& clave) const {
  const auto viva = vivas_.find(clave);
  return viva == vivas_.end() ? nullptr : viva->second;
}

void Paginador::quitar(Gtk::Widget& pagina) {
  indices_.erase(&pagina);
  hoja_->remove(pagina);
  destruirLuego(pagina);
}

void Paginador::poblar() {
  const paginacion::Rango rango = paginacion::paginasVivas(posicion_, fraccion_, cantidad());
  for (auto it = vivas_.begin(); it != vivas_.end();) {
    const auto donde = std::find(claves_.begin(), claves_.end(), it->first);
    const int indice = static_cast<int>(donde - claves_.begin());
    if (rango.contiene(indice) || (retenida_ == it->first && indice < cantidad())) {
      indices_[it->second] = indice;
      ++it;
      continue;
    }
    quitar(*it->second);
    it = vivas_.erase(it);
  }
  // The pages in view are built now; their neighbours out of view on an
  // idle turn after this frame, which then pays only for what shows.
  const paginacion::Rango enVista = paginacion::paginasEnVista(posicion_, fraccion_, cantidad());
  bool faltanVecinas = false;
  for (int i = rango.desde; i <= rango.hasta; ++i) {
    if (vivas_.count(claves_[static_cast<std::size_t>(i)])) continue;
    if (enVista.contiene(i) || !diferirVecinas_) construir(i);
    else faltanVecinas = true;
  }
  // Pages out of view stay built but unmapped: screen readers and hit tests
  // meet only what shows. The page a lifted piece came from keeps its
  // window, which holds the pointer.
  for (const auto& [clave, pagina] : vivas_) {
    const bool seVe = enVista.contiene(indices_[pagina]) || retenida_ == clave;
    if (pagina->get_child_visible() != seVe) pagina->set_child_visible(seVe);
  }
  hoja_->queue_allocate();
  if (faltanVecinas && !vecinasEnEspera_) {
    vecinasEnEspera_ = true;
    Glib::signal_idle().connect_once([this, vida = std::weak_ptr<const bool>(vida_)] {
      if (vida.expired()) return;
      vecinasEnEspera_ = false;
      diferirVecinas_ = false;
      poblar();
      diferirVecinas_ = true;
    });
  }
}

void Paginador::construir(int indice) {
  const std::string& clave = claves_[static_cast<std::size_t>(indice)];
  Gtk::Widget& pagina = fabrica_(clave);
  vivas_[clave] = &pagina;
  indices_[&pagina] = indice;
  hoja_->poner(pagina);
  pagina.show();
}

// ---------------------------------------------------------------------------
// Position and moves

void Paginador::ponerFraccion(double fraccion) {
  if (!(fraccion > 0) || fraccion > 1) fraccion = 1;
  if (std::fabs(fraccion - fraccion_) <= 0.001) return;
  fraccion_ = fraccion;
  poblar();
}

bool Paginador::mostrandoPaginas() const { return cantidad() > 0 && get_allocated_width() > 1; }

// GTK's width of a widget never laid out is 1: it counts as none.
double Paginador::anchoDePagina() const {
  return mostrandoPaginas() ? paginacion::anchoDePagina(get_allocated_width(), fraccion_) : 0;
}

bool Paginador::sinAnimaciones() const { return !hayAnimaciones(*this); }

int Paginador::destino() const {
  return animacion_ ? static_cast<int>(std::lround(animacion_->hasta())) : pagina();
}

void Paginador::moverA(double posicion) {
  posicion_ = paginacion::acotar(posicion, cantidad());
  poblar();
  movido_.emit();
}

void Paginador::pararAnimacion() {
  cuadro_.cancel();
  animacion_.reset();
}

void Paginador::irA(int indice, int duracionMs, paginacion::Animacion::Curva curva) {
  if (cantidad() == 0) return;
  arrastre_.reset();
  pararAnimacion();
  indice = std::clamp(indice, 0, cantidad() - 1);
  if (duracionMs <= 0 || sinAnimaciones() || !cuadros_->dibujando() || posicion_ == indice) {
    moverA(indice);
    asentado_.emit(indice);
    return;
  }
  animacion_.emplace(posicion_, indice, duracionMs, curva);
  cuadro_ = cuadros_->cadaCuadro([this](std::int64_t ms) { alCuadro(ms); });
}

void Paginador::alCuadro(std::int64_t ms) {
  if (!animacion_) return;
  moverA(animacion_->paso(ms));
  if (!animacion_->terminada()) return;
  const int llegada = static_cast<int>(std::lround(animacion_->hasta()));
  pararAnimacion();
  asentado_.emit(llegada);
}

void Paginador::paginar(int delta) { irA(destino() + delta, kDuracionDePaso); }

// ---------------------------------------------------------------------------
// Dragging the pages

void Paginador::empezarArrastre() {
  pararAnimacion();
  arrastre_ = Arrastre{posicion_};
}

void Paginador::moverArrastre(double dx, std::uint32_t tiempoMs) {
  if (!arrastre_) return;
  if (tiempoMs > arrastre_->ultimoTiempo && arrastre_->ultimoTiempo != 0)
    arrastre_->velocidad = (dx - arrastre_->ultimoDx) * 1000.0 / (tiempoMs - arrastre_->ultimoTiempo);
  arrastre_->ultimoDx = dx;
  arrastre_->ultimoTiempo = tiempoMs;
  moverA(paginacion::posicionAlArrastrar(arrastre_->inicio, dx, anchoDePagina(), cantidad()));
}

void Paginador::terminarArrastre() {
  if (!arrastre_) return;
  const Arrastre arrastre = *arrastre_;
  arrastre_.reset();
  const int llegada = paginacion::paginaAlSoltar(arrastre.inicio, posicion_, arrastre.velocidad, cantidad());
  irA(llegada, paginacion::duracionDeAsentamiento(llegada - posicion_), salidaCubica);
}

void Paginador::cancelarArrastre() {
  if (!arrastre_) return;
  arrastre_.reset();
  irA(pagina(), paginacion::duracionDeAsentamiento(pagina() - posicion_), salidaCubica);
}

void Paginador::alEmpezarGesto(double, double) { gestoDecidido_ = false; }

void Paginador::alMoverGesto(double dx, double dy) {
  if (!gestoDecidido_) {
    // Sideways first drags the pages; up or down first is the page's own
    // scroll.
    if (std::fabs(dy) > kUmbral && std::fabs(dy) >= std::fabs(dx)) {
      gesto_->set_state(Gtk::EVENT_SEQUENCE_DENIED);
      return;
    }
    if (std::fabs(dx) <= kUmbral || cantidad() == 0) return;
    gesto_->set_state(Gtk::EVENT_SEQUENCE_CLAIMED);
    gestoDecidido_ = true;
    grab_focus();
    empezarArrastre();
  }
  const GdkEvent* evento = gesto_->get_last_event(gesto_->get_current_sequence());
  moverArrastre(dx, evento ? gdk_event_get_time(evento) : 0);
}

void Paginador::alTerminarGesto() {
  if (!gestoDecidido_) return;
  gestoDecidido_ = false;
  terminarArrastre();
}

// ---------------------------------------------------------------------------
// Wheel and keys

bool Paginador::on_scroll_event(GdkEventScroll* evento) {
  switch (evento->direction) {
    case GDK_SCROLL_LEFT:
      paginar(-1);
      return true;
    case GDK_SCROLL_RIGHT:
      paginar(1);
      return true;
    case GDK_SCROLL_SMOOTH:
      break;
    default:
      return false;
  }
  GdkEvent* comun = reinterpret_cast<GdkEvent*>(evento);
  if (gdk_event_is_scroll_stop_event(comun)) {
    ruedaAcumulada_ = 0;
    ruedaPaso_ = false;
    return true;
  }
  if (std::fabs(evento->delta_x) <= std::fabs(evento->delta_y)) return false;
  GdkDevice* fuente = gdk_event_get_source_device(comun);
  if (!fuente || gdk_device_get_source(fuente) != GDK_SOURCE_TOUCHPAD) {
    paginar(evento->delta_x > 0 ? 1 : -1);
    return true;
  }
  // A touchpad swipe turns one page once it has gone far enough, and no
  // more until the fingers lift.
  ruedaAcumulada_ += evento->delta_x;
  if (!ruedaPaso_ && std::fabs(ruedaAcumulada_) >= 40) {
    ruedaPaso_ = true;
    paginar(ruedaAcumulada_ > 0 ? 1 : -1);
  }
  return true;
}

bool Paginador::on_key_press_event(GdkEventKey* evento) {
  const bool flecha = evento->keyval == GDK_KEY_Left || evento->keyval == GDK_KEY_Right;
  const auto modificadores = evento->state & gtk_accelerator_get_default_mod_mask();
  Gtk::Widget* foco = nullptr;
  if (auto* ventana = dynamic_cast<Gtk::Window*>(get_toplevel())) foco = ventana->get_focus();
  // Arrows inside a text field move its cursor.
  const bool enTexto = dynamic_cast<Gtk::Entry*>(foco) || dynamic_cast<Gtk::TextView*>(foco);
  if (flecha && modificadores == 0 && !enTexto) {
    paginar(evento->keyval == GDK_KEY_Right ? 1 : -1);
    return true;
  }
  return Gtk::EventBox::on_key_press_event(evento);
}

}  // namespace zavilo
