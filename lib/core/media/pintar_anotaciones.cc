/*
 * Draws annotations on a cairo context and burns them into a photo. Marks are stored apart from
 * any pixel size and converted for the size given; pen and font follow its short side, so one list
 * of marks keeps its proportions on screen and in the saved picture. aplicarAnotaciones decodes
 * the photo, paints it scaled, runs pintarAnotaciones over it and encodes a PNG. disponerTexto
 * lays text out both for drawing and for measuring, so box and letters agree.
 */
#include "core/media/pintar_anotaciones.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>

#include "core/media/achicar_foto.h"
#include "core/media/superficie_de_imagen.h"
#include "core/media/trabajador_de_imagenes.h"
#include "core/runtime/gobject_ptr.h"

namespace zavilo {
namespace {

constexpr double kAltoDeLinea = 1.15;
constexpr double kRadioDeSombra = 0.15;  // of the font size

double ladoCorto(Medida s) { return std::min(s.ancho, s.alto); }

// A layout measured the same wherever it is drawn: no hinting, so a text's
// box scales with the surface and the screen matches the saved picture.
GObjectPtr<PangoLayout> disponerTexto(const std::string& texto, double fuente) {
  auto contexto = adoptGObject(pango_font_map_create_context(pango_cairo_font_map_get_default()));
  std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)> opciones(
      cairo_font_options_create(), cairo_font_options_destroy);
  cairo_font_options_set_hint_metrics(opciones.get(), CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(opciones.get(), CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(contexto.get(), opciones.get());
  auto layout = adoptGObject(pango_layout_new(contexto.get()));
  std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)> letra(
      pango_font_description_from_string("Sans"), pango_font_description_free);
  pango_font_description_set_weight(letra.get(), PANGO_WEIGHT_BOLD);
  // An absolute size is in device units, not points, so the screen's resolution does not change
  // it.
  pango_font_description_set_absolute_size(letra.get(), fuente * PANGO_SCALE);
  pango_layout_set_font_description(layout.get(), letra.get());
  pango_layout_set_line_spacing(layout.get(), static_cast<float>(kAltoDeLinea));
  pango_layout_set_text(layout.get(), texto.c_str(), -1);
  return layout;
}

// Three box blurs in a row come close to a Gaussian of `sigma`.
void desenfocar(cairo_surface_t* mascara, double sigma) {
  const int ancho = cairo_image_surface_get_width(mascara);
  const int alto = cairo_image_surface_get_height(mascara);
  const int paso = cairo_image_surface_get_stride(mascara);
  // Three boxes of width w have a joint variance of (w * w - 1) / 4; setting that to sigma squared
  // gives w = sqrt(4 * sigma * sigma + 1), and the radius is (w - 1) / 2. Sigma 4 gives w = 8.06,
  // so radius 3 and a window of 7. Below a sigma of about 1.41 the radius is 0 and nothing is
  // blurred.
  const int radio = std::max(0, static_cast<int>(std::floor((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
  if (radio == 0) return;
  // Pending drawing must reach the pixels before they are touched directly; mark_dirty at the end
  // tells cairo they changed.
  cairo_surface_flush(mascara);
  unsigned char* datos = cairo_image_surface_get_data(mascara);
  std::vector<unsigned char> linea(static_cast<std::size_t>(std::max(ancho, alto)));
  // Blurs `lineas` lines of `largo` pixels; `entre` is the byte step between pixels of a line and
  // `avance` the step between lines. Swapping the steps turns the row pass into a column pass, as
  // the mask has one byte per pixel.
  auto pasada = [&](int largo, int lineas, std::ptrdiff_t entre, std::ptrdiff_t avance) {
    const int ventana = 2 * radio + 1;
    for (int l = 0; l < lineas; ++l) {
      unsigned char* base = datos + l * avance;
      // Works from a copy, since the results overwrite pixels the sum still has to subtract.
      for (int i = 0; i < largo; ++i) linea[static_cast<std::size_t>(i)] = base[i * entre];
      int suma = 0;
      for (int i = -radio; i <= radio; ++i) suma += (i >= 0 && i < largo) ? linea[static_cast<std::size_t>(i)] : 0;
      for (int i = 0; i < largo; ++i) {
        base[i * entre] = static_cast<unsigned char>(suma / ventana);
        // Slides the window instead of summing it again: with radius 3, after pixel 10 (window 7
        // to 13) pixel 7 leaves and 14 enters.
        const int sale = i - radio, entra = i + radio + 1;
        if (sale >= 0) suma -= linea[static_cast<std::size_t>(sale)];
        if (entra < largo) suma += linea[static_cast<std::size_t>(entra)];
      }
    }
  };
  for (int vez = 0; vez < 3; ++vez) {
    pasada(ancho, alto, 1, paso);
    pasada(alto, ancho, paso, 1);
  }
  cairo_surface_mark_dirty(mascara);
}

// Cairo has no blur: the text is drawn into an alpha mask, blurred there, and
// the halo colour is painted through it.
void pintarSombra(cairo_t* cr, PangoLayout* layout, Punto esquina, double fuente, Argb color) {
  const double sigma = kRadioDeSombra * fuente * 0.57735 + 0.5;
  // Room for the blur to spread. A font of 40 gives sigma 3.96 and a margin of 12, while three
  // passes of radius 3 reach 9 pixels.
  const int margen = static_cast<int>(std::ceil(3 * sigma));
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  Superficie mascara(cairo_image_surface_create(CAIRO_FORMAT_A8, w + 2 * margen, h + 2 * margen));
  // Without a mask the text is still drawn, only with no halo.
  if (cairo_surface_status(mascara.get()) != CAIRO_STATUS_SUCCESS) return;
  {
    Contexto m(cairo_create(mascara.get()));
    cairo_move_to(m.get(), margen, margen);
    pango_cairo_show_layout(m.get(), layout);
  }
  desenfocar(mascara.get(), sigma);
  cairo_save(cr);
  usarColor(cr, sombraDe(color));
  // Shifted back by the margin so the halo lines up with the letters.
  cairo_mask_surface(cr, mascara.get(), esquina.x - margen, esquina.y - margen);
  cairo_restore(cr);
}

void pintarTrazo(cairo_t* cr, const Trazo& t, Medida s) {
  if (t.puntos.empty()) return;
  const double grosor = grosorEnPixeles(s);
  usarColor(cr, t.color);
  const Punto primero = aPixeles(t.puntos.front(), s);
  // A single point has no line to stroke, so it becomes a dot as wide as the pen.
  if (t.puntos.size() == 1) {
    cairo_arc(cr, primero.x, primero.y, grosor / 2, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    return;
  }
  cairo_set_line_width(cr, grosor);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, primero.x, primero.y);
  for (std::size_t i = 1; i < t.puntos.size(); ++i) {
    const Punto p = aPixeles(t.puntos[i], s);
    cairo_line_to(cr, p.x, p.y);
  }
  cairo_stroke(cr);
}

void pintarFigura(cairo_t* cr, const Figura& f, Medida s) {
  const Bordes r = limitesEnPantalla(f, s);
  usarColor(cr, f.color);
  cairo_set_line_width(cr, grosorEnPixeles(s));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (f.tipo == TipoFigura::rectangulo) {
    cairo_rectangle(cr, r.izquierda, r.arriba, r.ancho(), r.alto());
  } else if (r.ancho() > 0 && r.alto() > 0) {
    // A unit circle stretched to the box: 200 x 100 scales by 100 and 50. A box with no width or
    // height is skipped, because a zero scale puts the context in an error state.
    cairo_save(cr);
    cairo_translate(cr, (r.izquierda + r.derecha) / 2, (r.arriba + r.abajo) / 2);
    cairo_scale(cr, r.ancho() / 2, r.alto() / 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr);  // the pen keeps its width whatever the ellipse's shape
  }
  cairo_stroke(cr);
}

void pintarTexto(cairo_t* cr, const TextoAnotado& t, Medida s) {
  const double fuente = tamanoDeFuente(s);
  auto layout = disponerTexto(t.texto, fuente);
  const Punto esquina = aPixeles(t.posicion, s);
  // The halo goes first so the letters cover it.
  pintarSombra(cr, layout.get(), esquina, fuente, t.color);
  usarColor(cr, t.color);
  cairo_move_to(cr, esquina.x, esquina.y);
  pango_cairo_show_layout(cr, layout.get());
}

}  // namespace

double grosorEnPixeles(Medida s) { return Trazo::kGrosor * ladoCorto(s); }
double tamanoDeFuente(Medida s) { return TextoAnotado::kTamano * ladoCorto(s); }

// Keeps the colour's hue and saturation and swaps its lightness for a very dark or very light one.
// Pure red has lightness 0.5, so it moves to 0.04: saturation 1, c = 0.08, x = 0 and m = 0.
Argb sombraDe(Argb color) {
  const double r = ((color >> 16) & 0xff) / 255.0, g = ((color >> 8) & 0xff) / 255.0, b = (color & 0xff) / 255.0;
  const double maximo = std::max({r, g, b}), minimo = std::min({r, g, b});
  const double luz = (maximo + minimo) / 2, croma = maximo - minimo;
  double tono = 0;
  if (croma > 0) {
    // The hue is counted in sixths of the circle. Adding 6 keeps it from going negative: -0.5
    // becomes 5.5.
    if (maximo == r) tono = std::fmod((g - b) / croma + 6, 6);
    else if (maximo == g) tono = (b - r) / croma + 2;
    else tono = (r - g) / croma + 4;
  }
  // Greys have no chroma; the test also avoids 0 / 0 for black and white.
  const double saturacion = croma == 0 ? 0 : croma / (1 - std::abs(2 * luz - 1));
  const double nuevaLuz = luz > 0.35 ? 0.04 : 0.96;
  const double c = (1 - std::abs(2 * nuevaLuz - 1)) * saturacion;
  const double x = c * (1 - std::abs(std::fmod(tono, 2) - 1));
  const double m = nuevaLuz - c / 2;
  return colorDeSector(tono, c, x, m, 0.75);
}

Bordes limitesEnPantalla(const Anotacion& a, Medida s) {
  if (const auto* t = std::get_if<Trazo>(&a)) {
    if (t->puntos.empty()) return {};
    Bordes b{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const auto& p : t->puntos) {
      const Punto q = aPixeles(p, s);
      // The box runs through the points themselves, without half the pen's width.
      b = {std::min(b.izquierda, q.x), std::min(b.arriba, q.y), std::max(b.derecha, q.x), std::max(b.abajo, q.y)};
    }
    return b;
  }
  if (const auto* f = std::get_if<Figura>(&a)) {
    const Bordes r = f->rectOrdenado();
    return {r.izquierda * s.ancho, r.arriba * s.alto, r.derecha * s.ancho, r.abajo * s.alto};
  }
  const auto& texto = std::get<TextoAnotado>(a);
  auto layout = disponerTexto(texto.texto, tamanoDeFuente(s));
  PangoRectangle logico{};
  // The logical box is measured, not the ink, and in Pango units, which keep fractions of a pixel.
  pango_layout_get_extents(layout.get(), nullptr, &logico);
  const Punto esquina = aPixeles(texto.posicion, s);
  return {esquina.x, esquina.y, esquina.x + static_cast<double>(logico.width) / PANGO_SCALE,
          esquina.y + static_cast<double>(logico.height) / PANGO_SCALE};
}

bool tocaAnotacion(const Anotacion& a, Punto p, Medida s) { return tocaCaja(a, limitesEnPantalla(a, s), p); }

void pintarAnotaciones(cairo_t* cr, Medida s, const std::vector<Anotacion>& marcas) {
  // Later marks cover earlier ones; save and restore keep one mark's colour and pen from reaching
  // the next.
  for (const auto& marca : marcas) {
    cairo_save(cr);
    if (const auto* t = std::get_if<Trazo>(&marca)) pintarTrazo(cr, *t, s);
    else if (const auto* f = std::get_if<Figura>(&marca)) pintarFigura(cr, *f, s);
    else pintarTexto(cr, std::get<TextoAnotado>(marca), s);
    cairo_restore(cr);
  }
}

std::vector<std::uint8_t> aplicarAnotaciones(std::span<const std::uint8_t> bytes,
                                             const std::vector<Anotacion>& marcas) {
  // With no marks the bytes come back as they are, without being decoded.
  if (marcas.empty()) return {bytes.begin(), bytes.end()};
  // Burnt in at the size the photo is sent; the marks keep their proportions.
  // A square box covers that width whichever way the photo stands, so no
  // orientation needs reading first.
  auto foto = superficieDeBytes(bytes, kAnchoDeFoto, kAnchoDeFoto);
  if (!foto) throw std::runtime_error("No se pudo leer la imagen");
  // Only shrinks: a photo twice kAnchoDeFoto wide gets 0.5, a narrower one stays at 1. The floor
  // of 1 below keeps a very thin side from rounding to 0.
  const double escala = std::min(1.0, kAnchoDeFoto / foto->ancho);
  const Medida s{std::max(1.0, std::round(foto->ancho * escala)), std::max(1.0, std::round(foto->alto * escala))};
  auto imagen = superficieNueva(static_cast<int>(s.ancho), static_cast<int>(s.alto));
  if (!imagen) throw std::runtime_error("No se pudo generar la imagen marcada");
  {
    Contexto cr(cairo_create(imagen.get()));
    pintarEstirada(cr.get(), foto->superficie.get(), s.ancho, s.alto,
                   s.ancho / cairo_image_surface_get_width(foto->superficie.get()), true);
    // Frees the decoded photo once it is painted, so it takes no memory while the PNG is encoded.
    foto.reset();
    pintarAnotaciones(cr.get(), s, marcas);
  }
  auto png = pngDeSuperficie(imagen.get());
  if (png.empty()) throw std::runtime_error("No se pudo generar la imagen marcada");
  return png;
}

Task<std::vector<std::uint8_t>> aplicarAnotacionesEnSegundoPlano(std::vector<std::uint8_t> bytes,
                                                                 std::vector<Anotacion> marcas) {
  // The closure owns both vectors, so they outlive this call.
  return trabajadorDeImagenes().run(
      [bytes = std::move(bytes), marcas = std::move(marcas)] { return aplicarAnotaciones(bytes, marcas); });
}

}  // namespace zavilo
