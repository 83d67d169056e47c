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

// The live pages, each placed at its offset and as tall as the pager: the
// pager's own window clips what lies beyond its edges.
class Paginador::Hoja : public Gtk::Container {
 public:
  explicit Hoja(Paginador& paginador) : paginador_(paginador) {
    set_has_window(false);
    set_hexpand(true);
    set_vexpand(true);
  }
  // Its pages go with it (a destroyed page leaves through `on_remove`).
  ~Hoja() override {
    for (Gtk::Widget* hijo : std::vector(hijos_)) gtk_widget_destroy(hijo->gobj());
  }

  void poner(Gtk::Widget& hijo) {
    hijos_.push_back(&hijo);
    hijo.set_parent(*this);
  }

 protected:
  void forall_vfunc(gboolean, GtkCallback llamada, gpointer datos) override {
    for (Gtk::Widget* hijo : std::vector(hijos_)) llamada(hijo->gobj(), datos);
  }
  void on_add(Gtk::Widget* hijo) override { poner(*hijo); }
  void on_remove(Gtk::Widget* hijo) override {
    const auto donde = std::find(hijos_.begin(), hijos_.end(), hijo);
    if (donde == hijos_.end()) return;
    hijos_.erase(donde);
    const bool visible = hijo->get_visible();
    hijo->unparent();
    if (visible) queue_resize();
  }
  GType child_type_vfunc() const override { return Gtk::Widget::get_type(); }

  // The pager takes what it is given: its pages ask nothing of its width.
  void get_preferred_width_vfunc(int& minimo, int& natural) const override { minimo = natural = 0; }
  void get_preferred_height_vfunc(int& minimo, int& natural) const override {
    minimo = natural = 0;
    for (Gtk::Widget* hijo : hijos_) {
      int m = 0, n = 0;
      hijo->get_preferred_height(m, n);
      minimo = std::max(minimo, m);
      natural = std::max(natural, n);
    }
  }

  void on_size_allocate(Gtk::Allocation& espacio) override {
    set_allocation(espacio);
    const double ancho = paginacion::anchoDePagina(espacio.get_width(), paginador_.fraccion_);
    for (Gtk::Widget* hijo : hijos_) {
      const auto indice = paginador_.indices_.find(hijo);
      if (indice == paginador_.indices_.end() || !hijo->get_visible()) continue;
      const double borde = paginacion::bordeDePagina(indice->second, paginador_.posicion_, ancho);
      // Whole pixels: a page between two stays sharp while it moves.
      Gtk::Allocation suyo(espacio.get_x() + static_cast<int>(std::lround(borde)), espacio.get_y(),
                           static_cast<int>(std::lround(ancho)), espacio.get_height());
      int m = 0, n = 0;
      hijo->get_preferred_height_for_width(suyo.get_width(), m, n);  // GTK asks for a measure first
      hijo->size_allocate(suyo);
    }
  }

 private:
  Paginador& paginador_;
  std::vector<Gtk::Widget*> hijos_;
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
  const double velocidad = arrastre_->velocidad;
  arrastre_.reset();
  const int llegada = paginacion::paginaAlSoltar(posicion_, velocidad, cantidad());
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
