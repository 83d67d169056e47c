/*
 * Adds a CSS text to the default screen just above application priority, once for each pointer it
 * is given.
 */
#include "features/workspace/presentation/widgets/hoja_de_estilo.h"

#include <set>

#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

namespace zavilo {

void instalarHojaDeEstilo(const char* css) {
  static std::set<const char*> instaladas;
  auto pantalla = Gdk::Screen::get_default();
  // Without a screen the sheet is not recorded, so a later call tries again.
  if (!pantalla || instaladas.count(css)) return;
  auto proveedor = Gtk::CssProvider::create();
  proveedor->load_from_data(css);
  Gtk::StyleContext::add_provider_for_screen(pantalla, proveedor, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  instaladas.insert(css);
}

}  // namespace zavilo
