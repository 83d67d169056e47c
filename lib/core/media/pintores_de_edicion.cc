/*
 * Draws the photo editors' overlays straight onto a cairo context, with the geometry kept in
 * functions that return plain values. The dial painter walks the marks that marcasDeRuleta
 * computes, the checkerboard painter fills the squares from cuadrosDelDamero, and the crop painter
 * sizes its brackets with largoDeEsquina. The four painters save the cairo state on entry and
 * restore it at the end, so colours, line widths, fill rule and cap do not leak to the caller.
 * Later shapes cover earlier ones, so the order of the calls is part of the result.
 */
#include "core/media/pintores_de_edicion.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/media/superficie_de_imagen.h"
#include "core/media/tercios.h"

namespace zavilo {
namespace {

constexpr double kEsquinaMaxima = 22;
constexpr double kRadioDelArco = 220;
// The arc's centre lies above the box and cairo's y grows downwards, so the dial shows the bottom
// of the circle: its lowest dot is at -140 + 220 = 80.
constexpr double kAlturaDelCentro = -140;
constexpr double kRadioDeEtiquetas = 204;
// Degrees of arc per degree of value: neighbouring dots are about 220 * 1.5 * pi / 180 = 5.8 px
// apart.
constexpr double kArcoPorGrado = 1.5;
constexpr int kVisibles = 30;
constexpr double kLadoDelDamero = 12;

double radianes(double grados) { return grados * std::numbers::pi / 180; }

// `texto` centred on `centro`, turned by `giro` radians.
void etiqueta(cairo_t* cr, const std::string& texto, Punto centro, double giro) {
  PangoLayout* capa = pango_cairo_create_layout(cr);
  PangoFontDescription* letra = pango_font_description_from_string("Sans 12px");
  pango_font_description_set_weight(letra, PANGO_WEIGHT_SEMIBOLD);
  pango_layout_set_font_description(capa, letra);
  pango_layout_set_text(capa, texto.c_str(), -1);
  int ancho = 0, alto = 0;
  pango_layout_get_pixel_size(capa, &ancho, &alto);
  cairo_save(cr);
  // Moving the origin to the centre before rotating makes the text turn about its own middle. It
  // is drawn in whatever source colour the caller has set.
  cairo_translate(cr, centro.x, centro.y);
  cairo_rotate(cr, giro);
  cairo_move_to(cr, -ancho / 2.0, -alto / 2.0);
  pango_cairo_show_layout(cr, capa);
  cairo_restore(cr);
  pango_font_description_free(letra);
  g_object_unref(capa);
}

}  // namespace

double largoDeEsquina(const Bordes& recorte) {
  const Bordes r = recorte.ordenado();
  // A crop of 100 x 30 gets arms of 15, so two brackets on the short side meet but never cross;
  // from 44 px upwards the maximum of 22 holds.
  return std::min(std::min(r.ancho(), r.alto()) / 2, kEsquinaMaxima);
}

void pintarRecorte(cairo_t* cr, double ancho, double alto, const Bordes& recorte, bool arrastrando) {
  const Bordes r = recorte.ordenado();
  cairo_save(cr);
  // The scrim reaches past the surface on every side, so no edge shows.
  const double mas = std::max(ancho, alto);
  // With even-odd the crop, being inside both rectangles, stays unfilled. The default winding rule
  // would darken it too, as both run in the same direction.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_rectangle(cr, -mas, -mas, ancho + 2 * mas, alto + 2 * mas);
  cairo_rectangle(cr, r.izquierda, r.arriba, r.ancho(), r.alto());
  cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
  cairo_fill(cr);

  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, 1.5);
  // cairo_fill has consumed the path, so the crop's rectangle is added again for the frame.
  cairo_rectangle(cr, r.izquierda, r.arriba, r.ancho(), r.alto());
  cairo_stroke(cr);

  if (arrastrando) {
    cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
    // pintarTercios receives only a size, so the origin is moved to the crop's corner; the inner
    // save undoes that before the brackets, which use surface coordinates.
    cairo_save(cr);
    cairo_translate(cr, r.izquierda, r.arriba);
    pintarTercios(cr, r.ancho(), r.alto());
    cairo_restore(cr);
  }

  const double a = largoDeEsquina(r);
  // The brackets' path runs 2 px outside the crop, so their 4 px line covers from the crop's edge
  // outwards and leaves its inside free. The square caps add 2 px to each arm, which makes up for
  // that offset: the arm ends exactly `a` along the crop's side.
  const Bordes g{r.izquierda - 2, r.arriba - 2, r.derecha + 2, r.abajo + 2};
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, 4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  struct Esquina {
    double x, y, sx, sy;
  };
  // sx and sy point from each corner towards the inside of the crop.
  for (const Esquina& e : {Esquina{g.izquierda, g.arriba, 1, 1}, Esquina{g.derecha, g.arriba, -1, 1},
                           Esquina{g.izquierda, g.abajo, 1, -1}, Esquina{g.derecha, g.abajo, -1, -1}}) {
    cairo_move_to(cr, e.x + e.sx * a, e.y);
    cairo_line_to(cr, e.x, e.y);
    cairo_line_to(cr, e.x, e.y + e.sy * a);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

std::vector<MarcaDeRuleta> marcasDeRuleta(double grados, double ancho) {
  std::vector<MarcaDeRuleta> marcas;
  const double c = ancho / 2;
  for (int i = -45; i <= 45; ++i) {
    // Distance from the value: the dot with e = 0 sits right over the pointer, higher degrees go
    // to the right and lower ones to the left. At 45 only the dots 15 to 45 remain, so the dial
    // ends there.
    const double e = i - grados;
    if (std::abs(e) > kVisibles) continue;
    const double theta = radianes(90 - kArcoPorGrado * e);
    MarcaDeRuleta m;
    m.grado = i;
    m.angulo = theta;
    m.centro = {c + kRadioDelArco * std::cos(theta), kAlturaDelCentro + kRadioDelArco * std::sin(theta)};
    // Dots 17 degrees away are at half opacity; from about 29 on the lower limit of 0.15 applies,
    // so the outermost ones stay visible.
    m.opacidad = std::clamp(1 - std::abs(e) / 34, 0.15, 1.0);
    m.radio = i % 10 == 0 ? 2.6 : i % 5 == 0 ? 1.6 : 1.0;
    m.conEtiqueta = i % 10 == 0;
    m.etiqueta = {c + kRadioDeEtiquetas * std::cos(theta), kAlturaDelCentro + kRadioDeEtiquetas * std::sin(theta)};
    marcas.push_back(m);
  }
  return marcas;
}

void pintarRuleta(cairo_t* cr, double ancho, double grados) {
  cairo_save(cr);
  for (const MarcaDeRuleta& m : marcasDeRuleta(grados, ancho)) {
    cairo_set_source_rgba(cr, 1, 1, 1, m.opacidad);
    cairo_arc(cr, m.centro.x, m.centro.y, m.radio, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    // Less a quarter turn, the label over the pointer is upright and the others lean with the arc.
    // It keeps the opacity set for its dot.
    if (m.conEtiqueta) etiqueta(cr, std::to_string(m.grado), m.etiqueta, m.angulo - std::numbers::pi / 2);
  }
  const double c = ancho / 2;
  cairo_set_source_rgb(cr, 1, 1, 1);
  // The tip is 10 px below the arc's lowest dot, at y = 80.
  cairo_move_to(cr, c, 90);
  cairo_line_to(cr, c - 7, 101);
  cairo_line_to(cr, c + 7, 101);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_restore(cr);
}

std::vector<Punto> cuadrosDelDamero(double ancho, double alto) {
  std::vector<Punto> cuadros;
  // A 30 x 24 surface gives (0,0), (24,0) and (12,12); the square at 24 reaches 36, past the edge.
  // A side of zero gives none.
  for (int fila = 0; fila * kLadoDelDamero < alto; ++fila)
    for (int columna = 0; columna * kLadoDelDamero < ancho; ++columna)
      if ((columna + fila) % 2 == 0) cuadros.push_back({columna * kLadoDelDamero, fila * kLadoDelDamero});
  return cuadros;
}

void pintarDamero(cairo_t* cr, double ancho, double alto, Argb color) {
  cairo_save(cr);
  usarColor(cr, color);
  for (const Punto& p : cuadrosDelDamero(ancho, alto)) cairo_rectangle(cr, p.x, p.y, kLadoDelDamero, kLadoDelDamero);
  cairo_fill(cr);
  cairo_restore(cr);
}

void pintarGuias(cairo_t* cr, double ancho, double alto, Argb borde, Argb lineas) {
  cairo_save(cr);
  // pintarTercios takes no colour, so the source has to be set before it.
  usarColor(cr, lineas, 0.35);
  pintarTercios(cr, ancho, alto);
  // Inset by half its width, the whole 2 px of the outline stay on the surface.
  usarColor(cr, borde);
  cairo_set_line_width(cr, 2);
  cairo_rectangle(cr, 1, 1, ancho - 2, alto - 2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace zavilo
