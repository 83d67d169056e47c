/*
 * Finds the theme's named colours in a GTK style context and converts them between GDK's
 * floating-point channels, packed ARGB and hex text. Lookups of a single colour share one search
 * that yields none for an undefined name, and the caller's default takes over there. Whole
 * palettes come from one routine, run either on a widget's own context at each call or on a
 * per-screen context whose result is kept until its styles change.
 */
#include "core/widgets/color_del_tema.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include <gtkmm/stylecontext.h>

namespace zavilo {
namespace {

// Clamping comes first so that an out-of-range channel can't spill into its neighbours once
// shifted: 1.2 gives 255, and 0.5 gives 127.5, rounded to 128.
unsigned byte(double v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

Argb argbDe(const Gdk::RGBA& c) {
  return (byte(c.get_alpha()) << 24) | (byte(c.get_red()) << 16) | (byte(c.get_green()) << 8) | byte(c.get_blue());
}

Gdk::RGBA rgbaDe(Argb c) {
  Gdk::RGBA color;
  color.set_rgba(((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, (c >> 24) / 255.0);
  return color;
}

std::optional<Gdk::RGBA> buscarEn(const Glib::RefPtr<Gtk::StyleContext>& contexto, const char* nombre) {
  Gdk::RGBA color;
  if (!contexto->lookup_color(nombre, color)) return std::nullopt;
  return color;
}

ZaviloColors coloresDe(const Glib::RefPtr<Gtk::StyleContext>& contexto) {
  ZaviloColors colores = ZaviloColors::light();
  // Paired by index with porNombre(): the two must keep the same order, or a colour lands in the
  // wrong field.
  Argb* campos[] = {&colores.background, &colores.surface, &colores.surfaceRaised, &colores.snackbar,
                    &colores.bubble,     &colores.bubbleMine, &colores.ink,       &colores.inkMuted,
                    &colores.outline,    &colores.primary,  &colores.onPrimary,   &colores.success,
                    &colores.green,      &colores.orange,   &colores.magenta,     &colores.blue,
                    &colores.yellow,     &colores.red,      &colores.warning,     &colores.error};
  const auto nombres = colores.porNombre();
  for (std::size_t i = 0; i < std::size(campos); ++i)
    if (const auto color = buscarEn(contexto, std::string(nombres[i].first).c_str())) *campos[i] = argbDe(*color);
  return colores;
}

}  // namespace

std::optional<Gdk::RGBA> buscarColorDelTema(const Gtk::Widget& widget, const char* nombre) {
  // Looking a colour up changes nothing; gtkmm only offers it on a mutable context.
  return buscarEn(const_cast<Gtk::Widget&>(widget).get_style_context(), nombre);
}

Argb colorDelTema(const Gtk::Widget& widget, const char* nombre, Argb porDefecto) {
  const auto color = buscarColorDelTema(widget, nombre);
  return color ? argbDe(*color) : porDefecto;
}

Gdk::RGBA rgbaDelTema(const Gtk::Widget& widget, const char* nombre, Argb porDefecto) {
  return buscarColorDelTema(widget, nombre).value_or(rgbaDe(porDefecto));
}

std::string hexDe(Argb color) {
  char texto[8];
  // The mask limits the text to "#" and six digits, which fill the eight bytes with the
  // terminator: 0x80FF0000 gives "#ff0000".
  std::snprintf(texto, sizeof texto, "#%06x", color & 0xFFFFFFu);
  return texto;
}

std::string hexDelTema(const Gtk::Widget& widget, const char* nombre, Argb porDefecto) {
  return hexDe(colorDelTema(widget, nombre, porDefecto));
}

}  // namespace zavilo

namespace zavilo {

ZaviloColors coloresDelTema(const Gtk::Widget& widget) {
  return coloresDe(const_cast<Gtk::Widget&>(widget).get_style_context());
}

const ZaviloColors& coloresDeLaPantalla(const Gtk::Widget& widget) {
  // A style context of no widget on the screen: it tells when the screen's
  // style sheets change (added, removed or loaded again), and only then are
  // the tokens looked up again.
  struct DePantalla {
    Glib::RefPtr<Gtk::StyleContext> contexto;
    std::optional<ZaviloColors> colores;
  };
  static std::map<GdkScreen*, DePantalla> pantallas;
  GdkScreen* pantalla = gtk_widget_get_screen(const_cast<GtkWidget*>(widget.gobj()));
  // Map entries stay in place as others are added, so the handler below can hold this reference.
  DePantalla& de = pantallas[pantalla];
  if (!de.contexto) {
    de.contexto = Gtk::StyleContext::create();
    // Asks for an extra reference, which the wrapper gives back when it goes.
    de.contexto->set_screen(Glib::wrap(pantalla, true));
    // Only discards the palette; the next call fills it, so several changes in a row cost one
    // lookup.
    de.contexto->signal_changed().connect([&de] { de.colores.reset(); });
  }
  if (!de.colores) de.colores = coloresDe(de.contexto);
  // Refers to the kept palette itself, so it must not be held past a style change.
  return *de.colores;
}

}  // namespace zavilo
