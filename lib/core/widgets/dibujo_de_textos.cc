/*
 * Answers GTK's size requests from texts that the subclass lays out and keeps, and decides when
 * those texts must go. Width comes from anchosPedidos and height from altoPara, which does the
 * layout. A restyle drops the texts only if the font differs from the one they were made with;
 * otherwise it just repaints. The Pango context for the texts is shared by all surfaces on the
 * same screen.
 */
#include "core/widgets/dibujo_de_textos.h"

#include <cmath>
#include <map>
#include <memory>

#include <gtkmm/stylecontext.h>

#include "core/media/superficie_de_imagen.h"

namespace zavilo {

Pango::FontDescription DibujoDeTextos::fuenteDe(Pango::FontDescription base, double tamano, Pango::Weight peso,
                                                Pango::Style estilo) {
  base.set_weight(peso);
  base.set_style(estilo);
  // An absolute size is in Pango units and ignores the screen's resolution: 11 px becomes 11 *
  // 1024 = 11264.
  base.set_absolute_size(tamano * PANGO_SCALE);
  return base;
}

Tamano DibujoDeTextos::tamanoDe(const Glib::RefPtr<Pango::Layout>& layout) {
  int ancho = 0, alto = 0;
  layout->get_pixel_size(ancho, alto);
  return {static_cast<double>(ancho), static_cast<double>(alto)};
}

void DibujoDeTextos::textoEn(const Cairo::RefPtr<Cairo::Context>& cr, const Glib::RefPtr<Pango::Layout>& layout,
                             Argb color, double x, double y) {
  usarColor(cr->cobj(), color);
  cr->move_to(x, y);
  layout->show_in_cairo_context(cr);
}

void DibujoDeTextos::olvidarMedidas() {
  soltarTextos();
  queue_resize();
}

Glib::RefPtr<Pango::Context> DibujoDeTextos::contextoDeTextos() {
  struct Compartido {
    Glib::RefPtr<Pango::Context> contexto;
    double resolucion = 0;
    std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)> opciones{nullptr,
                                                                                        &cairo_font_options_destroy};
  };
  static std::map<GdkScreen*, Compartido> pantallas;
  GdkScreen* pantalla = gtk_widget_get_screen(GTK_WIDGET(gobj()));
  const double resolucion = gdk_screen_get_resolution(pantalla);
  const cairo_font_options_t* opciones = gdk_screen_get_font_options(pantalla);
  Compartido& c = pantallas[pantalla];
  // Options missing on both sides count as equal; missing on one side only, they force a new
  // context.
  const bool mismas = opciones ? c.opciones && cairo_font_options_equal(opciones, c.opciones.get()) : !c.opciones;
  if (!c.contexto || c.resolucion != resolucion || !mismas) {
    c.contexto = create_pango_context();
    c.resolucion = resolucion;
    // Copied because the screen owns its options; the copy is what the next call compares against.
    c.opciones.reset(opciones ? cairo_font_options_copy(opciones) : nullptr);
  }
  return c.contexto;
}

Gtk::SizeRequestMode DibujoDeTextos::get_request_mode_vfunc() const { return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH; }

void DibujoDeTextos::get_preferred_width_vfunc(int& minimo, int& natural) const {
  std::tie(minimo, natural) = anchosPedidos();
}

void DibujoDeTextos::get_preferred_height_for_width_vfunc(int ancho, int& minimo, int& natural) const {
  // Rounded up so that the last fraction of a pixel isn't cut: 40.2 asks for 41. The surface can't
  // shrink below this height, as minimum and natural are the same.
  minimo = natural = static_cast<int>(std::ceil(const_cast<DibujoDeTextos*>(this)->altoPara(ancho)));
}

void DibujoDeTextos::get_preferred_height_vfunc(int& minimo, int& natural) const {
  // With no width given, the height is the one for the natural width.
  get_preferred_height_for_width_vfunc(anchosPedidos().second, minimo, natural);
}

void DibujoDeTextos::get_preferred_width_for_height_vfunc(int, int& minimo, int& natural) const {
  get_preferred_width_vfunc(minimo, natural);
}

void DibujoDeTextos::on_style_updated() {
  Lienzo::on_style_updated();
  const Pango::FontDescription* fuente = fuenteDeLosTextos();
  // With no texts kept, there is no font to compare and nothing to drop.
  if (!fuente) return;
  if (!(get_style_context()->get_font() == *fuente)) return olvidarMedidas();
  alRestilarse();
  queue_draw();
}

void DibujoDeTextos::on_screen_changed(const Glib::RefPtr<Gdk::Screen>& anterior) {
  Lienzo::on_screen_changed(anterior);
  // Another screen may differ in resolution and font options, so texts laid out for the old one
  // can't be kept.
  olvidarMedidas();
}

}  // namespace zavilo
