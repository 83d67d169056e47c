/*
 * Paints a task card as one drawing and lays real widgets over it only where photos are needed.
 * Text layouts are built on first use and measured through a callback by `DisposicionDeTarjeta`,
 * which gives each part its rectangle. That arrangement is cached for one width and shared by the
 * painting, the tooltips and the placing of the photos, so all three agree. Dropping the layouts
 * also drops the arrangement, and the next request rebuilds both.
 */
#include "features/tableros/presentation/widgets/dibujo_de_tarjeta.h"

#include <cmath>
#include <memory>

#include <gdkmm/general.h>
#include <gtkmm/label.h>

#include "core/config/api_config.h"
#include "core/media/superficie_de_imagen.h"
#include "core/utils/utf16.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/imagen_de_red.h"
#include "core/widgets/letra_de_avatar.h"
#include "core/widgets/pintura.h"
#include "core/widgets/user_avatar.h"
#include "features/tableros/presentation/widgets/estilos_de_tablero.h"
#include "features/tableros/presentation/widgets/marcas_de_equipo.h"

namespace zavilo {
namespace {

using Parte = ParteDeTarjeta;
using Layout = Glib::RefPtr<Pango::Layout>;

constexpr double kRadio = DisposicionDeTarjeta::kRadioDeAvatar;
constexpr int kIcono = static_cast<int>(DisposicionDeTarjeta::kIcono);
// Badges: 1 px above and below their content, 6 px at the sides.
constexpr double kRellenoDeInsignia = 6;
// The team pill: 1 px border, 1 px and 8 px of padding, an 8 px square.
constexpr double kRellenoDePastilla = 8;
constexpr double kCuadradoDeEquipo = 8;
// The state chip: 3 px and 8 px of padding, its icon and name 5 px apart.
constexpr double kRellenoDeChip = 8;
constexpr int kIconoDeChip = 13;

// The size is absolute, in Pango units: 13 becomes 13 * 1024 = 13312, so the screen's resolution
// doesn't scale it. Without a size the font keeps its own.
Pango::FontDescription conPeso(Pango::FontDescription fuente, Pango::Weight peso, std::optional<double> tamano = {}) {
  fuente.set_weight(peso);
  if (tamano) fuente.set_absolute_size(*tamano * PANGO_SCALE);
  return fuente;
}

// `x` and `y` are the icon's top left corner. An icon that can't be had paints nothing, and the
// rest of the card goes on.
void iconoEn(const Cairo::RefPtr<Cairo::Context>& cr, const std::string& nombre, int tamano, Argb tinta, double x,
             double y) {
  auto pixbuf = iconoTenido(nombre, tamano, tinta);
  if (!pixbuf) return;
  Gdk::Cairo::set_source_pixbuf(cr, pixbuf, x, y);
  cr->paint();
}

std::string nombres(const std::vector<TaskCardPerson>& personas) {
  std::string texto;
  for (std::size_t i = 0; i < personas.size(); ++i) texto += (i ? ", " : "") + personas[i].name;
  return texto;
}

// An empty address counts as no photo, so the painted letter stays uncovered.
bool conFoto(const TaskCardPerson& persona) { return persona.avatarUrl && !persona.avatarUrl->empty(); }

}  // namespace

// The card's layouts, made at its first measure and dropped when its font
// or its screen changes.
struct DibujoDeTarjeta::Textos {
  // The style's font when the layouts were made; the other fonts derive from it, and
  // `fuenteDeLosTextos` hands it out.
  Pango::FontDescription base;
  // Apart from `titulo`, each stays null when the card lacks that content. `medir` uses them
  // unchecked, so a part may be measured only when its data is there.
  Layout titulo, descripcion, importante, equipo, origen, fecha, avance, mas, estado;
  Glib::RefPtr<Pango::Context> contexto;  // the letter avatars are laid out on it when painted
};

// No layout is made here: the font comes from the style context, which `textos` reads at the first
// measure.
DibujoDeTarjeta::DibujoDeTarjeta(TaskCardData datos, std::optional<MilestoneState> estado)
    : Glib::ObjectBase("ZaviloDibujoDeTarjeta"), datos_(std::move(datos)), estado_(std::move(estado)) {
  set_name("tarjeta-dibujo");
}

// Defined here, where `Textos` is complete, because the pointer that owns it needs the full type
// to delete it.
DibujoDeTarjeta::~DibujoDeTarjeta() = default;

// Builds the layouts once and returns the same ones until `soltarTextos`. The conditions below
// decide which parts have text at all.
DibujoDeTarjeta::Textos& DibujoDeTarjeta::textos() {
  if (textos_) return *textos_;
  textos_ = std::make_unique<Textos>();
  Textos& t = *textos_;
  t.base = get_style_context()->get_font();
  const Pango::FontDescription negrita = conPeso(t.base, Pango::WEIGHT_BOLD, 13);
  const Glib::RefPtr<Pango::Context> contexto = t.contexto = contextoDeTextos();
  const auto nuevo = [&contexto](const std::string& texto) {
    Layout layout = Pango::Layout::create(contexto);
    layout->set_text(texto);
    return layout;
  };
  auto hacer = [&nuevo](const std::string& texto, const Pango::FontDescription& fuente) {
    Layout layout = nuevo(texto);
    layout->set_font_description(fuente);
    return layout;
  };
  // A negative height counts lines per paragraph instead of Pango units. It takes effect only with
  // ellipsizing on and a width set, which `medir` does later.
  auto dosLineas = [](Layout& layout, Pango::WrapMode modo) {
    layout->set_wrap(modo);
    layout->set_ellipsize(Pango::ELLIPSIZE_END);
    layout->set_height(-2);
  };
  t.titulo = hacer(datos_.title, negrita);
  // The title may break inside a word too long for the line; the description breaks only between
  // words.
  dosLineas(t.titulo, Pango::WRAP_WORD_CHAR);
  // A description of nothing but blanks makes no layout, the same test `lectura` applies.
  if (const std::string nota(trim(datos_.description)); !nota.empty()) {
    t.descripcion = hacer(nota, t.base);
    dosLineas(t.descripcion, Pango::WRAP_WORD);
  }
  if (datos_.critical) t.importante = hacer("Importante", negrita);
  // The ellipsis appears only once a width is set: measured without one, the text reports its full
  // length, and `on_draw` then sets the room it really has.
  const auto unaLinea = [&](const std::string& texto, const Pango::FontDescription& fuente) {
    Layout layout = hacer(texto, fuente);
    layout->set_ellipsize(Pango::ELLIPSIZE_END);
    return layout;
  };
  if (datos_.desdeEquipo) t.equipo = unaLinea("Desde " + datos_.desdeEquipo->nombre, conPeso(t.base, Pango::WEIGHT_SEMIBOLD));
  if (datos_.originLabel) t.origen = unaLinea(*datos_.originLabel, t.base);
  if (!datos_.dueText.empty())
    t.fecha = unaLinea(datos_.dueText, datos_.overdue ? conPeso(t.base, Pango::WEIGHT_SEMIBOLD) : t.base);
  if (datos_.checklistTotal >= 1 || datos_.progress > 0) t.avance = unaLinea(datos_.progressLabel(), t.base);
  // The responsible people left without an avatar are counted: with 5 people and 3 shown, the text
  // is "+2". The test before the subtraction keeps the unsigned result from wrapping round.
  const int mostrados = DisposicionDeTarjeta::responsablesMostrados(datos_);
  if (static_cast<int>(datos_.assignees.size()) > mostrados)
    t.mas = hacer("+" + std::to_string(datos_.assignees.size() - mostrados), conPeso(t.base, Pango::WEIGHT_BOLD, 10));
  if (estado_) t.estado = unaLinea(estado_->name, negrita);
  return t;
}

// The callback behind `disposicion`. It also leaves a width on the layout it measures: the title
// and description are later painted with the wrapping set here.
Tamano DibujoDeTarjeta::medir(ParteDeTarjeta parte, double ancho) {
  Textos& t = textos();
  // At least one pixel, since a negative width would mean no limit to Pango. 200 px become 204800
  // units.
  const auto ajustado = [&](const Layout& layout) {
    layout->set_width(static_cast<int>(std::max(1.0, ancho) * PANGO_SCALE));
    return tamanoDe(layout);
  };
  // Clears the width a previous paint may have set; otherwise the text would be measured already
  // cut.
  const auto natural = [&](const Layout& layout) {
    layout->set_width(-1);
    return tamanoDe(layout);
  };
  switch (parte) {
    case Parte::titulo:
      return ajustado(t.titulo);
    case Parte::descripcion:
      return ajustado(t.descripcion);
    case Parte::pregunta:
      return {kIcono + 2 * kRellenoDeInsignia, kIcono + 2.0};
    case Parte::importante: {
      const Tamano texto = natural(t.importante);
      // Icon, gap of 4, text and both sides: a text 70 px wide gives `kIcono` + 86. The taller of
      // icon and text sets the height.
      return {kIcono + 4 + texto.ancho + 2 * kRellenoDeInsignia, std::max<double>(kIcono, texto.alto) + 2};
    }
    case Parte::equipo: {
      const Tamano texto = natural(t.equipo);
      // Two borders, two paddings, the square and a gap of 6: a text 60 px wide gives 2 + 16 + 8 +
      // 6 + 60 = 92.
      return {2 + 2 * kRellenoDePastilla + kCuadradoDeEquipo + 6 + texto.ancho, 4 + texto.alto};
    }
    case Parte::origen:
      return natural(t.origen);
    case Parte::fecha:
      return natural(t.fecha);
    case Parte::avance:
      return natural(t.avance);
    case Parte::estado: {
      const Tamano texto = natural(t.estado);
      // Without an icon the chip carries a dot 6 px wide. A name of 50 px then gives 16 + 6 + 5 +
      // 50 = 77, or 84 with the icon. The result is capped at the width on offer, and `on_draw`
      // shortens the name to fit.
      const double icono = estado_ && estado_->icon ? kIconoDeChip : 6;
      return {std::min(ancho, 2 * kRellenoDeChip + icono + 5 + texto.ancho), 6 + std::max<double>(kIconoDeChip, texto.alto)};
    }
    default:
      return {};
  }
}

// Keeps the arrangement of the last width only, so a call with another width overwrites what an
// earlier reference points to. Without an argument it uses the width the widget has been
// allocated.
const DisposicionDeTarjeta& DibujoDeTarjeta::disposicion(std::optional<int> ancho) {
  const int a = ancho.value_or(get_allocated_width());
  if (anchoDispuesto_ == a) return disposicion_;
  disposicion_ = DisposicionDeTarjeta::de(
      datos_, a, [this](ParteDeTarjeta parte, double disponible) { return medir(parte, disponible); }, estado_.has_value());
  anchoDispuesto_ = a;
  return disposicion_;
}

// Both go together: with the old width kept, `disposicion` would answer from its cache and the new
// title and description would never get their wrapping width.
void DibujoDeTarjeta::soltarTextos() {
  textos_.reset();
  anchoDispuesto_.reset();
}

// Null until the layouts exist. The pointer looks into them, so it must not be kept past
// `soltarTextos`.
const Pango::FontDescription* DibujoDeTarjeta::fuenteDeLosTextos() const { return textos_ ? &textos_->base : nullptr; }

std::pair<int, int> DibujoDeTarjeta::anchosPedidos() const {
  return {static_cast<int>(2 * DisposicionDeTarjeta::kRellenoHorizontal + 48), 280};
}

// Finds the part under the point in the same arrangement that is painted. The creator is read
// unchecked, which relies on that part existing only when there is one.
std::optional<std::string> DibujoDeTarjeta::ayudaEn(double x, double y) {
  const std::optional<Parte> parte = disposicion().parteEn(x, y);
  if (!parte) return std::nullopt;
  switch (*parte) {
    case Parte::pregunta:
      return std::string(datos_.answered ? "Respondida" : "Pregunta");
    case Parte::creador:
      return "Creada por " + datos_.creator->name;
    case Parte::responsables:
      // Names everybody, including those counted only in the "+" circle.
      return nombres(datos_.assignees);
    default:
      return std::nullopt;
  }
}

// Joins what the card shows besides its title, skipping absent pieces: a critical open question
// reads "Pregunta. Importante".
std::string DibujoDeTarjeta::lectura(const TaskCardData& datos) {
  std::vector<std::string> partes;
  if (datos.isQuestion) partes.emplace_back(datos.answered ? "Respondida" : "Pregunta");
  if (datos.critical) partes.emplace_back("Importante");
  if (const std::string nota(trim(datos.description)); !nota.empty()) partes.push_back(nota);
  if (datos.desdeEquipo) partes.push_back("Desde " + datos.desdeEquipo->nombre);
  if (datos.originLabel) partes.push_back(*datos.originLabel);
  if (!datos.dueText.empty()) partes.push_back(datos.dueText);
  // Rounded to a whole number, halves away from zero: 0.375 reads as 38.
  if (datos.checklistTotal >= 1 || datos.progress > 0)
    partes.push_back("Avance " + std::to_string(std::lround(datos.progress * 100)) + " por ciento");
  if (datos.creator) partes.push_back("Creada por " + datos.creator->name);
  if (!datos.assignees.empty()) partes.push_back("Responsables: " + nombres(datos.assignees));
  std::string texto;
  for (const std::string& parte : partes) texto += (texto.empty() ? "" : ". ") + parte;
  return texto;
}

// Paints each part that has a rectangle and skips the rest. The arrangement is asked for first
// because measuring gives the title and description their wrapping.
bool DibujoDeTarjeta::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const DisposicionDeTarjeta& d = disposicion();
  Textos& t = textos();
  // The theme's colours, shared by every card and read at each draw.
  const ZaviloColors& c = coloresDeLaPantalla(*this);
  const auto rect = [&](Parte parte) { return d.rect(parte); };

  if (auto r = rect(Parte::portada)) {
    // The placeholder under the photo, which arrives over it.
    trazarRectanguloRedondeado(cr, r->x, r->y, r->ancho, r->alto, 8);
    usarColor(cr->cobj(), c.outline, 0.5);
    cr->fill();
  }
  if (auto r = rect(Parte::titulo)) textoEn(cr, t.titulo, c.ink, r->x, r->y);
  if (auto r = rect(Parte::pregunta)) {
    trazarRectanguloRedondeado(cr, r->x, r->y, r->ancho, r->alto, 6);
    usarColor(cr->cobj(), c.blue, 0.16);
    cr->fill();
    iconoEn(cr, datos_.answered ? "object-select-symbolic" : "dialog-question-symbolic", kIcono, c.blue,
            r->x + kRellenoDeInsignia, r->y + 1);
  }
  if (auto r = rect(Parte::importante)) {
    trazarRectanguloRedondeado(cr, r->x, r->y, r->ancho, r->alto, 6);
    usarColor(cr->cobj(), c.red, 0.16);
    cr->fill();
    iconoEn(cr, "dialog-warning-symbolic", kIcono, c.red, r->x + kRellenoDeInsignia, r->y + (r->alto - kIcono) / 2);
    textoEn(cr, t.importante, c.red, r->x + kRellenoDeInsignia + kIcono + 4, r->y + 1);
  }
  if (auto r = rect(Parte::descripcion)) textoEn(cr, t.descripcion, c.inkMuted, r->x, r->y);
  if (auto r = rect(Parte::equipo)) {
    // The half pixel inset puts the 1 px stroke, centred on its path, wholly inside the rectangle
    // and on whole pixels.
    trazarRectanguloRedondeado(cr, r->x + 0.5, r->y + 0.5, r->ancho - 1, r->alto - 1, r->alto / 2);
    usarColor(cr->cobj(), c.outline);
    cr->set_line_width(1);
    cr->stroke();
    const double lado = kCuadradoDeEquipo, x = r->x + 1 + kRellenoDePastilla, y = r->y + (r->alto - lado) / 2;
    trazarRectanguloRedondeado(cr, x, y, lado, lado, lado / 4);
    usarColor(cr->cobj(), colorDeEquipo(*this, datos_.desdeEquipo->color));
    cr->fill();
    const double texto = x + lado + 6;
    // Measuring left this layout without a width, so the room left is set here for the ellipsis to
    // work. In a pill 120 px wide at 0, the square starts at 9 and the text at 23, leaving 120 - 1
    // - 8 - 23 = 88.
    t.equipo->set_width(static_cast<int>(std::max(1.0, r->x + r->ancho - 1 - kRellenoDePastilla - texto) * PANGO_SCALE));
    textoEn(cr, t.equipo, c.inkMuted, texto, r->y + 2);
  }
  const Argb tintaDeFecha = datos_.overdue ? c.vencida() : c.inkMuted;
  if (auto r = rect(Parte::iconoDeOrigen)) iconoEn(cr, "mail-unread-symbolic", kIcono, c.inkMuted, r->x, r->y);
  if (auto r = rect(Parte::origen)) {
    t.origen->set_width(static_cast<int>(std::max(1.0, r->ancho) * PANGO_SCALE));
    textoEn(cr, t.origen, c.inkMuted, r->x, r->y);
  }
  if (auto r = rect(Parte::iconoDeFecha))
    iconoEn(cr, datos_.overdue ? "appointment-missed-symbolic" : "x-office-calendar-symbolic", kIcono, tintaDeFecha, r->x,
            r->y);
  if (auto r = rect(Parte::fecha)) {
    t.fecha->set_width(static_cast<int>(std::max(1.0, r->ancho) * PANGO_SCALE));
    textoEn(cr, t.fecha, tintaDeFecha, r->x, r->y);
  }
  if (auto r = rect(Parte::barra)) {
    trazarRectanguloRedondeado(cr, r->x, r->y, r->ancho, r->alto, r->alto / 2);
    usarColor(cr->cobj(), c.outline);
    cr->fill();
    // Progress outside 0 to 1 is clamped so the fill never leaves the bar.
    const double lleno = std::clamp(datos_.progress, 0.0, 1.0) * r->ancho;
    if (lleno > 0) {
      // The radius shrinks with a short fill: 2 px filled in a bar 6 px high get a radius of 1,
      // not 3, so the corners don't overlap.
      trazarRectanguloRedondeado(cr, r->x, r->y, lleno, r->alto, std::min(r->alto / 2, lleno / 2));
      usarColor(cr->cobj(), c.primary);
      cr->fill();
    }
  }
  if (auto r = rect(Parte::iconoDeLista)) iconoEn(cr, "view-list-symbolic", kIcono, c.inkMuted, r->x, r->y);
  if (auto r = rect(Parte::avance)) textoEn(cr, t.avance, c.inkMuted, r->x, r->y);

  // Letter avatars: a photo, when there is one, arrives over its letter.
  const auto avatar = [&](const TaskCardPerson& persona, double cx, double cy) {
    const OpcionesDeAvatar opciones = UserAvatar::fromName(persona.name, {.radius = kRadio});
    pintarLetraDeAvatar(cr, t.contexto, t.base, opciones, c.surface, cx, cy, kRadio);
  };
  if (auto r = rect(Parte::creador)) avatar(*datos_.creator, r->x + kRadio, r->y + kRadio);
  if (auto r = rect(Parte::responsables)) {
    const int mostrados = DisposicionDeTarjeta::responsablesMostrados(datos_);
    const double paso = DisposicionDeTarjeta::pasoDeAvatar();
    // `CuerpoDeTarjeta` uses this same count and step, which is what puts each photo exactly over
    // its letter.
    for (int i = 0; i < mostrados; ++i) avatar(datos_.assignees[i], r->x + i * paso + kRadio, r->y + kRadio);
    if (t.mas) {
      // The "+" circle takes the place right after the last avatar shown.
      const double cx = r->x + mostrados * paso + kRadio, cy = r->y + kRadio;
      // Starts a fresh path, so that no line joins a leftover current point to the arc.
      cr->begin_new_sub_path();
      cr->arc(cx, cy, kRadio, 0, 2 * M_PI);
      usarColor(cr->cobj(), c.outline);
      cr->fill();
      const Tamano mas = tamanoDe(t.mas);
      textoEn(cr, t.mas, c.ink, cx - mas.ancho / 2, cy - mas.alto / 2);
    }
  }

  if (auto r = rect(Parte::estado)) {
    // `estado_` is read unchecked: the arrangement is told whether there is a state and gives this
    // rectangle on that basis.
    const Argb color = estado_->color, legible = c.legible(color);
    trazarRectanguloRedondeado(cr, r->x + 0.5, r->y + 0.5, r->ancho - 1, r->alto - 1, r->alto / 2);
    usarColor(cr->cobj(), color, 0.15);
    // Keeps the path, which the border below strokes again.
    cr->fill_preserve();
    usarColor(cr->cobj(), color, 0.45);
    cr->set_line_width(1);
    cr->stroke();
    double x = r->x + kRellenoDeChip;
    const double medio = r->y + r->alto / 2;
    if (estado_->icon) {
      iconoEn(cr, *estado_->icon, kIconoDeChip, legible, x, medio - kIconoDeChip / 2.0);
      x += kIconoDeChip + 5;
    } else {
      cr->begin_new_sub_path();
      cr->arc(x + 3, medio, 3, 0, 2 * M_PI);
      usarColor(cr->cobj(), legible);
      cr->fill();
      x += 6 + 5;
    }
    // The chip may have been capped, so the name gets only what remains: with a dot and a chip 77
    // px wide at 0, `x` is 19 and 50 px are left.
    t.estado->set_width(static_cast<int>(std::max(1.0, r->x + r->ancho - kRellenoDeChip - x) * PANGO_SCALE));
    const Tamano nombre = tamanoDe(t.estado);
    textoEn(cr, t.estado, c.ink, x, medio - nombre.alto / 2);
  }
  return true;
}

// ---------------------------------------------------------------------------

bool CuerpoDeTarjeta::haceFalta(const TaskCardData& datos) {
  // Must match what the constructor lays over the drawing. Photos of people beyond those shown
  // don't count, as they would have no place.
  if (datos.coverPhoto || (datos.creator && conFoto(*datos.creator))) return true;
  const int mostrados = DisposicionDeTarjeta::responsablesMostrados(datos);
  for (int i = 0; i < mostrados; ++i)
    if (conFoto(datos.assignees[i])) return true;
  return false;
}

// Keeps a reference to the drawing, which must outlive this widget. The drawing is the overlay's
// main child, and the photos go on top of it.
CuerpoDeTarjeta::CuerpoDeTarjeta(DibujoDeTarjeta& dibujo) : dibujo_(dibujo) {
  add(dibujo_);
  const TaskCardData& datos = dibujo_.datos();
  if (datos.coverPhoto) {
    auto& portada = *Gtk::make_managed<Gtk::Overlay>();
    portada.set_name("tarjeta-portada");
    ImagenDeRed::Opciones foto;
    foto.url = ApiConfig::mediaUrl(json::optionalText(*datos.coverPhoto, "mediaUrl")).value_or("");
    foto.alto = static_cast<int>(DisposicionDeTarjeta::kAltoDePortada);
    foto.anchoDeDecodificacion = 512;
    foto.altoDeDecodificacion = static_cast<int>(DisposicionDeTarjeta::kAltoDePortada);
    foto.descripcion = "Portada";
    portada.add(*Gtk::make_managed<ImagenDeRed>(foto));
    // A single photo needs no count.
    if (datos.photoCount > 1) {
      auto& cuenta = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
      cuenta.get_style_context()->add_class("tablero-insignia-fotos");
      cuenta.pack_start(iconoDeTablero("image-x-generic-symbolic", kIcono), Gtk::PACK_SHRINK);
      auto& numero = *Gtk::make_managed<Gtk::Label>(std::to_string(datos.photoCount));
      numero.get_style_context()->add_class("zavilo-negrita");
      cuenta.pack_start(numero, Gtk::PACK_SHRINK);
      cuenta.set_halign(Gtk::ALIGN_END);
      cuenta.set_valign(Gtk::ALIGN_END);
      portada.add_overlay(cuenta);
    }
    encima(portada, Parte::portada);
  }
  const auto conSuFoto = [&](const TaskCardPerson& persona, ParteDeTarjeta parte, double dx) {
    if (!conFoto(persona)) return;
    UserAvatar& foto = avatarDeNombre(persona.name, kRadio, persona.avatarUrl);
    // The card reads its people itself.
    foto.get_accessible()->set_role(Atk::ROLE_REDUNDANT_OBJECT);
    encima(foto, parte, dx);
  };
  if (datos.creator) conSuFoto(*datos.creator, Parte::creador, 0);
  const int mostrados = DisposicionDeTarjeta::responsablesMostrados(datos);
  for (int i = 0; i < mostrados; ++i)
    conSuFoto(datos.assignees[i], Parte::responsables, i * DisposicionDeTarjeta::pasoDeAvatar());
  // Every widget over the drawing takes its place from the drawing's layout.
  signal_get_child_position().connect(
      [this](Gtk::Widget* hijo, Gdk::Rectangle& lugar) {
        // Runs before the overlay's own placement. Returning false leaves the child to that
        // default, for a widget not registered in `sitios_` or a part without a rectangle.
        const auto sitio = sitios_.find(hijo);
        if (sitio == sitios_.end()) return false;
        const auto [parte, dx] = sitio->second;
        // Asks with the overlay's own width, so the places don't depend on the width the drawing
        // was last allocated.
        const std::optional<Rectangulo> r = dibujo_.disposicion(get_allocated_width()).rect(parte);
        if (!r) return false;
        // The rectangle of the responsible people spans their whole row, so each photo takes one
        // avatar's diameter and `dx` moves it to its turn.
        const double ancho = parte == Parte::responsables ? 2 * kRadio : r->ancho;
        lugar = Gdk::Rectangle(static_cast<int>(r->x + dx), static_cast<int>(r->y), static_cast<int>(ancho),
                               static_cast<int>(r->alto));
        return true;
      },
      false);
  show_all();
}

void CuerpoDeTarjeta::encima(Gtk::Widget& widget, ParteDeTarjeta parte, double dx) {
  // Registered before the widget is added, so its place is known whenever the overlay asks. The
  // pointer serves only as a key.
  sitios_[&widget] = {parte, dx};
  add_overlay(widget);
  // Lets pointer events through to the drawing, so a photo doesn't block the card beneath it.
  set_overlay_pass_through(widget, true);
}

}  // namespace zavilo
