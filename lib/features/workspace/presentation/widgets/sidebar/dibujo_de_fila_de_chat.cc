/*
 * Paints the fixed parts of a chat row onto one widget from a `VistaDeFila`. Nothing is laid out
 * at construction: `textos()` makes the layouts and colours on first use, `medir()` sizes the
 * parts from them, `disponer()` hands those sizes to `Disposicion::de`, and `on_draw()` paints
 * each part where the result puts it. Measuring and painting share the same layouts, so a paint
 * may narrow one, and natural sizes are kept apart from it. Texts and arrangement are dropped
 * together and made again at the next request.
 */
#include "features/workspace/presentation/widgets/sidebar/dibujo_de_fila_de_chat.h"

#include <array>
#include <cmath>

#include <gdkmm/general.h>

#include "core/media/superficie_de_imagen.h"
#include "core/utils/reglas_de_avatar.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/letra_de_avatar.h"
#include "core/widgets/pintura.h"
#include "core/widgets/user_avatar.h"
#include "features/workspace/presentation/widgets/equipos/avatar_de_grupo.h"

namespace zavilo {
namespace {

using Parte = panel::ParteDeFila;
using Disposicion = panel::DisposicionDeFila;
using Layout = Glib::RefPtr<Pango::Layout>;

// The pills' padding: the unread count 1 px and 7 px; the "Visita" pill, as
// the task badge's, 1 px and 6 px inside a half-pixel border.
constexpr double kRellenoDeCuenta = 7;
// The border's half pixel is already inside this padding, so `medir()` adds the border to the
// height only: a 30 by 13 text gives a pill 30 + 13 = 43 wide and 13 + 2 + 1 = 16 high.
constexpr double kRellenoDePildora = 6.5;
constexpr double kBordeDePildora = 0.5;

// The icon is painted at its own size from the top left of `r`, whose width and height are not
// used. Without a pixbuf the mark's place stays empty.
void iconoEn(const Cairo::RefPtr<Cairo::Context>& cr, const char* nombre, Argb tinta, const Rectangulo& r) {
  auto pixbuf = iconoTenido(nombre, static_cast<int>(Disposicion::kIconoDeMarca), tinta);
  if (!pixbuf) return;
  Gdk::Cairo::set_source_pixbuf(cr, pixbuf, r.x, r.y);
  cr->paint();
}

}  // namespace

// The row's layouts and colours, made at its first measure and dropped when
// its font or its screen changes.
struct DibujoDeFilaDeChat::Textos {
  ZaviloColors colores = ZaviloColors::light();
  Pango::FontDescription base;
  // `tilde`, `noLeidos`, `visita` and `letra` stay null when the view has no such text; `medir()`
  // then counts an empty size.
  Layout nombre, hora, tilde, vista, noLeidos, visita, letra;
  Glib::RefPtr<Pango::Context> contexto;  // the letter avatars are laid out on it when painted
  // Each text's own size, whatever the row's width: the list asks a row's
  // height at several widths before its first frame, and each text is laid
  // out once for all of them.
  std::array<std::optional<Tamano>, static_cast<std::size_t>(Parte::punto) + 1> naturales;
};

DibujoDeFilaDeChat::DibujoDeFilaDeChat(VistaDeFila vista)
    : Glib::ObjectBase("ZaviloDibujoDeFilaDeChat"), vista_(std::move(vista)) {
  set_name("fila-dibujo");
}

// Defined here because the `unique_ptr` needs the complete `Textos`, which the header only
// declares.
DibujoDeFilaDeChat::~DibujoDeFilaDeChat() = default;

// The reference holds until `soltarTextos()`; callers must not keep it beyond that.
DibujoDeFilaDeChat::Textos& DibujoDeFilaDeChat::textos() {
  if (textos_) return *textos_;
  textos_ = std::make_unique<Textos>();
  Textos& t = *textos_;
  t.colores = coloresDelTema(*this);
  t.base = get_style_context()->get_font();
  t.contexto = contextoDeTextos();
  const auto hacer = [&t](const std::string& texto, const Pango::FontDescription& fuente) {
    Layout layout = Pango::Layout::create(t.contexto);
    layout->set_text(texto);
    layout->set_font_description(fuente);
    layout->set_single_paragraph_mode(true);
    // The ellipsis acts only while a width is set; at width -1 the text is whole.
    layout->set_ellipsize(Pango::ELLIPSIZE_END);
    return layout;
  };
  const VistaDeFila& v = vista_;
  const auto negrita11 = fuenteDe(t.base, 11, Pango::WEIGHT_BOLD);
  t.nombre = hacer(v.nombre, fuenteDe(t.base, 14, Pango::WEIGHT_BOLD));
  t.hora = hacer(v.hora, v.destacada ? negrita11 : fuenteDe(t.base, 11));
  if (v.tilde) t.tilde = hacer(*v.tilde, fuenteDe(t.base, 11));
  // Typing wins over unread: a row that is both gets the italic, not the semibold.
  t.vista = hacer(v.vista, v.escribiendo  ? fuenteDe(t.base, 12, Pango::WEIGHT_NORMAL, Pango::STYLE_ITALIC)
                           : v.destacada ? fuenteDe(t.base, 12, Pango::WEIGHT_SEMIBOLD)
                                         : fuenteDe(t.base, 12));
  if (v.noLeidos) t.noLeidos = hacer(*v.noLeidos, negrita11);
  if (v.visita) t.visita = hacer("Visita", negrita11);
  // A letter circle is laid out only when it must be painted, not kept here.
  if (v.letra && v.avatar == VistaDeFila::Avatar::cuadroDeEquipo) {
    t.letra = Pango::Layout::create(t.contexto);
    t.letra->set_text(*v.letra);
  }
  return t;
}

// `compacta` matters to the task badge alone. The preview and the typing line share one layout but
// keep their sizes under separate parts.
Tamano DibujoDeFilaDeChat::medir(Parte parte, bool compacta) {
  Textos& t = textos();
  const auto natural = [&t, parte](const Layout& layout) {
    std::optional<Tamano>& medida = t.naturales[static_cast<std::size_t>(parte)];
    if (!medida && layout) {
      // A paint may have given it a row's width since it was made.
      layout->set_width(-1);
      medida = tamanoDe(layout);
    }
    if (!medida) medida = Tamano{};
    return *medida;
  };
  const auto pildora = [&](const Layout& layout, double relleno, double borde) {
    const Tamano texto = natural(layout);
    return Tamano{texto.ancho + 2 * relleno, texto.alto + 2 + 2 * borde};
  };
  switch (parte) {
    case Parte::nombre: return natural(t.nombre);
    case Parte::hora: return natural(t.hora);
    case Parte::tilde: return natural(t.tilde);
    case Parte::vista:
    case Parte::escritura: return natural(t.vista);
    case Parte::noLeidos: return pildora(t.noLeidos, kRellenoDeCuenta, 0);
    case Parte::visita: return pildora(t.visita, kRellenoDePildora, kBordeDePildora);
    // Asked anew at each arrangement. The callback has to be set before the first one, since
    // setting it does not drop an arrangement already kept.
    case Parte::tareas: return medirIndicador_ ? medirIndicador_(compacta) : Tamano{};
    default: return {};
  }
}

// Holds a single arrangement: with 300 allocated, a measure at 260 replaces it and the next paint
// arranges again at 300, with text sizes still at hand. The returned reference therefore changes
// with a call for another width.
const panel::DisposicionDeFila& DibujoDeFilaDeChat::disposicion(std::optional<int> ancho) {
  const int a = ancho.value_or(get_allocated_width());
  const VistaDeFila& v = vista_;
  if (anchoDispuesto_ != a) disponer(a);
  // Measures at other widths (the list asking a height) decide nothing:
  // the badge follows the width the row is drawn at.
  if (v.tareas && a == get_allocated_width() && compacto_ != disposicion_.tareasCompactas()) {
    // Stored before the notice, so a callback that asks for the arrangement again is not told
    // twice. While unset it differs from both values, so the first arrangement at the drawn width
    // is announced even if the badge is whole.
    compacto_ = disposicion_.tareasCompactas();
    if (avisoDeIndicador_) avisoDeIndicador_(*compacto_);
  }
  return disposicion_;
}

void DibujoDeFilaDeChat::disponer(int a) {
  const VistaDeFila& v = vista_;
  panel::ContenidoDeFila contenido;
  contenido.visita = v.visita;
  contenido.fijado = v.fijado;
  contenido.silenciado = v.silenciado;
  contenido.tareas = v.tareas.has_value();
  contenido.tilde = v.tilde.has_value();
  contenido.escribiendo = v.escribiendo;
  contenido.noLeidos = v.noLeidos.has_value();
  contenido.punto = v.punto;
  disposicion_ = Disposicion::de(contenido, a, [this](Parte parte, bool compacta) { return medir(parte, compacta); });
  anchoDispuesto_ = a;
}

// Only a redraw is needed: hovering changes colours and hides the time, but moves no part.
void DibujoDeFilaDeChat::ponerEncima(bool encima) {
  if (encima == encima_) return;
  encima_ = encima;
  queue_draw();
}

// The arrangement goes too, as its places were worked out from the old font's sizes.
void DibujoDeFilaDeChat::soltarTextos() {
  textos_.reset();
  anchoDispuesto_.reset();
}

const Pango::FontDescription* DibujoDeFilaDeChat::fuenteDeLosTextos() const {
  return textos_ ? &textos_->base : nullptr;
}

// Layouts carry no colour, which is given as they are painted, so they and their sizes stay. The
// texts must already exist.
void DibujoDeFilaDeChat::alRestilarse() { textos_->colores = coloresDelTema(*this); }

// Neither width depends on the texts: a long name asks for no more room and is cut instead.
std::pair<int, int> DibujoDeFilaDeChat::anchosPedidos() const {
  return {static_cast<int>(2 * Disposicion::kRellenoHorizontal + 2 * Disposicion::kRadioDeAvatar +
                           Disposicion::kTrasElAvatar + 40),
          300};
}

bool DibujoDeFilaDeChat::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // Must stay the only arrangement asked for during the paint, because `d` refers to the kept one.
  const panel::DisposicionDeFila& d = disposicion();
  Textos& t = textos();
  const ZaviloColors& c = t.colores;
  const VistaDeFila& v = vista_;
  const auto rect = [&](Parte parte) { return d.rect(parte); };

  if (v.elegida || encima_) {
    trazarRectanguloRedondeado(cr, 0, 0, get_allocated_width(), get_allocated_height(), 12);
    if (v.elegida) usarColor(cr->cobj(), c.outline, 0.6);
    else usarColor(cr->cobj(), c.surfaceRaised);
    cr->fill();
  }

  if (auto r = rect(Parte::avatar)) {
    const double radio = Disposicion::kRadioDeAvatar, cx = r->x + radio, cy = r->y + radio;
    switch (v.avatar) {
      // Left blank for the photo's widget, which lies over the surface.
      case VistaDeFila::Avatar::foto: break;
      case VistaDeFila::Avatar::letra: {
        OpcionesDeAvatar opciones{.letter = v.letra, .radius = radio};
        // With a status ring the letter's circle shrinks to fit inside it; the ring itself takes
        // the full radius.
        const double dentro = v.colorDeEstado ? avatar::ladoDentroDelAnillo(radio) / 2 : radio;
        pintarLetraDeAvatar(cr, t.contexto, t.base, opciones, c.surface, cx, cy, dentro);
        if (v.colorDeEstado) pintarAnilloDeEstado(cr, *v.colorDeEstado, c.surface, cx, cy, radio);
        break;
      }
      case VistaDeFila::Avatar::cuadroDeEquipo:
        pintarCuadroDeEquipo(cr, t.letra, t.base, v.colorDeEquipo.value_or(c.primary), cx, cy, radio);
        break;
      case VistaDeFila::Avatar::iconoDeGrupo:
        pintarIconoDeAvatar(cr, OpcionesDeAvatar{.icon = kIconoDeGrupo, .radius = radio}, c.primary, cx, cy, radio);
        break;
    }
  }

  // A text cut to its room gets an ellipsis. One that fits draws as it was
  // measured, without being laid out again, unless it reads right to left:
  // given a width, Pango puts such a line at the width's far end.
  const auto ajustado = [&](Parte parte, const Layout& layout, const Rectangulo& r) {
    const std::optional<Tamano>& natural = t.naturales[static_cast<std::size_t>(parte)];
    PangoLayoutLine* linea = pango_layout_get_line_readonly(layout->gobj(), 0);
    const bool cabe = natural && r.ancho >= natural->ancho && linea && linea->resolved_dir == PANGO_DIRECTION_LTR;
    // A text 120 wide with 150 of room keeps -1; with 90 it gets 90 * 1024 = 92160 Pango units and
    // an ellipsis. The floor of 1 keeps a negative room from meaning "no limit" to Pango.
    layout->set_width(cabe ? -1 : static_cast<int>(std::max(1.0, r.ancho) * PANGO_SCALE));
  };
  if (auto r = rect(Parte::nombre)) {
    ajustado(Parte::nombre, t.nombre, *r);
    textoEn(cr, t.nombre, v.elegida || encima_ ? c.primary : c.ink, r->x, r->y);
  }
  if (auto r = rect(Parte::visita)) {
    // A stroke is centred on its path, so insetting by half the border's width keeps it inside the
    // rectangle: at x = 10 it covers 10 to 10.5.
    trazarRectanguloRedondeado(cr, r->x + 0.25, r->y + 0.25, r->ancho - 0.5, r->alto - 0.5, std::min(14.0, r->alto / 2));
    usarColor(cr->cobj(), c.warning, 0.15);
    // Keeps the path for the stroke that follows.
    cr->fill_preserve();
    usarColor(cr->cobj(), c.warning, 0.4);
    cr->set_line_width(kBordeDePildora);
    cr->stroke();
    textoEn(cr, t.visita, c.warning, r->x + kRellenoDePildora, r->y + 1 + kBordeDePildora);
  }
  if (auto r = rect(Parte::fijado)) iconoEn(cr, "view-pin-symbolic", c.inkMuted, *r);
  if (auto r = rect(Parte::silenciado)) iconoEn(cr, "audio-volume-muted-symbolic", c.inkMuted, *r);
  if (auto r = rect(Parte::hora); r && !encima_) textoEn(cr, t.hora, v.destacada ? c.primary : c.inkMuted, r->x, r->y);

  if (auto r = rect(Parte::tilde)) textoEn(cr, t.tilde, v.tildeLeida ? c.primary : c.inkMuted, r->x, r->y);
  if (const Parte parte = v.escribiendo ? Parte::escritura : Parte::vista; auto r = rect(parte)) {
    // `parte` picks both the place and the natural size, so the two always belong to the line
    // being shown.
    ajustado(parte, t.vista, *r);
    textoEn(cr, t.vista, v.escribiendo ? c.primary : v.destacada ? c.ink : c.inkMuted, r->x, r->y);
  }
  if (auto r = rect(Parte::noLeidos)) {
    trazarRectanguloRedondeado(cr, r->x, r->y, r->ancho, r->alto, r->alto / 2);
    usarColor(cr->cobj(), c.primary);
    cr->fill();
    textoEn(cr, t.noLeidos, c.onPrimary, r->x + kRellenoDeCuenta, r->y + 1);
  }
  if (auto r = rect(Parte::punto)) {
    // Keeps the arc from being joined by a line to a current point left by earlier drawing.
    cr->begin_new_sub_path();
    cr->arc(r->x + r->ancho / 2, r->y + r->alto / 2, r->ancho / 2, 0, 2 * M_PI);
    usarColor(cr->cobj(), c.primary);
    cr->fill();
  }
  return true;
}

}  // namespace zavilo
