#include "core/widgets/lista_bajo_demanda.h"

#include <sigc++/adaptors/track_obj.h>

#include "core/navegacion/navegador.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include <gdkmm/frameclock.h>
#include <glibmm/main.h>

namespace zavilo {

namespace {

bool mismoLugar(const Gtk::Allocation& a, const Gtk::Allocation& b) {
  return a.get_x() == b.get_x() && a.get_y() == b.get_y() && a.get_width() == b.get_width() &&
         a.get_height() == b.get_height();
}

// Gives a row its place now, moving its windows with it.
void asignar(Gtk::Widget& fila, const Gtk::Allocation& destino) {
  if (mismoLugar(fila.get_allocation(), destino)) return;
  int minimo = 0, natural = 0;
  fila.get_preferred_width(minimo, natural);
  fila.size_allocate(destino);
}

}  // namespace

ListaBajoDemanda::ListaBajoDemanda(Fabrica fabrica, double alturaEstimada, bool invertida, double margen)
    : FilasBajoDemanda(std::move(fabrica), get_vadjustment(), alturaEstimada, invertida, margen) {
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  add(capa());
}

FilasBajoDemanda::FilasBajoDemanda(Fabrica fabrica, Glib::RefPtr<Gtk::Adjustment> vertical, double alturaEstimada,
                                   bool invertida, double margen)
    : fabrica_(std::move(fabrica)), margen_(margen), ajuste_(std::move(vertical)),
      disposicion_(alturaEstimada, invertida) {
  capa_.set_name("lista-contenido");
  capa_.set_vadjustment(ajuste_);
  capa_.show();
  // Unrealized, a scrolled window drops its overlay scrollbars but leaves
  // their handlers on the adjustments, which act on no scrollbar if the view
  // moves then. Out of its window (a screen rearranged around it), the list
  // keeps the keys it is given and takes them once realized again.
  capa_.signal_unrealize().connect([this] { fueraDeSuVentana_ = true; });
  capa_.signal_realize().connect([this] {
    fueraDeSuVentana_ = false;
    if (!clavesEnEspera_ || ocupada_) return;
    auto claves = std::move(*clavesEnEspera_);
    clavesEnEspera_.reset();
    ponerClaves(std::move(claves));
  });
  ajuste_->signal_value_changed().connect([this] {
    if (ocupada_) return;
    guardarFueraDelMargen_ = false;
    actualizar();
  });
  // Not inside the allocation itself: rows moved there would never be
  // allocated. Once per main-loop turn, at the new width, or when a row's
  // content changed its height (a row asking for room reallocates the layer).
  capa_.signal_size_allocate().connect([this](Gtk::Allocation& area) {
    if (area.get_width() == ancho_) devolverLugares();
    else llenarElAncho(area.get_width());
    // A taller view shows rows no pass has built yet: a list first laid
    // out with no height (a board's new column), or a window made taller.
    const bool masAlta = area.get_height() > alto_;
    alto_ = area.get_height();
    if (ocupada_ || pendiente_) return;
    // Moving rows reallocates the layer too: only a new width, a taller
    // view or a row whose content now asks for another height is worth a
    // pass.
    if (area.get_width() == ancho_ && !(masAlta && !dormida_)) {
      if (!unaFilaPideOtraAltura()) return;
      revisarAlturas_ = true;
    }
    actualizarLuego();
  });
}

void FilasBajoDemanda::actualizarLuego() {
  if (pendiente_) return;
  pendiente_ = true;
  auto pasar = [this] {
    if (!pendiente_) return;
    pendiente_ = false;
    enLaDisposicion_.disconnect();
    // Taken out of its window meanwhile (a screen torn down), it builds
    // nothing: back in one, it is allocated and passes again.
    if (!capa_.get_toplevel()->get_is_toplevel()) return;
    actualizar();
  };
  // In the frame that allocated the layer, the pass runs in its layout
  // phase once the allocation is done, which the frame clock goes through
  // again while anything asks for room: the rows it builds in view are laid
  // out and drawn in that same frame, so a list's first frame shows them.
  if (auto reloj = capa_.get_frame_clock()) {
    enLaDisposicion_ = reloj->signal_layout().connect(sigc::track_obj(pasar, capa_));
    reloj->request_phase(Gdk::FRAME_CLOCK_PHASE_LAYOUT);
  }
  // Else, or should no frame come (a window that is not shown), on an idle
  // turn. A list destroyed before it (a screen rebuilt in the same turn, a
  // window closing) must not be reached by it.
  Glib::signal_idle().connect_once(
      [pasar, vivo = std::weak_ptr<const bool>(vida_)] {
        if (!vivo.expired()) pasar();
      },
      Glib::PRIORITY_HIGH_IDLE);
}

void FilasBajoDemanda::dormir(bool dormida) {
  if (dormida == dormida_) return;
  dormida_ = dormida;
  // Rows to drop can wait for an idle turn; those in view are built now, so
  // the frame that brings the list into view shows them (built inside an
  // allocation, the frame clock lays them out again before it paints).
  if (dormida) actualizarLuego();
  else actualizar();
}

void FilasBajoDemanda::renovar(const std::string& clave) {
  porMedir_.insert(clave);
  auto it = vivas_.find(clave);
  if (it == vivas_.end()) return;
  if (retenida_ == clave) retenida_.reset();
  // Its content changed: built again, never handed to another key half-stale.
  lugares_.erase(it->second);
  capa_.remove(*it->second);
  destruirLuego(*it->second);
  vivas_.erase(it);
}

void FilasBajoDemanda::medirDeNuevo(const std::string& clave) {
  if (!vivas_.count(clave)) return;
  porMedir_.insert(clave);
  actualizar();
}

std::optional<std::string> FilasBajoDemanda::claveEn(double y) const {
  const double contenido = ajuste_->get_value() + y;
  const auto indices = disposicion_.enRango(contenido, contenido + 0.5);
  if (indices.empty()) return std::nullopt;
  return disposicion_.claves()[indices.front()];
}

void FilasBajoDemanda::retener(Gtk::Widget* dentro) {
  retenida_.reset();
  for (Gtk::Widget* w = dentro; w && w != &capa_; w = w->get_parent()) {
    for (const auto& [clave, fila] : vivas_) {
      if (fila == w) {
        retenida_ = clave;
        return;
      }
    }
  }
}

Gtk::Widget* FilasBajoDemanda::filaDe(const std::string& clave) const {
  auto it = vivas_.find(clave);
  return it == vivas_.end() ? nullptr : it->second;
}

bool FilasBajoDemanda::enElBorde() const { return enElBorde(ajuste_->get_page_size()); }

bool FilasBajoDemanda::enElBorde(double vista) const {
  if (!disposicion_.invertida()) return ajuste_->get_value() <= 0.5;
  return ajuste_->get_value() + vista >= disposicion_.total() - 0.5;
}

void FilasBajoDemanda::ponerClaves(std::vector<std::string> claves) {
  if (ocupada_ || fueraDeSuVentana_) {
    clavesEnEspera_ = std::move(claves);
    return;
  }
  const double vista = ajuste_->get_page_size();
  const bool borde = disposicion_.claves().empty() || enElBorde();
  const auto ancla = disposicion_.ancla(ajuste_->get_value(), vista);
  disposicion_.ponerClaves(std::move(claves));
  ocupada_ = true;
  ajustarContenido();
  if (borde) irAlBorde();
  else if (auto valor = ancla ? disposicion_.desplazamientoPara(*ancla, vista) : std::nullopt) ajuste_->set_value(*valor);
  ocupada_ = false;
  actualizar();
}

void FilasBajoDemanda::irAlBorde() {
  const double valor = disposicion_.invertida() ? disposicion_.total() - ajuste_->get_page_size() : 0;
  desplazarA(valor);
}

void FilasBajoDemanda::desplazarA(double valor) {
  const bool antes = ocupada_;
  ocupada_ = true;
  ajuste_->set_value(std::clamp(valor, 0.0, std::max(0.0, disposicion_.total() - ajuste_->get_page_size())));
  ocupada_ = antes;
  guardarFueraDelMargen_ = false;
  if (!ocupada_) actualizar();
}

void FilasBajoDemanda::ajustarContenido() {
  const auto ancho = static_cast<guint>(std::max(ancho_, 1));
  const auto alto = static_cast<guint>(std::ceil(disposicion_.total()));
  guint anchoActual = 0, altoActual = 0;
  capa_.get_size(anchoActual, altoActual);
  // The same size again (a notice that moved nothing) would still configure
  // both adjustments anew, and their scrollbars restyle for it; the layer's
  // allocation keeps them in step with the view by itself.
  if (ancho == anchoActual && alto == altoActual) return;
  capa_.set_size(ancho, alto);
}

void FilasBajoDemanda::ajustarAncho(Gtk::Widget& fila, int ancho) const {
  // The row fills the width, its own margins included.
  const int margenes = fila.get_margin_start() + fila.get_margin_end();
  fila.set_size_request(ancho > 0 ? std::max(1, ancho - margenes) : -1, -1);
}

void FilasBajoDemanda::llenarElAncho(int ancho) {
  if (ancho <= 1 || ancho == ancho_) return;
  // The layer has just given its rows the width they asked for: the old one,
  // or their natural one when they were built before the list had a width.
  // Until the pass that measures them again they would be drawn, and
  // clicked, at it; they take the new width now, at their places (the layer
  // put them back at their first spots).
  for (auto& [clave, fila] : vivas_) {
    ajustarAncho(*fila, ancho);
    int minimo = 0, natural = 0;
    fila->get_preferred_width(minimo, natural);
    int alto = 0;
    fila->get_preferred_height_for_width(minimo, alto, natural);
    auto lugar = lugares_.find(fila);
    const int y = lugar != lugares_.end() ? lugar->second.get_y() : capa_.child_property_y(*fila).get_value();
    asignar(*fila, Gtk::Allocation(0, y, minimo, alto));
  }
}

void FilasBajoDemanda::quitar(Gtk::Widget& fila) {
  // About a window's worth of rows: what another chat's first frame takes
  // back. Hidden rows still sit among those in view, and each one more makes
  // moving those a little dearer while scrolling.
  constexpr std::size_t kApartadasComoMucho = 24;
  // Shown again, it is placed as a new row.
  lugares_.erase(&fila);
  if (!reciclaje_.tomar || apartadas_.size() >= kApartadasComoMucho) {
    capa_.remove(fila);
    destruirLuego(fila);
    return;
  }
  // Hidden, it stays realized in the layer: taking it back costs no window.
  fila.hide();
  if (reciclaje_.soltar) reciclaje_.soltar(fila);
  apartadas_.push_back(&fila);
}

Gtk::Widget* FilasBajoDemanda::reusar(const std::string& clave) {
  // A row that fits the key keeps what it has built: it goes first.
  if (reciclaje_.encaja) {
    const auto fila = std::find_if(apartadas_.begin(), apartadas_.end(),
                                   [&](Gtk::Widget* apartada) { return reciclaje_.encaja(*apartada, clave); });
    if (fila != apartadas_.end()) {
      Gtk::Widget* encajada = *fila;
      apartadas_.erase(fila);
      if (reciclaje_.tomar(*encajada, clave)) return encajada;
      capa_.remove(*encajada);
      destruirLuego(*encajada);
    }
  }
  // Else the longest aside: its owner has had an idle turn to let its old
  // content go, which a row put aside in this very pass has not.
  while (!apartadas_.empty()) {
    Gtk::Widget* fila = apartadas_.front();
    apartadas_.pop_front();
    if (reciclaje_.tomar(*fila, clave)) return fila;
    capa_.remove(*fila);
    destruirLuego(*fila);
  }
  return nullptr;
}

Gtk::Widget& FilasBajoDemanda::crear(const std::string& clave) {
  if (Gtk::Widget* reusada = reusar(clave)) {
    ajustarAncho(*reusada, ancho_);
    reusada->show();
    vivas_.emplace(clave, reusada);
    return *reusada;
  }
  Gtk::Widget& fila = fabrica_(clave);
  ajustarAncho(fila, ancho_);
  fila.show();
  capa_.put(fila, 0, 0);
  vivas_.emplace(clave, &fila);
  return fila;
}

bool FilasBajoDemanda::unaFilaPideOtraAltura() const {
  if (ancho_ <= 0) return false;
  for (const auto& [clave, fila] : vivas_) {
    const auto indice = disposicion_.indiceDe(clave);
    if (!indice || !disposicion_.medida(clave)) continue;
    int minimo = 0, natural = 0;
    fila->get_preferred_height_for_width(ancho_, minimo, natural);
    if (minimo != static_cast<int>(std::lround(disposicion_.alto(*indice)))) return true;
  }
  return false;
}

void FilasBajoDemanda::medirVivas() {
  if (ancho_ <= 0) return;
  // Rows already measured are measured again only after one asked for room.
  const bool todas = revisarAlturas_;
  revisarAlturas_ = false;
  for (const auto& [clave, fila] : vivas_) {
    if (!todas && disposicion_.medida(clave) && !porMedir_.count(clave)) continue;
    int minimo = 0, natural = 0;
    fila->get_preferred_height_for_width(ancho_, minimo, natural);
    disposicion_.medir(clave, minimo);
    porMedir_.erase(clave);
  }
}

void FilasBajoDemanda::actualizar() {
  if (ocupada_) return;
  ocupada_ = true;
  const int ancho = capa_.get_allocated_width();
  const bool otroAncho = ancho > 1 && ancho != ancho_;
  // Where the reader was, taken before anything moves. A new width may come
  // with a view of another height in the same allocation (a relayout): the
  // reader was at the view the last pass left, or a reversed list made
  // shorter would lose its edge, and its reader's eye with its bottom. A
  // view made taller at the edge had its offset brought back to the edge by
  // the scroller.
  const double vista = ajuste_->get_page_size();
  const double vistaAntes = otroAncho && vistaDelUltimoPaso_ > 0 ? vistaDelUltimoPaso_ : vista;
  const bool borde = enElBorde(vistaAntes) || enElBorde(vista);
  const auto ancla = disposicion_.ancla(ajuste_->get_value(), vistaAntes);
  if (otroAncho) {
    // Heights depend on the width: every row is measured again.
    ancho_ = ancho;
    guardarFueraDelMargen_ = true;
    disposicion_.olvidarMedidas();
    for (auto& [clave, fila] : vivas_) ajustarAncho(*fila, ancho_);
  }
  poblar(borde, ancla, otroAncho);
  vistaDelUltimoPaso_ = ajuste_->get_page_size();
  ocupada_ = false;
  if (clavesEnEspera_) {
    auto claves = std::move(*clavesEnEspera_);
    clavesEnEspera_.reset();
    ponerClaves(std::move(claves));
  }
}

void FilasBajoDemanda::colocar(Gtk::Widget& fila, std::size_t indice) {
  const int y = static_cast<int>(std::lround(disposicion_.arriba(indice)));
  const int alto = static_cast<int>(std::lround(disposicion_.alto(indice)));
  // Moving a child of the layout throws its measured size away, and in a
  // reversed list every row moves whenever a row measured above changes the
  // total: all rows in view would lay their text out again on most frames.
  // A row placed once keeps its spot in the layout; later places are given
  // straight to the row and again after each allocation of the layer, which
  // puts its children back at their old spots.
  auto [lugar, nueva] = lugares_.try_emplace(&fila, 0, y, ancho_, alto);
  if (nueva) capa_.move(fila, 0, y);
  else lugar->second = Gtk::Allocation(0, y, ancho_, alto);
  // Before the first width the layer's allocation brings them.
  if (ancho_ <= 0 || !capa_.get_realized()) return;
  asignar(fila, lugar->second);
}

void FilasBajoDemanda::devolverLugares() {
  if (ancho_ <= 0) return;
  for (const auto& [clave, fila] : vivas_) {
    auto lugar = lugares_.find(fila);
    if (lugar == lugares_.end() || !fila->get_visible()) continue;
    asignar(*fila, lugar->second);
  }
}

void FilasBajoDemanda::poblar(bool borde, const std::optional<DisposicionDeLista::Ancla>& ancla, bool reubicar) {
  // Rows measured for the first time may move the others; a few passes
  // settle the rows in view around the reader's place.
  for (int pasada = 0; pasada < 4; ++pasada) {
    const double vista = ajuste_->get_page_size();
    const double valor = ajuste_->get_value();
    const auto quedanIndices = disposicion_.enRango(valor - margen_, valor + vista + margen_);
    // After a new width rows go only past twice the margin: one that a width
    // pushed out is there when the width comes back (a window dragged across
    // a breakpoint). The next scroll drops it.
    const auto vivenIndices = guardarFueraDelMargen_
                                  ? disposicion_.enRango(valor - 2 * margen_, valor + vista + 2 * margen_)
                                  : quedanIndices;
    std::unordered_set<std::string> quedan;
    quedan.reserve(vivenIndices.size() + 1);
    if (!dormida_)
      for (std::size_t i : vivenIndices) quedan.insert(disposicion_.claves()[i]);
    const auto retenida = retenida_ ? disposicion_.indiceDe(*retenida_) : std::nullopt;
    if (retenida) quedan.insert(*retenida_);
    for (auto it = vivas_.begin(); it != vivas_.end();) {
      if (quedan.count(it->first)) {
        ++it;
        continue;
      }
      if (retenida_ == it->first) retenida_.reset();
      Gtk::Widget* fila = it->second;
      it = vivas_.erase(it);
      quitar(*fila);
    }
    // The margin's rows already built stay; the missing ones wait for the
    // idle turn when the margin is deferred, and so do they in every pass
    // made before that turn (a new width, a row asking for room), so that
    // the frame it waits for pays only for the rows in view.
    const bool soloLaVista = (diferirMargen_ || margenEnEspera_) && !conMargen_;
    if (!dormida_) {
      for (std::size_t i : soloLaVista ? disposicion_.enRango(valor, valor + vista) : quedanIndices) {
        const std::string& clave = disposicion_.claves()[i];
        if (!vivas_.count(clave)) crear(clave);
      }
    }
    std::vector<std::size_t> indices;
    indices.reserve(vivenIndices.size() + 1);
    for (std::size_t i : vivenIndices) {
      if (vivas_.count(disposicion_.claves()[i])) indices.push_back(i);
    }
    if (retenida && vivas_.count(*retenida_) && std::find(indices.begin(), indices.end(), *retenida) == indices.end())
      indices.push_back(*retenida);
    const bool faltan = !dormida_ && std::any_of(quedanIndices.begin(), quedanIndices.end(), [&](std::size_t i) {
      return !vivas_.count(disposicion_.claves()[i]);
    });
    if (faltan) construirMargenLuego();
    const double totalAntes = disposicion_.total();
    medirVivas();
    const bool cambio = disposicion_.total() != totalAntes || (reubicar && pasada == 0);
    if (cambio) {
      ajustarContenido();
      if (borde) {
        const double nuevo = disposicion_.invertida() ? disposicion_.total() - vista : 0;
        ajuste_->set_value(std::max(0.0, nuevo));
      } else if (ancla) {
        if (auto nuevo = disposicion_.desplazamientoPara(*ancla, vista)) ajuste_->set_value(std::max(0.0, *nuevo));
      }
    }
    for (std::size_t i : indices) colocar(*vivas_.at(disposicion_.claves()[i]), i);
    if (std::abs(ajuste_->get_value() - valor) < 0.5 && disposicion_.total() == totalAntes) break;
  }
}

void FilasBajoDemanda::construirMargenLuego() {
  if (margenEnEspera_) return;
  margenEnEspera_ = true;
  // After the next frame has drawn the rows in view, on an idle turn: a
  // first showing waits for the window to map, and idle work done meanwhile
  // would delay that frame. Tracked, as the list may be destroyed first.
  auto construir = sigc::track_obj(
      [this] {
        margenEnEspera_ = false;
        // A window closing unmaps the list before its C++ object goes.
        if (!capa_.get_mapped()) return;
        conMargen_ = true;
        actualizar();
        conMargen_ = false;
      },
      capa_);
  trasElCuadro_ = capa_.signal_draw().connect(
      [this, construir](const Cairo::RefPtr<Cairo::Context>&) {
        trasElCuadro_.disconnect();
        Glib::signal_idle().connect_once(construir);
        return false;
      },
      true);
}

}  // namespace zavilo
