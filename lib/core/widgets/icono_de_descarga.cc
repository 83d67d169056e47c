/*
 * Draws a download's state as an arrow, a ring or a done mark, all with cairo strokes in a square
 * of fixed side. A change in the download runs alCambiar, which renames the icon for assistive
 * technologies, starts or stops the frame-by-frame redraw and asks for a new drawing. on_draw
 * reads the state again through estado, so no copy of it is kept here.
 */
#include "core/widgets/icono_de_descarga.h"

#include <gdkmm/general.h>

#include <cmath>

namespace zavilo {

IconoDeDescarga::IconoDeDescarga(std::optional<std::string> url, int lado, Gdk::RGBA color,
                                 std::optional<Gdk::RGBA> colorLista)
    : url_(std::move(url)), lado_(lado), color_(color), colorLista_(colorLista) {
  set_name("icono-de-descarga");
  if (auto* atk = gtk_widget_get_accessible(GTK_WIDGET(gobj()))) atk_object_set_role(atk, ATK_ROLE_ICON);
  if (url_) escucha_ = Descargas::de(*url_).addListener([this] { alCambiar(); });
  // Sets the first accessible name, and starts the turning if the file is already being saved with
  // no known progress.
  alCambiar();
}

IconoDeDescarga::~IconoDeDescarga() {
  if (giro_) gtk_widget_remove_tick_callback(GTK_WIDGET(gobj()), giro_);
}

EstadoDeDescarga IconoDeDescarga::estado() const {
  return url_ ? Descargas::de(*url_).value() : EstadoDeDescarga{};
}

void IconoDeDescarga::alCambiar() {
  const EstadoDeDescarga ahora = estado();
  const bool bajando = ahora.fase == FaseDeDescarga::bajando;
  if (auto* atk = gtk_widget_get_accessible(GTK_WIDGET(gobj())))
    atk_object_set_name(atk, bajando ? "Descargando" : ahora.fase == FaseDeDescarga::lista ? "Descargado" : "Descargar");
  // Only the turning arc needs a redraw on each frame; a known progress is redrawn when a change
  // is notified. When the progress goes from none to 0.3, the callback is removed and the ring
  // shows 0.3 of a turn.
  const bool girar = bajando && !ahora.progreso;
  // A nonzero giro_ means a callback is registered, so repeated notices don't add a second one
  // whose id would be lost.
  if (girar && !giro_) {
    giro_ = gtk_widget_add_tick_callback(
        GTK_WIDGET(gobj()),
        [](GtkWidget* widget, GdkFrameClock*, gpointer) -> gboolean {
          gtk_widget_queue_draw(widget);
          return G_SOURCE_CONTINUE;
        },
        nullptr, nullptr);
  } else if (!girar && giro_) {
    gtk_widget_remove_tick_callback(GTK_WIDGET(gobj()), giro_);
    giro_ = 0;
  }
  queue_draw();
}

void IconoDeDescarga::get_preferred_width_vfunc(int& minimo, int& natural) const { minimo = natural = lado_; }

void IconoDeDescarga::get_preferred_height_vfunc(int& minimo, int& natural) const { minimo = natural = lado_; }

// Both parts of the path are stroked at once, so a translucent colour doesn't darken where the
// shaft meets the head.
void IconoDeDescarga::dibujarFlecha(const Cairo::RefPtr<Cairo::Context>& cr, const Gdk::RGBA& color) const {
  const double l = lado_;
  Gdk::Cairo::set_source_rgba(cr, color);
  // A side of 24 gives a line of 2; below 18 the line stays at 1.5 so that it doesn't fade away.
  cr->set_line_width(std::max(1.5, l / 12));
  cr->set_line_cap(Cairo::LINE_CAP_ROUND);
  cr->set_line_join(Cairo::LINE_JOIN_ROUND);
  cr->move_to(l / 2, l * 0.18);
  cr->line_to(l / 2, l * 0.66);
  cr->move_to(l * 0.3, l * 0.46);
  cr->line_to(l / 2, l * 0.66);
  cr->line_to(l * 0.7, l * 0.46);
  cr->move_to(l * 0.22, l * 0.82);
  cr->line_to(l * 0.78, l * 0.82);
  cr->stroke();
}

void IconoDeDescarga::dibujarListo(const Cairo::RefPtr<Cairo::Context>& cr, const Gdk::RGBA& color) const {
  const double l = lado_;
  Gdk::Cairo::set_source_rgba(cr, color);
  cr->set_line_width(std::max(1.5, l / 12));
  cr->set_line_cap(Cairo::LINE_CAP_ROUND);
  cr->set_line_join(Cairo::LINE_JOIN_ROUND);
  cr->move_to(l * 0.24, l * 0.5);
  cr->line_to(l * 0.42, l * 0.68);
  cr->line_to(l * 0.76, l * 0.32);
  cr->move_to(l * 0.22, l * 0.84);
  cr->line_to(l * 0.78, l * 0.84);
  cr->stroke();
}

void IconoDeDescarga::dibujarAnillo(const Cairo::RefPtr<Cairo::Context>& cr, std::optional<double> progreso) const {
  const double centro = lado_ / 2.0;
  const double radio = centro - 1;  // a stroke of 2 inside the box
  cr->set_line_width(2);
  cr->set_source_rgba(color_.get_red(), color_.get_green(), color_.get_blue(), color_.get_alpha() * 0.2);
  cr->arc(centro, centro, radio, 0, 2 * M_PI);
  cr->stroke();
  Gdk::Cairo::set_source_rgba(cr, color_);
  cr->set_line_cap(Cairo::LINE_CAP_ROUND);
  if (progreso) {
    // Starts at the top and grows clockwise: 0.25 ends at three o'clock. The clamp keeps a value
    // outside 0 to 1 within one turn.
    cr->arc(centro, centro, radio, -M_PI / 2, -M_PI / 2 + 2 * M_PI * std::clamp(*progreso, 0.0, 1.0));
  } else {
    // A quarter turning once a second.
    const double inicio = std::fmod(g_get_monotonic_time() / 1e6, 1.0) * 2 * M_PI;
    // At 12.25 s the fraction is 0.25, so the arc runs from six o'clock to nine.
    cr->arc(centro, centro, radio, inicio, inicio + M_PI / 2);
  }
  cr->stroke();
}

bool IconoDeDescarga::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const EstadoDeDescarga ahora = estado();
  switch (ahora.fase) {
    case FaseDeDescarga::sinBajar:
      dibujarFlecha(cr, color_);
      break;
    case FaseDeDescarga::bajando:
      dibujarAnillo(cr, ahora.progreso);
      break;
    case FaseDeDescarga::lista:
      dibujarListo(cr, colorLista_.value_or(color_));
      break;
  }
  return true;
}

}  // namespace zavilo
