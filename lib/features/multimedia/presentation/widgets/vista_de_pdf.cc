/*
 * Shows PDF pages through one transformation, t_: a document point p lands at p * zoom plus the
 * offset tx or ty. Input handlers and page or fit moves build a new transformation, which
 * ponerTransformacion applies at once and animarHacia over time; both bound it with acotada and
 * hand it to aplicar. That step updates t_, has pedirPaginas refresh cache_, queues a redraw and
 * tells listeners. Drawing only reads cache_, and each finished render queues another draw. A
 * document must be set first, and its first position waits for a real allocation.
 */
#include "features/multimedia/presentation/widgets/vista_de_pdf.h"

#include <gdkmm/general.h>

#include "core/media/gestos_del_visor.h"
#include "core/runtime/main_loop.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zavilo {

namespace {

// Progress is read from the clock and not counted in ticks, so a late tick skips ahead instead of
// lengthening the animation.
constexpr Millis kCuadro{16};

}  // namespace

VistaDePdf::VistaDePdf(Clock& reloj) : reloj_(reloj) {
  set_name("pdf-vista");
  set_can_focus(true);
  set_hexpand(true);
  set_vexpand(true);
  add_events(Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK | Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK |
             Gdk::POINTER_MOTION_MASK);
}

VistaDePdf::~VistaDePdf() {
  // Renders still awaited hold a token of vida_; once it is dead they return without touching this
  // object.
  vida_.dispose();
  for (auto& [_, r] : cache_)
    if (r.cancelada) *r.cancelada = true;
}

// The document must not be null, since its page list is read at once.
void VistaDePdf::ponerDocumento(std::shared_ptr<DocumentoPdf> documento) {
  documento_ = std::move(documento);
  disposicion_.emplace(documento_->paginas());
  colocado_ = false;
  // A GTK widget not yet laid out reports a width of 1. One already laid out may get no new
  // allocation, so the handler is run by hand to place the document.
  if (get_allocated_width() > 1) {
    Gtk::Allocation caja = get_allocation();
    on_size_allocate(caja);
  }
  queue_draw();
}

std::optional<double> VistaDePdf::ajuste() const {
  if (!listo()) return std::nullopt;
  return anchoDeAjuste(get_allocated_width(), disposicion_->ancho(), zoomMinimo());
}

// Needs disposicion_ to be set; callers check first. Pages count from 1 in this class and from 0
// in the layout, so page 3 is passed as index 2.
double VistaDePdf::zoomMinimo() const {
  auto pagina = paginaActual();
  return disposicion_->zoomMinimo(pagina ? std::optional<int>(*pagina - 1) : std::nullopt, get_allocated_width(),
                                  get_allocated_height());
}

std::vector<double> VistaDePdf::pasos() const {
  if (!listo()) return {};
  auto pagina = paginaActual();
  return disposicion_->pasos(pagina ? std::optional<int>(*pagina - 1) : std::nullopt, get_allocated_width(),
                             get_allocated_height());
}

void VistaDePdf::on_size_allocate(Gtk::Allocation& caja) {
  Gtk::DrawingArea::on_size_allocate(caja);
  // The width is stored even when the next line returns, so the following allocation compares with
  // the latest one.
  const double anterior = std::exchange(anchoAnterior_, caja.get_width());
  if (!disposicion_ || caja.get_width() <= 1) return;
  if (!colocado_) {
    // The first layout shows the document fitted to the width, from its top.
    colocado_ = true;
    const double z = ajuste().value_or(disposicion_->zoomDeCubrir(caja.get_width(), caja.get_height()));
    t_ = limitar({z, 0, 0}, caja.get_width(), caja.get_height(), disposicion_->ancho(), disposicion_->alto());
  } else if (anterior > 0 && anterior != caja.get_width() &&
             estaAjustado(destino().zoom, anterior / disposicion_->ancho())) {
    // A view fitted to its old width stays fitted to the new one.
    ajustarAlAncho();
    // The animation's own steps request pages and emit the change through aplicar.
    return;
  } else {
    t_ = limitar(t_, caja.get_width(), caja.get_height(), disposicion_->ancho(), disposicion_->alto());
  }
  pedirPaginas();
  // Listeners change other widgets' sizes: not in the middle of this layout.
  postToMainLoop(vida_.guard([this] { cambio_.emit(); }));
}

void VistaDePdf::ajustarAlAncho() {
  auto f = ajuste();
  if (!f) return;
  const double vw = get_allocated_width(), vh = get_allocated_height();
  const auto& d = destino();
  // y is the document height at the middle of the view, and the new offset puts it back there.
  // With a view 600 high, ty -300 and zoom 1, y is 600; at a fit of 2, ty becomes 300 - 1200 =
  // -900, and 600 * 2 - 900 is again 300.
  const double y = (vh / 2 - d.ty) / d.zoom;
  animarHacia({*f, vw / 2 - disposicion_->ancho() / 2 * *f, vh / 2 - y * *f});
}

TransformacionDePdf VistaDePdf::acotada(TransformacionDePdf t) const {
  // std::clamp requires its low bound not to exceed the high one, so the two are sorted in case
  // the minimum zoom is above kZoomMaximo.
  t.zoom = std::clamp(t.zoom, std::min(zoomMinimo(), kZoomMaximo), std::max(zoomMinimo(), kZoomMaximo));
  return limitar(t, get_allocated_width(), get_allocated_height(), disposicion_->ancho(), disposicion_->alto());
}

// Expects a transformation already bounded. t_ is set first because pedirPaginas reads it, and
// listeners run last so that they see the new position.
void VistaDePdf::aplicar(TransformacionDePdf t) {
  t_ = t;
  pedirPaginas();
  queue_draw();
  cambio_.emit();
}

void VistaDePdf::ponerTransformacion(TransformacionDePdf t) {
  if (!disposicion_) return;
  // Stopping the timer first keeps a later tick from overwriting this position, and makes
  // animando() false so that pedirPaginas renders at the new scale.
  paso_.cancel();
  aplicar(acotada(t));
}

void VistaDePdf::animarHacia(TransformacionDePdf t) {
  if (!disposicion_) return;
  hasta_ = acotada(t);
  if (!animando() && hasta_ == t_) return;
  // A new target during an animation starts from where the view is now, with the time restarted,
  // so the view does not jump.
  desde_ = t_;
  inicio_ = reloj_.monotonicMs();
  paso_ = reloj_.startPeriodic(kCuadro, [this] {
    // At 50 ms p is 0.25; a tick at 208 ms is capped to 1 and ends the animation. Each step is
    // bounded again because the view's size may have changed since the start.
    const double p = std::min(1.0, static_cast<double>(reloj_.monotonicMs() - inicio_) / kAnimacion.count());
    if (p < 1) return aplicar(acotada(interpolar(desde_, hasta_, curvaEaseOut(p))));
    // The last step, no longer animating, renders the pages at their final scale.
    paso_.cancel();
    aplicar(acotada(hasta_));
  });
}

std::optional<int> VistaDePdf::paginaEn(const TransformacionDePdf& t) const {
  if (!disposicion_ || disposicion_->cantidad() == 0) return std::nullopt;
  // Undoes the transformation: with a height of 600, ty -900 and zoom 2, the middle is at (300 +
  // 900) / 2 = 600 in the document.
  const double medio = (get_allocated_height() / 2.0 - t.ty) / t.zoom;
  return disposicion_->paginaEn(medio) + 1;
}

void VistaDePdf::irAPagina(int pagina) {
  if (!disposicion_ || disposicion_->cantidad() == 0) return;
  // Numbers out of range go to the nearest page, so 0 leads to page 1.
  const auto caja = disposicion_->caja(std::clamp(pagina, 1, disposicion_->cantidad()) - 1);
  const auto& d = destino();
  // The destination's zoom is used, so a zoom still easing reaches its end while the page moves.
  // The margin is left visible above the page unless the document's limits prevent it.
  animarHacia({d.zoom, d.tx, -(caja.y - DisposicionDePdf::kMargen) * d.zoom});
}

std::pair<int, int> VistaDePdf::alcance() const {
  // The view's top and bottom edges in document units: zoom 2, ty -900 and a height of 600 give
  // 450 to 750.
  const double y0 = -t_.ty / t_.zoom, y1 = (get_allocated_height() - t_.ty) / t_.zoom;
  return disposicion_->paginasEntre(y0, y1);
}

void VistaDePdf::pedirPaginas() {
  if (!listo()) return;
  auto [primera, ultima] = alcance();
  primera = std::max(0, primera - 1);
  ultima = std::min(disposicion_->cantidad() - 1, ultima + 1);
  // Pages that left the view's neighbourhood are dropped, and their
  // renders still queued are skipped.
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (it->first < primera || it->first > ultima) {
      if (it->second.cancelada) *it->second.cancelada = true;
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
  // Renders are sized in device pixels: zoom 1.5 on a display with scale factor 2 asks for 3.
  const double escala = t_.zoom * std::max(1, get_scale_factor());
  for (int i = primera; i <= ultima; ++i) {
    Render& r = cache_[i];
    // While the zoom eases, a page already drawn is scaled, not drawn again each frame.
    if (r.pedido && (animando() || std::abs(r.escala - escala) / escala < 0.01)) continue;
    // Only the request is cancelled; the old surface stays in the entry and is drawn scaled until
    // its replacement arrives.
    if (r.cancelada) *r.cancelada = true;
    r.pedido = true;
    r.escala = escala;
    r.cancelada = std::make_shared<std::atomic<bool>>(false);
    auto tarea = documento_->renderizar(i, escala, r.cancelada);
    // Everything is passed as a parameter because a coroutine keeps its parameters in its frame,
    // whereas the captures of a temporary lambda would be gone after the first suspension.
    spawn([](VistaDePdf* self, AliveToken vivo, Task<SuperficieDePagina> tarea, int i,
             std::shared_ptr<std::atomic<bool>> cancelada) -> Task<> {
      auto superficie = co_await tarea;
      if (!vivo || *cancelada || !superficie) co_return;
      auto it = self->cache_.find(i);
      // The flag's address identifies the request: if the page was dropped and asked for again
      // meanwhile, the entry holds another flag and this result is discarded.
      if (it == self->cache_.end() || it->second.cancelada != cancelada) co_return;
      it->second.superficie = std::move(superficie);
      self->queue_draw();
    }(this, vida_.token(), std::move(tarea), i, r.cancelada),
          "[pdf] ");
  }
}

// A surface of any scale counts, and the neighbours kept outside the view are not required.
bool VistaDePdf::vistaCompleta() const {
  if (!listo()) return false;
  auto [primera, ultima] = alcance();
  for (int i = primera; i <= ultima; ++i) {
    auto it = cache_.find(i);
    if (it == cache_.end() || !it->second.superficie) return false;
  }
  return true;
}

std::size_t VistaDePdf::bytesGuardados() const {
  std::size_t total = 0;
  for (const auto& [_, r] : cache_)
    if (r.superficie)
      total += static_cast<std::size_t>(cairo_image_surface_get_stride(r.superficie.get())) *
               static_cast<std::size_t>(cairo_image_surface_get_height(r.superficie.get()));
  return total;
}

bool VistaDePdf::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  auto estilo = get_style_context();
  estilo->render_background(cr, 0, 0, get_allocated_width(), get_allocated_height());
  if (!listo()) return true;
  auto [primera, ultima] = alcance();
  for (int i = primera; i <= ultima; ++i) {
    const auto caja = disposicion_->caja(i);
    const double x = caja.x * t_.zoom + t_.tx, y = caja.y * t_.zoom + t_.ty;
    const double w = caja.ancho * t_.zoom, h = caja.alto * t_.zoom;
    auto it = cache_.find(i);
    if (it != cache_.end() && it->second.superficie) {
      cairo_surface_t* s = it->second.superficie.get();
      cr->save();
      cr->translate(x, y);
      // Fits the surface to the page's present size whatever scale it was rendered at: 1200 pixels
      // across a width of 600 give a factor of 0.5.
      cr->scale(w / cairo_image_surface_get_width(s), h / cairo_image_surface_get_height(s));
      cairo_set_source_surface(cr->cobj(), s, 0, 0);
      cr->paint();
      cr->restore();
    } else {
      cr->set_source_rgb(1, 1, 1);
      cr->rectangle(x, y, w, h);
      cr->fill();
    }
  }
  if (!avisoPrimeraVista_ && vistaCompleta()) {
    // Set before emitting, so a draw caused by a listener does not announce it again.
    avisoPrimeraVista_ = true;
    primeraVista_.emit();
  }
  return true;
}

bool VistaDePdf::on_scroll_event(GdkEventScroll* evento) {
  if (!listo()) return false;
  double dx = 0, dy = 0;
  if (evento->direction == GDK_SCROLL_SMOOTH) gdk_event_get_scroll_deltas(reinterpret_cast<GdkEvent*>(evento), &dx, &dy);
  else if (evento->direction == GDK_SCROLL_UP) dy = -1;
  else if (evento->direction == GDK_SCROLL_DOWN) dy = 1;
  else if (evento->direction == GDK_SCROLL_LEFT) dx = -1;
  else if (evento->direction == GDK_SCROLL_RIGHT) dx = 1;
  if (evento->state & GDK_CONTROL_MASK) {
    // Ctrl and the wheel zoom about the pointer.
    const double z = std::clamp(t_.zoom * std::pow(1.1, -dy), zoomMinimo(), kZoomMaximo);
    ponerTransformacion(zoomEn(t_, z, evento->x, evento->y));
    return true;
  }
  // The step is in view pixels whatever the zoom: one notch down takes ty from 0 to -48, within
  // the document's limits.
  ponerTransformacion({t_.zoom, t_.tx - dx * kPasoDeFlecha, t_.ty - dy * kPasoDeFlecha});
  return true;
}

bool VistaDePdf::on_button_press_event(GdkEventButton* evento) {
  grab_focus();
  // GDK sends a double click after the ordinary press events, so the drag has already begun and
  // the release ends it.
  if (evento->type == GDK_2BUTTON_PRESS && evento->button == 1) {
    if (alDobleToque) alDobleToque(evento->x, evento->y);
    return true;
  }
  if (evento->button != 1) return false;
  arrastrando_ = true;
  ultimoX_ = evento->x;
  ultimoY_ = evento->y;
  return true;
}

bool VistaDePdf::on_motion_notify_event(GdkEventMotion* evento) {
  if (!arrastrando_) return false;
  ponerTransformacion({t_.zoom, t_.tx + evento->x - ultimoX_, t_.ty + evento->y - ultimoY_});
  // The pointer is recorded even when the limits held the view still, so reversing a drag at an
  // edge moves the page at once.
  ultimoX_ = evento->x;
  ultimoY_ = evento->y;
  return true;
}

bool VistaDePdf::on_button_release_event(GdkEventButton*) {
  arrastrando_ = false;
  return false;
}

}  // namespace zavilo
