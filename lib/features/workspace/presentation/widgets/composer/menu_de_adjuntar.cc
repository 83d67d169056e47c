/*
 * Builds the list of attach options as flat buttons and shows it as a menu whose result is
 * awaited. The widget only reports presses through alElegir; the showing function sets that
 * callback to close the menu with the pressed option, which becomes the awaited result. Rows
 * follow the order of the given options, duplicates included.
 */
#include "features/workspace/presentation/widgets/composer/menu_de_adjuntar.h"

#include <atkmm/object.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/widgets/adaptativo.h"

namespace zavilo {

MenuDeAdjuntar::MenuDeAdjuntar(const std::vector<OpcionDeAdjuntar>& opciones,
                               std::function<void(OpcionDeAdjuntar)> alElegirOpcion)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), alElegir(std::move(alElegirOpcion)) {
  set_name("menu-de-adjuntar");
  set_margin_top(8);
  set_margin_bottom(8);
  get_accessible()->set_name("Adjuntar");
  for (OpcionDeAdjuntar opcion : opciones) {
    const VistaDeOpcion vista = vistaDe(opcion);
    auto& fila = *Gtk::make_managed<Gtk::Button>();
    fila.set_name(vista.clave);
    fila.set_relief(Gtk::RELIEF_NONE);
    fila.set_size_request(-1, 48);
    fila.get_accessible()->set_name(vista.etiqueta);
    auto& contenido = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
    contenido.set_margin_start(16);
    contenido.set_margin_end(16);
    auto& icono = *Gtk::make_managed<Gtk::Image>();
    icono.set_from_icon_name(vista.icono, Gtk::ICON_SIZE_LARGE_TOOLBAR);
    icono.set_pixel_size(24);
    icono.get_style_context()->add_class("zavilo-" + vista.clave);
    auto& etiqueta = *Gtk::make_managed<Gtk::Label>(vista.etiqueta);
    etiqueta.set_xalign(0);
    etiqueta.get_style_context()->add_class("zavilo-tinta");
    contenido.pack_start(icono, Gtk::PACK_SHRINK);
    contenido.pack_start(etiqueta, Gtk::PACK_EXPAND_WIDGET);
    fila.add(contenido);
    // alElegir is read at the press, not copied at construction, so it can be set or replaced
    // after the rows exist; while it is empty a press does nothing.
    fila.signal_clicked().connect([this, opcion] {
      if (alElegir) alElegir(opcion);
    });
    pack_start(fila, Gtk::PACK_SHRINK);
  }
  show_all();
}

Task<std::optional<OpcionDeAdjuntar>> mostrarMenuDeAdjuntar(const Gtk::Widget& contexto, const Gtk::Widget& ancla,
                                                            std::vector<OpcionDeAdjuntar> opciones) {
  OpcionesDeMenu comoMenu;
  comoMenu.ancla = &ancla;
  comoMenu.anclarSiempre = true;
  return mostrarMenuAdaptativo<OpcionDeAdjuntar>(
      contexto,
      [opciones]() -> Gtk::Widget& {
        // The menu is made with no callback because its handler needs the finished menu's pointer,
        // to close the view it is in. The builder holds its own copy of the options, so it does
        // not depend on this function's parameter.
        auto* menu = Gtk::make_managed<MenuDeAdjuntar>(opciones, nullptr);
        menu->alElegir = [menu](OpcionDeAdjuntar opcion) { cerrarSiSigueAbierta(*menu, opcion); };
        return *menu;
      },
      248, comoMenu);
}

}  // namespace zavilo
