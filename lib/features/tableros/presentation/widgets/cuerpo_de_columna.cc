/*
 * Lays out a column's cards as rows of an on-demand list and turns a drag over them into an index
 * for `recibir`. `poner` converts task ids into row keys for `lista_`, which asks `fila` for a
 * row's widget when it needs one. During a drag `lugarEn` maps the pointer to a slot,
 * `sostenerLugar` moves the mark there and `soltarEnLugar` reports the drop. Slot numbers count
 * positions in `claves_`, the keys of the tasks that can move. The mark is kept as a key in
 * `filaSostenida_`, so it does not depend on the row being built.
 */
#include "features/tableros/presentation/widgets/cuerpo_de_columna.h"

#include <algorithm>
#include <cmath>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include "core/media/superficie_de_imagen.h"
#include "core/theme/cuadros.h"
#include "core/utils/curvas.h"
#include "core/widgets/animaciones.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/pintura.h"

namespace zavilo {
namespace {

// Row keys: a task's is its id behind a prefix no other row has.
constexpr std::string_view kPrefijoDeTarea = "t:";
// Keys of the rows that are not tasks. A task whose id happened to be "fin:cola" would get the key
// "t:fin:cola", so it can't be taken for the tail.
constexpr const char* kPista = "fin:pista";
constexpr const char* kCola = "fin:cola";
constexpr const char* kFinal = "fin:final";

std::string claveDe(const std::string& id) { return std::string(kPrefijoDeTarea) + id; }
// Needs a key made by `claveDe`: it cuts the prefix off without checking it, "t:abc" giving "abc".
std::string idDe(const std::string& clave) { return clave.substr(kPrefijoDeTarea.size()); }

}  // namespace

// A card with the slot above it where another card lands: the slot is the
// card's top margin, painted while it holds a card. Rows have no window of
// their own: the list realizes and maps only what it must.
class CuerpoDeColumna::Fila : public Gtk::Box {
 public:
  explicit Fila(Gtk::EventBox& tarjeta) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), tarjeta(&tarjeta) {
    pack_start(tarjeta, Gtk::PACK_SHRINK);
    ponerRanura(kRanuraCerrada, false);
    signal_draw().connect(
        [this](const Cairo::RefPtr<Cairo::Context>& cr) {
          pintarRanura(cr);
          return false;
        },
        false);
  }
  // Sizes set here rather than by a style sheet: the list measures a row
  // right after it starts or stops holding a card.
  void ponerRanura(double alto, bool sostiene) {
    sostiene_ = sostiene;
    tarjeta->set_margin_top(static_cast<int>(std::lround(alto)));
    queue_draw();
  }
  Gtk::EventBox* tarjeta;

 private:
  void pintarRanura(const Cairo::RefPtr<Cairo::Context>& cr) {
    // The 4 px of a shut slot are plain spacing: an open one leaves 34 - 4 = 30 px to paint, a
    // shut one 0, which paints nothing.
    const double alto = tarjeta->get_margin_top() - 4;
    if (!sostiene_ || alto <= 0) return;
    const Argb primario = colorDelTema(*this, "primary", ZaviloColors::light().primary);
    trazarRectanguloRedondeado(cr, 0.5, 2.5, get_allocated_width() - 1, alto - 1, 14);
    usarColor(cr->cobj(), primario, 0.18);
    cr->fill_preserve();
    usarColor(cr->cobj(), primario);
    cr->set_line_width(1);
    cr->stroke();
  }
  bool sostiene_ = false;
};

namespace {

// The tail's size set here for the same reason as a slot's.
void marcarCola(Gtk::Widget& cola, bool sostiene) {
  if (sostiene) cola.get_style_context()->add_class("tablero-sostiene");
  else cola.get_style_context()->remove_class("tablero-sostiene");
  cola.set_size_request(-1, sostiene ? 48 : 24);
  cola.set_margin_top(sostiene ? 4 : 0);
}

}  // namespace

CuerpoDeColumna::CuerpoDeColumna(ArrastreEnVentana& arrastre, Opciones opciones)
    : arrastre_(arrastre), o_(std::move(opciones)), lista_([this](const std::string& clave) -> Gtk::Widget& {
        return fila(clave);
      }) {
  set_name(o_.area);
  // Marked by painting rather than by a style class: a class on the area
  // would restyle every card inside.
  signal_draw().connect(
      [this](const Cairo::RefPtr<Cairo::Context>& cr) {
        if (!zonaSostenida_) return false;
        trazarRectanguloRedondeado(cr, 0, 0, get_allocated_width(), get_allocated_height(), 14);
        usarColor(cr->cobj(), tinta(), 0.08);
        cr->fill();
        return false;
      },
      false);
  lista_.set_name(o_.lista);
  lista_.set_margin_top(6);
  lista_.set_margin_bottom(6);
  add(lista_);

  // The area takes what no place of it took: a card lands at the end.
  const auto esTarjeta = [](const PiezaArrastrada& pieza) { return pieza.tipo == kTarjeta; };
  // The area and its slots are one target: when `en` gives no slot, the card belongs to the area.
  // The index 1 << 30 lies far past any real count of tasks and so means the end.
  arrastre_.destino(
      *this, {.acepta = esTarjeta,
              .alSostener = [this](bool sostiene) { sostenerZona(sostiene); },
              .alSoltar = [this](const PiezaArrastrada& pieza) { o_.recibir(pieza.id, 1 << 30); },
              .lugares = {.en = [this](const PiezaArrastrada& pieza, double, double y) { return lugarEn(pieza, y); },
                          .alSostener = [this](std::optional<int> lugar) { sostenerLugar(lugar); },
                          .alSoltar = [this](const PiezaArrastrada& pieza, int lugar) { soltarEnLugar(pieza, lugar); }}});
  show_all();
}

// The frame callback captures `this`, so it has to stop before the members go.
CuerpoDeColumna::~CuerpoDeColumna() { cuadro_.cancel(); }

Argb CuerpoDeColumna::tinta() const {
  return o_.tinta.value_or(colorDelTema(*this, "primary", ZaviloColors::light().primary));
}

void CuerpoDeColumna::poner(std::vector<std::string> ids,
                            const std::optional<std::unordered_set<std::string>>& cambiadas) {
  std::optional<std::string> enfocada;
  const auto renovar = [&](const std::string& clave) {
    if (Gtk::Widget* hecha = lista_.filaDe(clave)) {
      // Renewing a row replaces its widget and with it whatever held the keyboard focus inside, so
      // the key of the focused row is noted first. Outside a window the cast gives null and no
      // focus is noted.
      if (auto* ventana = dynamic_cast<Gtk::Window*>(hecha->get_toplevel());
          ventana && ventana->get_focus() && ventana->get_focus()->is_ancestor(*hecha))
        enfocada = clave;
    }
    lista_.renovar(clave);
  };
  claves_.clear();
  std::vector<std::string> claves;
  // For the ids "a", "sin-id:1" and "b" the list gets "t:a", "sin-id:1", "t:b", the tail and the
  // final control, while `claves_` holds just "t:a" and "t:b".
  for (const std::string& id : ids) {
    const bool fija = id.starts_with(kSinId);
    claves.push_back(fija ? id : claveDe(id));
    if (!fija) claves_.push_back(claves.back());
    if (!cambiadas || cambiadas->contains(id)) renovar(claves.back());
  }
  if (claves.empty()) claves.push_back(kPista);
  claves.push_back(kCola);
  claves.push_back(kFinal);
  lista_.ponerClaves(std::move(claves));
  // Done after the list has its new keys. The focus goes to the card itself, not to the inner
  // widget that had it, and is not given back if the row isn't built at this point.
  if (auto* hecha = dynamic_cast<Fila*>(enfocada ? lista_.filaDe(*enfocada) : nullptr)) hecha->tarjeta->grab_focus();
}

Gtk::EventBox* CuerpoDeColumna::tarjetaDe(const std::string& id) const {
  // A task without an id is not found here: its row key has no "t:" prefix.
  auto* hecha = dynamic_cast<Fila*>(lista_.filaDe(claveDe(id)));
  return hecha ? hecha->tarjeta : nullptr;
}

Gtk::Widget& CuerpoDeColumna::fila(const std::string& clave) {
  Gtk::Widget* hecha = nullptr;
  if (clave == kPista) {
    auto& pista = *Gtk::make_managed<Gtk::Label>(zonaSostenida_ ? "Soltar acá" : o_.textoVacio);
    pista.get_style_context()->add_class("zavilo-apagado");
    if (zonaSostenida_) pista.override_color(Gdk::RGBA(hexDe(tinta())));
    pista.set_name(o_.vacia);
    pista.set_line_wrap(true);
    pista.set_justify(Gtk::JUSTIFY_CENTER);
    pista.set_xalign(0.5);
    pista.set_margin_top(20);
    pista.set_margin_bottom(20);
    hecha = &pista;
  } else if (clave == kCola) {
    auto& cola = *Gtk::make_managed<Gtk::Box>();
    cola.set_name(o_.cola);
    cola.get_style_context()->add_class("tablero-cola");
    // The list may build a row in the middle of a drag, so the tail here, and a card's slot
    // further down, take the current mark at once, at full size and without easing.
    marcarCola(cola, filaSostenida_ == clave);
    hecha = &cola;
  } else if (clave == kFinal) {
    if (o_.final) {
      hecha = &o_.final();
    } else {
      auto& espacio = *Gtk::make_managed<Gtk::Box>();
      espacio.set_size_request(-1, 8);
      hecha = &espacio;
    }
  } else if (clave.starts_with(kSinId)) {
    hecha = &filaDeTarea(clave, false);
  } else {
    hecha = &filaDeTarea(idDe(clave), true);
    if (filaSostenida_ == clave) static_cast<Fila*>(hecha)->ponerRanura(kRanuraAbierta, true);
  }
  hecha->set_margin_start(8);
  hecha->set_margin_end(8);
  hecha->show_all();
  return *hecha;
}

Gtk::Widget& CuerpoDeColumna::filaDeTarea(const std::string& id, bool seMueve) {
  auto& fila = *Gtk::make_managed<Fila>(o_.tarjeta(id));
  fila.set_name(o_.prefijoDeFila + id);
  if (!seMueve) return fila;
  // The index counts movable tasks only; rows without an id don't shift it.
  const auto indice = std::find(claves_.begin(), claves_.end(), claveDe(id)) - claves_.begin();
  arrastre_.fuente(*fila.tarjeta, {kTarjeta, id, static_cast<int>(indice)});
  return fila;
}

std::optional<int> CuerpoDeColumna::lugarEn(const PiezaArrastrada& pieza, double y) {
  if (pieza.tipo != kTarjeta) return std::nullopt;
  int lx = 0, ly = 0;
  // `y` is measured from the area and the list wants its own coordinates. If they can't be
  // translated there is no slot, and the area takes the card.
  if (!translate_coordinates(lista_, 0, static_cast<int>(y), lx, ly)) return std::nullopt;
  const auto clave = lista_.claveEn(ly);
  if (!clave) return std::nullopt;
  if (*clave == kCola) return static_cast<int>(claves_.size());
  // The hint, the final control and tasks without an id are not in `claves_`, so over them no slot
  // is found either.
  const auto it = std::find(claves_.begin(), claves_.end(), *clave);
  // A card over its own place is the area's: it lands at the end.
  if (it == claves_.end() || idDe(*clave) == pieza.id) return std::nullopt;
  return static_cast<int>(it - claves_.begin());
}

void CuerpoDeColumna::sostenerLugar(std::optional<int> lugar) {
  std::optional<std::string> nueva;
  // With two movable tasks, places 0 and 1 are their cards and 2 is the tail.
  if (lugar) nueva = *lugar < static_cast<int>(claves_.size()) ? claves_[*lugar] : std::string(kCola);
  if (nueva == filaSostenida_) return;
  // `filaSostenida_` is emptied before the old row is shut, so if that row were built again
  // meanwhile it would come up shut.
  if (filaSostenida_) marcarFila(*std::exchange(filaSostenida_, std::nullopt), false);
  filaSostenida_ = nueva;
  if (filaSostenida_) marcarFila(*filaSostenida_, true);
}

void CuerpoDeColumna::marcarFila(const std::string& clave, bool sostiene) {
  Gtk::Widget* hecha = lista_.filaDe(clave);
  // A row not built yet needs no marking: `fila` reads `filaSostenida_` when it makes it.
  if (!hecha) return;
  auto* conTarjeta = dynamic_cast<Fila*>(hecha);
  if (!conTarjeta) marcarCola(*hecha, sostiene);
  else conTarjeta->ponerRanura(sostiene ? kRanuraAbierta : kRanuraCerrada, sostiene);
  if (conTarjeta && hayAnimaciones(*this)) {
    // The slot eases from the height it has to its new one.
    const auto sigue = aperturas_.find(clave);
    // A slot turned round halfway starts from the height it has: left when it had opened to 20, it
    // closes from 20 to 4 instead of jumping to 34 first.
    const double desde = sigue != aperturas_.end() ? sigue->second.actual : sostiene ? kRanuraCerrada : kRanuraAbierta;
    const double hasta = sostiene ? kRanuraAbierta : kRanuraCerrada;
    // The start time stays empty until the first frame sets it, so the wait for that frame doesn't
    // shorten the easing.
    aperturas_[clave] = {desde, hasta, desde, std::nullopt};
    conTarjeta->ponerRanura(desde, sostiene);
    if (!cuadro_.isActive()) {
      TableroDesplazable* tablero = TableroDesplazable::de(*this);
      if (!tablero && !propios_) propios_ = std::make_unique<CuadrosDeWidget>(*this);
      cuadro_ = (tablero ? tablero->cuadros() : *propios_).cadaCuadro([this](std::int64_t ms) { alCuadro(ms); });
    }
  }
  lista_.medirDeNuevo(clave);
}

void CuerpoDeColumna::alCuadro(std::int64_t ms) {
  for (auto it = aperturas_.begin(); it != aperturas_.end();) {
    Apertura& a = it->second;
    if (!a.inicio) a.inicio = ms;
    // With a first frame at 1000 ms, a frame at 1060 gives 0.5, and from 1120 on the value is held
    // at 1.
    const double t = std::min(1.0, static_cast<double>(ms - *a.inicio) / kAperturaMs);
    a.actual = a.desde + (a.hasta - a.desde) * salidaCubica(t);
    auto* fila = dynamic_cast<Fila*>(lista_.filaDe(it->first));
    if (fila) {
      // A target above the starting height means the slot is opening. A closing slot loses its
      // paint at once and just its height eases.
      fila->ponerRanura(a.actual, a.hasta > a.desde);
      lista_.medirDeNuevo(it->first);
    }
    // An easing ends when its time is up or when its row is no longer built; `erase` already
    // returns the next element.
    it = t >= 1 || !fila ? aperturas_.erase(it) : std::next(it);
  }
  if (aperturas_.empty()) cuadro_.cancel();
}

void CuerpoDeColumna::soltarEnLugar(const PiezaArrastrada& pieza, int lugar) {
  if (lugar >= static_cast<int>(claves_.size())) return o_.recibir(pieza.id, 1 << 30);
  // Right before the card of that slot, among the column's other tasks.
  int antes = 0;
  // With tasks a, b and c, dropping a on the slot of c is place 2; a itself is skipped and b
  // counts, so the index is 1, right before c among b and c.
  for (int i = 0; i < lugar; ++i)
    if (idDe(claves_[i]) != pieza.id) ++antes;
  o_.recibir(pieza.id, antes);
}

void CuerpoDeColumna::sostenerZona(bool sostiene) {
  zonaSostenida_ = sostiene;
  queue_draw();
  // The hint exists just in an empty column and is changed in place. If it is built while the area
  // already holds a card, `fila` gives it the same text and colour.
  if (auto* pista = dynamic_cast<Gtk::Label*>(lista_.filaDe(kPista))) {
    pista->set_text(sostiene ? "Soltar acá" : o_.textoVacio);
    if (sostiene) pista->override_color(Gdk::RGBA(hexDe(tinta())));
    else pista->unset_color();
  }
}

}  // namespace zavilo
