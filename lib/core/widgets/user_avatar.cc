/*
 * Draws round avatars with Cairo and picks the child widget that shows each one.
 * UserAvatar::construir chooses between an SVG, a photo over a fallback circle and the fallback
 * alone; UserAvatar::actualizar swaps just the photo when nothing else changed and otherwise
 * rebuilds. The painting itself sits in free functions that take a centre and a radius, which the
 * widgets call from their draw handlers. Two process-wide caches, one of tinted icons and one of
 * letter circles, spare repeated rendering, so whatever changes the pixels has to be part of their
 * keys.
 */
#include "core/widgets/user_avatar.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include <pango/pangocairo.h>

#include <gdkmm/general.h>
#include <gtkmm/icontheme.h>
#include <gtkmm/stylecontext.h>
#include <pangomm/layout.h>

#include "core/media/superficie_de_imagen.h"
#include "core/navegacion/navegador.h"
#include "core/utils/reglas_de_avatar.h"
#include "core/widgets/avatar_svg.h"
#include "core/widgets/letra_de_avatar.h"
#include "features/multimedia/services/almacen_de_imagenes.h"
#include "core/widgets/lienzo.h"

namespace zavilo {
namespace {

// Extracts one 8-bit channel as 0 to 1; shifts 24, 16, 8 and 0 give alpha, red, green and blue.
// For 0xFFA34A0E, shift 16 yields 0xA3, 163 / 255, about 0.64.
double canal(Argb color, int shift) { return ((color >> shift) & 0xFF) / 255.0; }

// Only adds the path; the caller fills, strokes or clips it. The new sub-path keeps Cairo from
// joining an earlier current point to the circle with a line.
void circulo(const Cairo::RefPtr<Cairo::Context>& cr, double cx, double cy, double radio) {
  cr->begin_new_sub_path();
  cr->arc(cx, cy, radio, 0, 2 * M_PI);
}

// A missing text and an empty one count the same, so an empty letter falls back to the icon and an
// empty URL to the fallback circle.
bool conTexto(const std::optional<std::string>& texto) { return texto && !texto->empty(); }

// A circle in the theme's raised-surface colour, under an SVG avatar.
class CirculoElevado : public Lienzo {
 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const double lado = std::min(get_allocated_width(), get_allocated_height());
    usarColor(cr->cobj(), colorDelTema(*this, "surfaceRaised", 0xFFF3F1EC));
    circulo(cr, get_allocated_width() / 2.0, get_allocated_height() / 2.0, lado / 2.0);
    cr->fill();
    return true;
  }
};

}  // namespace

// Rendered once per name, size and colour: rows of groups draw the same icon
// many times.
Glib::RefPtr<Gdk::Pixbuf> iconoTenido(const std::string& nombre, int tamano, Argb tinta) {
  // Entries stay for the life of the process. Failures are stored too, as null, so an icon the
  // theme lacks is not looked up again on each draw.
  static std::map<std::tuple<std::string, int, Argb>, Glib::RefPtr<Gdk::Pixbuf>> hechos;
  const auto clave = std::make_tuple(nombre, tamano, tinta);
  if (auto it = hechos.find(clave); it != hechos.end()) return it->second;
  Glib::RefPtr<Gdk::Pixbuf> icono;
  auto info = Gtk::IconTheme::get_default()->lookup_icon(nombre, tamano,
                                                         Gtk::ICON_LOOKUP_FORCE_SYMBOLIC | Gtk::ICON_LOOKUP_FORCE_SIZE);
  if (info) {
    Gdk::RGBA color;
    color.set_rgba(canal(tinta, 16), canal(tinta, 8), canal(tinta, 0), canal(tinta, 24));
    bool simbolico = false;
    try {
      icono = info.load_symbolic(color, Gdk::RGBA(), Gdk::RGBA(), Gdk::RGBA(), simbolico);
    } catch (const Glib::Error&) {
      // An icon the theme cannot draw leaves the tinted circle alone.
    }
  }
  hechos.emplace(clave, icono);
  return icono;
}

// ---------------------------------------------------------------------------

RespaldoDeAvatar::RespaldoDeAvatar(OpcionesDeAvatar opciones, double radio)
    : opciones_(std::move(opciones)), radio_(radio) {
  set_name("avatar-respaldo");
  // Rounds up so that a fractional circle is not cut: a radius of 15.3 needs 30.6 and asks for 31
  // pixels.
  set_size_request(static_cast<int>(std::ceil(2 * radio_)), static_cast<int>(std::ceil(2 * radio_)));
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
}

bool RespaldoDeAvatar::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (conTexto(opciones_.letter)) {
    pintarLetra(cr, colorDelTema(*this, "surface", 0xFFFFFFFF));
  } else {
    pintarIcono(cr, colorDelTema(*this, "primary", 0xFFA34A0E));
  }
  return true;
}

void RespaldoDeAvatar::pintarLetra(const Cairo::RefPtr<Cairo::Context>& cr, Argb superficie) {
  pintarLetraDeAvatar(cr, get_pango_context(), get_style_context()->get_font(), opciones_, superficie, get_allocated_width() / 2.0,
                      get_allocated_height() / 2.0, radio_);
}

namespace {

// The letter circle itself, drawn straight onto `cr`.
void trazarLetraDeAvatar(const Cairo::RefPtr<Cairo::Context>& cr, const Glib::RefPtr<Pango::Context>& contexto,
                         const std::string& texto, const Pango::FontDescription& fuente,
                         const avatar::ColoresDeLetra& colores, double cx, double cy, double radio) {
  // The shadow: the second colour at 0.28, 2 down, softened over its 6 of blur.
  for (int paso = 0; paso < 6; ++paso) {
    // Six stacked discs imitate the blur. For a radius of 20 they measure 17 to 22, each at about
    // 0.047 opacity: where all overlap an opaque colour builds up to roughly 0.25, and the
    // outermost rim gets a single layer.
    usarColor(cr->cobj(), colores.segundo, 0.28 / 6);
    circulo(cr, cx, cy + 2, radio - 3 + paso);
    cr->fill();
  }
  // Runs between the corners of the circle's bounding square, so the circle itself shows only
  // about 15% to 85% of the blend and neither pure end colour.
  auto gradiente = Cairo::LinearGradient::create(cx - radio, cy - radio, cx + radio, cy + radio);
  for (auto [parada, color] : {std::pair{0.0, colores.primero}, std::pair{1.0, colores.segundo}}) {
    gradiente->add_color_stop_rgba(parada, canal(color, 16), canal(color, 8), canal(color, 0), canal(color, 24));
  }
  cr->set_source(gradiente);
  circulo(cr, cx, cy, radio);
  cr->fill();

  auto letra = Pango::Layout::create(contexto);
  letra->set_text(texto);
  letra->set_font_description(fuente);
  int ancho = 0, alto = 0;
  // The size is known only after text and font are set; it centres the letter's layout box, not
  // its ink, on the circle.
  letra->get_pixel_size(ancho, alto);
  usarColor(cr->cobj(), colores.tinta);
  cr->move_to(cx - ancho / 2.0, cy - alto / 2.0);
  letra->show_in_cairo_context(cr);
}

// Letter circles painted once, by everything that makes them look as they
// do: a board shows the same few people on dozens of cards, and each circle
// costs seven antialiased fills and shaping its letter. Painted over the
// target where it falls on whole pixels, a circle from here looks as one
// drawn there.
class LetrasPintadas {
 public:
  // Holds each input that changes the painted result, the position excepted. A new parameter that
  // affects trazarLetraDeAvatar has to be added here, or circles that differ would share one
  // surface.
  struct Clave {
    std::string letra, fuente;
    Argb primero, segundo, tinta;
    double radio, escala, resolucion;
    auto operator<=>(const Clave&) const = default;
  };
  // The circle centred in a square of side 2 * margen(radio), at `escala`.
  Cairo::RefPtr<Cairo::ImageSurface> de(const Clave& clave, const std::function<void(const Cairo::RefPtr<Cairo::Context>&)>& pintar) {
    if (auto hecha = hechas_.find(clave); hecha != hechas_.end()) return hecha->second;
    // A handful of people make a screen; far more means a long list scrolled by.
    if (hechas_.size() >= 256) hechas_.clear();
    // Sized in device pixels: a radius of 20 gives a side of 50, hence a 100-pixel surface at
    // scale 2.
    const double lado = 2 * margen(clave.radio);
    auto superficie = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, static_cast<int>(std::ceil(lado * clave.escala)),
                                                  static_cast<int>(std::ceil(lado * clave.escala)));
    // Set before painting, so `pintar` works in the same logical units at any scale.
    cairo_surface_set_device_scale(superficie->cobj(), clave.escala, clave.escala);
    pintar(Cairo::Context::create(superficie));
    superficie->flush();
    return hechas_[clave] = superficie;
  }
  // Room round the circle for its shadow, 2 down and 2 wider.
  static double margen(double radio) { return std::ceil(radio) + 5; }
  // One cache shared by everything that paints letters; it is created on first use.
  static LetrasPintadas& delProceso() {
    static LetrasPintadas letras;
    return letras;
  }

 private:
  // Clearing the map does not invalidate surfaces already handed out, because each caller holds
  // its own reference.
  std::map<Clave, Cairo::RefPtr<Cairo::ImageSurface>> hechas_;
};

}  // namespace

// Paints a letter circle centred at (cx, cy), by copying a cached one when the pixel grid allows
// it and by drawing directly otherwise. `fuente` is taken by value, so changing its weight and
// size leaves the caller's font alone.
void pintarLetraDeAvatar(const Cairo::RefPtr<Cairo::Context>& cr, const Glib::RefPtr<Pango::Context>& contexto,
                         Pango::FontDescription fuente, const OpcionesDeAvatar& opciones, Argb superficie, double cx,
                         double cy, double radio) {
  const std::string texto = opciones.letter.value_or("?");
  const auto colores = avatar::coloresDeLetra(texto, opciones.backgroundColor, opciones.foregroundColor, superficie);
  fuente.set_weight(Pango::WEIGHT_BOLD);
  // An absolute size is in device units and is not scaled by the font resolution, so the letter
  // keeps its proportion to the circle: radius 20 gives 17.2.
  fuente.set_absolute_size(0.86 * radio * PANGO_SCALE);
  // Only a square that falls on whole device pixels, unscaled and unturned,
  // is copied from a painted one pixel for pixel.
  const double margen = LetrasPintadas::margen(radio);
  // Cairo's matrix leaves out the surface's device scale, which is why that is read separately
  // below.
  const Cairo::Matrix m = cr->get_matrix();
  double escala = 1, escalaY = 1;
  cairo_surface_get_device_scale(cr->get_target()->cobj(), &escala, &escalaY);
  const auto entero = [](double v) { return std::fabs(v - std::round(v)) < 1e-6; };
  // A 40-wide widget has cx 20 and margin 25, so the square starts at -5 and can be copied. At 41
  // wide it would start at -4.5, and copying would blur it. A scale of 1.5 is refused as well,
  // since whole logical positions can then fall between device pixels.
  const bool alineado = m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && entero(m.x0) && entero(m.y0) &&
                        entero(cx - margen) && entero(cy - margen) && escala == escalaY && entero(escala);
  if (!alineado) {
    trazarLetraDeAvatar(cr, contexto, texto, fuente, colores, cx, cy, radio);
    return;
  }
  const LetrasPintadas::Clave clave{texto, fuente.to_string(), colores.primero, colores.segundo,
                                    colores.tinta, radio, escala,
                                    pango_cairo_context_get_resolution(contexto->gobj())};
  // The lambda runs only when the cache has no match. It centres the circle at (margen, margen),
  // the middle of the cached square, so nothing in the stored surface depends on cx or cy.
  const auto pintada = LetrasPintadas::delProceso().de(clave, [&](const Cairo::RefPtr<Cairo::Context>& propio) {
    trazarLetraDeAvatar(propio, contexto, texto, fuente, colores, margen, margen, radio);
  });
  // Saving and restoring puts back the caller's source, which set_source replaces here.
  cr->save();
  cr->set_source(pintada, cx - margen, cy - margen);
  cr->paint();
  cr->restore();
}

void RespaldoDeAvatar::pintarIcono(const Cairo::RefPtr<Cairo::Context>& cr, Argb acento) {
  pintarIconoDeAvatar(cr, opciones_, acento, get_allocated_width() / 2.0, get_allocated_height() / 2.0, radio_);
}

void pintarIconoDeAvatar(const Cairo::RefPtr<Cairo::Context>& cr, const OpcionesDeAvatar& opciones, Argb acento,
                         double cx, double cy, double radio) {
  // A chosen background is used as given, while the accent is thinned to 0.15 so that an icon in
  // the same accent still stands out on it.
  if (opciones.backgroundColor) {
    usarColor(cr->cobj(), *opciones.backgroundColor);
  } else {
    usarColor(cr->cobj(), acento, 0.15);
  }
  circulo(cr, cx, cy, radio);
  cr->fill();
  // The icon is as wide as the radius, half the circle: radius 20 gives 20 pixels inside 40. The
  // minimum of 1 avoids asking for a zero-sized icon.
  const int tamano = std::max(1, static_cast<int>(std::lround(radio)));
  const Argb tinta = opciones.foregroundColor.value_or(acento);
  auto icono = iconoTenido(opciones.icon.value_or("avatar-default-symbolic"), tamano, tinta);
  // Without an icon the circle just filled remains on its own.
  if (!icono) return;
  Gdk::Cairo::set_source_pixbuf(cr, icono, cx - icono->get_width() / 2.0, cy - icono->get_height() / 2.0);
  cr->paint();
}

// The stroke is centred on its path, so the path is pulled in by half the line width. With radius
// 20 it runs at 18.75 and the ink covers 17.5 to 20, never passing the avatar's edge.
void pintarAnilloDeEstado(const Cairo::RefPtr<Cairo::Context>& cr, Argb color, Argb superficie, double cx, double cy,
                          double radio) {
  // `legible` reads only the colour it is given and the surface passed.
  usarColor(cr->cobj(), ZaviloColors::light().legible(color, superficie, 3));
  cr->set_line_width(2.5);
  circulo(cr, cx, cy, radio - 1.25);
  cr->stroke();
}

// ---------------------------------------------------------------------------

// The photo clipped to its circle, shown only once it has arrived.
class FotoSobreRespaldo::Circulo : public ImagenDeRed {
 public:
  Circulo(ImagenDeRed::Opciones opciones, std::optional<Argb> fondo)
      : ImagenDeRed(std::move(opciones)), fondo_(fondo) {}
  // Set by FotoSobreRespaldo::actualizar; while false the widget draws nothing and the fallback
  // below stays uncovered.
  bool visible = false;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    if (!visible || !tieneImagen()) return true;
    const double w = get_allocated_width(), h = get_allocated_height();
    // The clip comes first so that both the backing colour and the photo stay inside the circle.
    // The backing shows through the transparent parts of a photo, where the fallback is no longer
    // drawn.
    circulo(cr, w / 2, h / 2, std::min(w, h) / 2);
    cr->clip();
    usarColor(cr->cobj(), fondo_.value_or(colorDelTema(*this, "surfaceRaised", 0xFFF3F1EC)));
    cr->paint();
    return ImagenDeRed::on_draw(cr);
  }

 private:
  std::optional<Argb> fondo_;
};

// `url_` and `ancho_` are copied in the initializer list because `foto` is moved into the inner
// widget further down.
FotoSobreRespaldo::FotoSobreRespaldo(ImagenDeRed::Opciones foto, double radio, Gtk::Widget& respaldo,
                                     std::optional<Argb> fondo)
    : respaldo_(respaldo), url_(foto.url), ancho_(foto.ancho) {
  set_name("foto-sobre-respaldo");
  const int lado = static_cast<int>(std::ceil(2 * radio));
  set_size_request(lado, lado);
  foto.descripcion.clear();
  foto_ = Gtk::make_managed<Circulo>(std::move(foto), fondo);
  foto_->set_name("avatar-foto");
  add(respaldo_);
  add_overlay(*foto_);
  foto_->signal_lista().connect(sigc::mem_fun(*this, &FotoSobreRespaldo::alLlegar));
  foto_->signal_fallo().connect(sigc::mem_fun(*this, &FotoSobreRespaldo::alFallar));
  // A photo already decoded at this size is there before the first frame.
  mostrandoFoto_ = foto_->tieneImagen();
  actualizar();
}

// The switch to the fallback comes before the inner widget gets the new photo: alLlegar ignores
// arrivals while mostrandoFoto_ is true, so in the other order the new photo's arrival could go
// unnoticed. With the same URL and width, the picture on show stays up.
void FotoSobreRespaldo::ponerFoto(ImagenDeRed::Opciones foto) {
  if (foto.url != url_ || foto.ancho != ancho_) {
    url_ = foto.url;
    ancho_ = foto.ancho;
    mostrandoFoto_ = false;
    actualizar();
  }
  foto.descripcion.clear();
  foto_->mostrar(std::move(foto));
}

// Acts only on the change from fallback to photo, so repeated signals cause no extra redraws, and
// a signal without an image leaves the fallback in place.
void FotoSobreRespaldo::alLlegar() {
  if (mostrandoFoto_ || !foto_->tieneImagen()) return;
  mostrandoFoto_ = true;
  actualizar();
}

void FotoSobreRespaldo::alFallar() {
  if (!mostrandoFoto_) return;
  mostrandoFoto_ = false;
  actualizar();
}

void FotoSobreRespaldo::actualizar() {
  // Child visibility is used instead of hide() because the show_all_children call in construir
  // would undo a hide. The fallback also keeps counting in the overlay's size while it is
  // unmapped.
  respaldo_.set_child_visible(!mostrandoFoto_);
  foto_->visible = mostrandoFoto_;
  foto_->queue_draw();
  respaldo_.queue_draw();
}

// ---------------------------------------------------------------------------

UserAvatar::UserAvatar(OpcionesDeAvatar opciones) : opciones_(std::move(opciones)) {
  set_name("user-avatar");
  construir();
}

// The base class draws the children first, so the ring lands on top. It uses the full radius,
// while the content was built smaller to fit inside it.
bool UserAvatar::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  Gtk::Overlay::on_draw(cr);
  if (!opciones_.statusColor) return true;
  pintarAnilloDeEstado(cr, *opciones_.statusColor, colorDelTema(*this, "surface", ZaviloColors::light().surface),
                       get_allocated_width() / 2.0, get_allocated_height() / 2.0, opciones_.radius);
  return true;
}

OpcionesDeAvatar UserAvatar::fromName(std::string_view nombre, OpcionesDeAvatar opciones) {
  opciones.letter = avatar::letraDe(nombre);
  // Drops the icon since the letter takes precedence anyway; an image URL in the options is kept
  // and still comes before the letter.
  opciones.icon.reset();
  return opciones;
}

void UserAvatar::actualizar(OpcionesDeAvatar opciones) {
  // The comparisons have to run before `opciones_` is overwritten below. Everything listed here is
  // built into the fallback or the layout, so a difference in any of it forces a rebuild.
  const bool soloOtraFoto = opciones.letter == opciones_.letter && opciones.icon == opciones_.icon &&
                            opciones.radius == opciones_.radius && opciones.statusColor == opciones_.statusColor &&
                            opciones.backgroundColor == opciones_.backgroundColor &&
                            opciones.foregroundColor == opciones_.foregroundColor;
  const bool eraFoto = conTexto(opciones_.imageUrl) && !avatar::esSvg(*opciones_.imageUrl);
  const bool esFoto = conTexto(opciones.imageUrl) && !avatar::esSvg(*opciones.imageUrl);
  if (soloOtraFoto && opciones.imageUrl == opciones_.imageUrl) return;
  const bool statusCambio = opciones.statusColor.has_value() != opciones_.statusColor.has_value() ||
                            opciones.statusColor != opciones_.statusColor;
  opciones_ = std::move(opciones);
  // The ring is painted by this widget and not by its child, so it needs its own redraw.
  if (statusCambio) queue_draw();
  if (soloOtraFoto && eraFoto && esFoto) {
    // Swapping within the existing widget keeps its fallback and avoids a rebuild. An SVG on
    // either side does not qualify, because it uses a different widget tree.
    if (auto* foto = dynamic_cast<FotoSobreRespaldo*>(contenido_)) {
      ImagenDeRed::Opciones nueva;
      nueva.url = *opciones_.imageUrl;
      nueva.almacen = opciones_.almacen ? opciones_.almacen : &MediaCache::iconos();
      // The same formula as in construir, so the new photo is requested at the size the existing
      // circle was built for.
      const double radio = opciones_.statusColor ? avatar::ladoDentroDelAnillo(opciones_.radius) / 2 : opciones_.radius;
      nueva.ancho = nueva.alto = static_cast<int>(std::lround(2 * radio));
      foto->ponerFoto(std::move(nueva));
      return;
    }
  }
  construir();
  queue_resize();
}

// Replaces the whole child according to `opciones_`; the constructor calls it with no child yet,
// and actualizar calls it for any change beyond a plain photo swap.
void UserAvatar::construir() {
  if (contenido_) {
    Gtk::Container::remove(*contenido_);
    // `contenido_` is cleared as the old child is handed over, so it does not point to a widget on
    // its way out.
    destruirLuego(*std::exchange(contenido_, nullptr));
  }
  // With a ring the content shrinks to the space inside it, so the avatar takes the same room with
  // or without a status.
  const double radio = opciones_.statusColor ? avatar::ladoDentroDelAnillo(opciones_.radius) / 2 : opciones_.radius;
  const int ladoInterior = static_cast<int>(std::lround(2 * radio));
  Gtk::Widget* contenido = nullptr;
  if (conTexto(opciones_.imageUrl) && avatar::esSvg(*opciones_.imageUrl)) {
    auto* capas = Gtk::make_managed<Gtk::Overlay>();
    capas->set_name("avatar-svg");
    auto* fondo = Gtk::make_managed<CirculoElevado>();
    fondo->set_size_request(ladoInterior, ladoInterior);
    capas->add(*fondo);
    capas->add_overlay(*Gtk::make_managed<AvatarSvg>(
        *opciones_.imageUrl, ladoInterior, opciones_.almacen ? *opciones_.almacen : MediaCache::iconos()));
    contenido = capas;
  } else if (conTexto(opciones_.imageUrl)) {
    ImagenDeRed::Opciones foto;
    foto.url = *opciones_.imageUrl;
    foto.almacen = opciones_.almacen ? opciones_.almacen : &MediaCache::iconos();
    foto.ancho = foto.alto = ladoInterior;
    // The fallback gets the reduced radius, not the one in the options, so that photo and fallback
    // cover the same circle.
    auto* respaldo = Gtk::make_managed<RespaldoDeAvatar>(opciones_, radio);
    contenido = Gtk::make_managed<FotoSobreRespaldo>(std::move(foto), radio, *respaldo, std::nullopt);
  } else {
    contenido = Gtk::make_managed<RespaldoDeAvatar>(opciones_, radio);
  }
  contenido->set_halign(Gtk::ALIGN_CENTER);
  contenido->set_valign(Gtk::ALIGN_CENTER);
  contenido_ = contenido;
  add(*contenido_);
  // GTK 3 widgets start hidden, so a rebuilt child would not appear without this.
  show_all_children();
}

// Neither dimension depends on the other, so GTK can skip height-for-width negotiation.
Gtk::SizeRequestMode UserAvatar::get_request_mode_vfunc() const { return Gtk::SIZE_REQUEST_CONSTANT_SIZE; }

// Reports the outer diameter as both minimum and natural, without asking the child: radius 20
// gives 40 and 20.3 gives 41. A change of photo, letter or ring therefore does not move the
// surrounding layout.
void UserAvatar::get_preferred_width_vfunc(int& minimo, int& natural) const {
  minimo = natural = static_cast<int>(std::ceil(2 * opciones_.radius));
}

void UserAvatar::get_preferred_height_vfunc(int& minimo, int& natural) const {
  minimo = natural = static_cast<int>(std::ceil(2 * opciones_.radius));
}

// The full name goes to the accessible object because the drawing shows at most its first letter.
// With no `foto` the letter circle is shown alone.
UserAvatar& avatarDeNombre(const std::string& nombre, double radio, std::optional<std::string> foto) {
  OpcionesDeAvatar opciones;
  opciones.radius = radio;
  opciones.imageUrl = std::move(foto);
  auto& avatar = *Gtk::make_managed<UserAvatar>(UserAvatar::fromName(nombre, std::move(opciones)));
  avatar.get_accessible()->set_name(nombre);
  return avatar;
}

}  // namespace zavilo
