/*
 * Paints a widget's CSS background from a small copy rendered once by GTK and stretched over the
 * real size in nine pieces. pintarFondoEnPiezas gets the copy from copiaDe, which finds it under
 * the key built by claveDe or renders it; corteDe then gives the cuts and pieza paints one cell at
 * a time. The copies are shared between widgets, so whatever tells two looks apart has to be in
 * the key.
 */
#include "core/widgets/fondo_en_piezas.h"

#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include <gtk/gtk.h>

namespace zavilo {
namespace {

// The copy's side: two corners of up to 28 px (radius and blur) and the
// one-pixel strip between them.
constexpr int kLado = 2 * 28 + 1;
// Past this many, copiaDe drops the copy left unused the longest.
constexpr std::size_t kCopias = 48;

struct Copia {
  std::string clave;
  Cairo::RefPtr<Cairo::ImageSurface> superficie;
};

std::string claveDe(Gtk::Widget& widget, GtkStyleContext* estilo, int ancho, int alto, int escala) {
  std::vector<std::string> clases;
  GList* lista = gtk_style_context_list_classes(estilo);
  for (GList* l = lista; l; l = l->next) clases.emplace_back(static_cast<const char*>(l->data));
  g_list_free(lista);
  // Sorted so that widgets given the same classes in a different order share one copy.
  std::sort(clases.begin(), clases.end());
  const GtkStateFlags estado = gtk_style_context_get_state(estilo);
  GdkRGBA* fondo = nullptr;
  gtk_style_context_get(estilo, estado, "background-color", &fondo, nullptr);
  std::string clave = G_OBJECT_TYPE_NAME(widget.gobj());
  for (const std::string& clase : clases) clave += "." + clase;
  clave += "|" + std::to_string(static_cast<int>(estado)) + "|";
  if (fondo) {
    gchar* texto = gdk_rgba_to_string(fondo);
    clave += texto;
    g_free(texto);
    gdk_rgba_free(fondo);
  }
  clave += "|" + std::to_string(ancho) + "x" + std::to_string(alto) + "@" + std::to_string(escala);
  return clave;
}

// The background rendered by GTK at `ancho` x `alto`, with room for its shadow.
const Cairo::RefPtr<Cairo::ImageSurface>& copiaDe(Gtk::Widget& widget, int ancho, int alto) {
  static std::list<Copia> copias;  // the most recently used first
  GtkStyleContext* estilo = gtk_widget_get_style_context(widget.gobj());
  const int escala = std::max(1, widget.get_scale_factor());
  const std::string clave = claveDe(widget, estilo, ancho, alto, escala);
  for (auto it = copias.begin(); it != copias.end(); ++it) {
    if (it->clave != clave) continue;
    // Moves the node without copying the surface, which keeps the list in order of use for the
    // drop at the back.
    copias.splice(copias.begin(), copias, it);
    return copias.front().superficie;
  }
  const int lado = 2 * kAlcanceDeSombra;
  auto superficie = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, (ancho + lado) * escala, (alto + lado) * escala);
  // At scale 2 a 57 x 57 copy has (57 + 16) * 2 = 146 pixels a side; the device scale lets the
  // drawing and the cuts stay in logical units.
  cairo_surface_set_device_scale(superficie->cobj(), escala, escala);
  auto cr = Cairo::Context::create(superficie);
  gtk_render_background(estilo, cr->cobj(), kAlcanceDeSombra, kAlcanceDeSombra, ancho, alto);
  copias.push_front({clave, superficie});
  if (copias.size() > kCopias) copias.pop_back();
  return copias.front().superficie;
}

// Paints the part (x, y, ancho, alto) of `copia` over (dx, dy, dAncho, dAlto).
void pieza(const Cairo::RefPtr<Cairo::Context>& cr, const Cairo::RefPtr<Cairo::ImageSurface>& copia, double x,
           double y, double ancho, double alto, double dx, double dy, double dAncho, double dAlto) {
  if (ancho <= 0 || alto <= 0 || dAncho <= 0 || dAlto <= 0) return;
  cr->save();
  cr->rectangle(dx, dy, dAncho, dAlto);
  cr->clip();
  cr->translate(dx, dy);
  cr->scale(dAncho / ancho, dAlto / alto);
  // Shifts the copy so that its point (x, y) falls on (dx, dy), the origin after the translation.
  cr->set_source(copia, -x, -y);
  cairo_pattern_t* patron = cairo_get_source(cr->cobj());
  // Nearest with padding keeps a stretched strip from blending with the pixels beside it or with
  // the emptiness past the copy's edge.
  cairo_pattern_set_filter(patron, CAIRO_FILTER_NEAREST);
  cairo_pattern_set_extend(patron, CAIRO_EXTEND_PAD);
  cr->paint();
  cr->restore();
}

// Where a side of the copy is cut: the part before the strip, and after it.
struct Corte {
  double antes, despues;
};
// Half the side plus the shadow's room comes before the strip: 57 gives 36, 1 and 36; 40 gives 28,
// 1 and 27.
Corte corteDe(int lado) {
  const double total = lado + 2 * kAlcanceDeSombra;
  const double antes = kAlcanceDeSombra + lado / 2;
  return {antes, total - antes - 1};
}

}  // namespace

void pintarFondoEnPiezas(Gtk::Widget& widget, const Cairo::RefPtr<Cairo::Context>& cr, int ancho, int alto) {
  if (ancho <= 0 || alto <= 0) return;
  const int anchoDeCopia = std::min(ancho, kLado), altoDeCopia = std::min(alto, kLado);
  const Cairo::RefPtr<Cairo::ImageSurface>& copia = copiaDe(widget, anchoDeCopia, altoDeCopia);
  const double e = kAlcanceDeSombra;
  const Corte h = corteDe(anchoDeCopia), v = corteDe(altoDeCopia);
  // Columns and rows of the copy, and where each goes on the widget.
  const double xs[] = {0, h.antes, h.antes + 1}, ws[] = {h.antes, 1, h.despues};
  // For a width of 300 the columns start at -8, 28 and 272 and the strip stretches to 244. For 40
  // they start at -8, 20 and 21, so the strip stays one pixel wide and nothing is stretched.
  const double dxs[] = {-e, h.antes - e, ancho + e - h.despues}, dws[] = {h.antes, ancho + e - h.despues - (h.antes - e), h.despues};
  const double ys[] = {0, v.antes, v.antes + 1}, hs[] = {v.antes, 1, v.despues};
  const double dys[] = {-e, v.antes - e, alto + e - v.despues}, dhs[] = {v.antes, alto + e - v.despues - (v.antes - e), v.despues};
  for (int fila = 0; fila < 3; ++fila)
    for (int columna = 0; columna < 3; ++columna)
      pieza(cr, copia, xs[columna], ys[fila], ws[columna], hs[fila], dxs[columna], dys[fila], dws[columna], dhs[fila]);
}

}  // namespace zavilo
