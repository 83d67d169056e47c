/*
 * Builds a rounded rectangle's path and loads CSS rules for the default screen. `instalarCss`
 * makes a provider at once or, while a `TandaDeCss` is open, appends the rules to a string shared
 * by all batches; the destructor that brings the count of open batches to zero turns that string
 * into one provider.
 */
#include "core/widgets/pintura.h"

#include <algorithm>
#include <numbers>
#include <set>
#include <string>
#include <utility>

#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

namespace zavilo {

void trazarRectanguloRedondeado(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, double ancho,
                                double alto, double radio) {
  // A radius too large is cut and a negative one becomes 0: a 100 by 20 rectangle with `radio` 16
  // gets 10.
  const double r = std::max(0.0, std::min({radio, ancho / 2, alto / 2}));
  constexpr double kCuarto = std::numbers::pi / 2;
  // Without a new sub-path, cairo would join the current point to the first arc with a line.
  cr->begin_new_sub_path();
  cr->arc(x + ancho - r, y + r, r, -kCuarto, 0);
  cr->arc(x + ancho - r, y + alto - r, r, 0, kCuarto);
  cr->arc(x + r, y + alto - r, r, kCuarto, 2 * kCuarto);
  cr->arc(x + r, y + r, r, 2 * kCuarto, 3 * kCuarto);
  cr->close_path();
}

namespace {

// The batch being gathered: how many batches are open, and the rules of the
// sheet they make.
struct Tanda {
  int abiertas = 0;
  std::string reglas;
};

Tanda& tanda() {
  static Tanda actual;
  return actual;
}

void anadirHoja(const Glib::RefPtr<Gdk::Screen>& pantalla, const std::string& reglas) {
  auto proveedor = Gtk::CssProvider::create();
  proveedor->load_from_data(reglas);
  Gtk::StyleContext::add_provider_for_screen(pantalla, proveedor, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}

}  // namespace

void instalarCss(const char* css) {
  static std::set<const char*> instalados;
  auto pantalla = Gdk::Screen::get_default();
  if (!pantalla || instalados.contains(css)) return;
  // Remembered by address, not by content.
  instalados.insert(css);
  if (tanda().abiertas > 0) {
    tanda().reglas.append(css).append("\n");
    return;
  }
  anadirHoja(pantalla, css);
}

TandaDeCss::TandaDeCss() { ++tanda().abiertas; }

TandaDeCss::~TandaDeCss() {
  if (--tanda().abiertas > 0 || tanda().reglas.empty()) return;
  // Emptied before loading, so the next batch starts clean.
  const std::string reglas = std::exchange(tanda().reglas, {});
  if (auto pantalla = Gdk::Screen::get_default()) anadirHoja(pantalla, reglas);
}

}  // namespace zavilo
