/*
 * Installs the CSS the board widgets refer to by class name and builds the small pieces they
 * share. The style classes set by these builders and by the other board widgets take effect only
 * once `instalarEstilosDeTablero` has handed the sheet to `instalarCss`; the board view does so
 * first in its constructor. The builders return references to managed widgets, so the container
 * that receives one owns it and the caller must not delete it. Colours come from two places: named
 * theme colours inside the sheet, and `Argb` values worked out from a widget's theme for what is
 * painted by hand.
 */
#include "features/tableros/presentation/widgets/estilos_de_tablero.h"

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include "core/widgets/color_del_tema.h"
#include "core/widgets/pintura.h"
#include "features/tableros/domain/estado_de_tablero.h"
#include "core/widgets/user_avatar.h"

namespace zavilo {
namespace {

// The class names are a contract with the widget code: renaming one here leaves its widgets
// unstyled without any error. Names with @ are resolved in the theme, so a rule needs no copy for
// light and dark. `mix(@surface, @orange, 0.12)` gives an opaque 12 % tint, while `alpha` lets
// what lies behind show through. The `.estado-…` class sits on an ancestor and tints the header or
// gap inside it. The column header's radius is 13 because it lies inside a 14 px corner with a 1
// px border.
constexpr const char* kEstilos = R"(
.tablero-tarjeta { background-color: @surfaceRaised; border-radius: 12px; }
.tablero-pastilla { border: 1px solid @outline; border-radius: 999px; padding: 1px 8px; }
.tablero-semibold { font-weight: 600; }
.tablero-insignia-importante { background-color: alpha(@red, 0.16); color: @red; border-radius: 6px; padding: 1px 6px; }
.tablero-insignia-pregunta { background-color: alpha(@blue, 0.16); color: @blue; border-radius: 6px; padding: 1px 6px; }
.tablero-insignia-fotos { background-color: alpha(black, 0.55); color: white; border-radius: 6px; padding: 1px 6px; margin: 6px; }
.tablero-contador { border: 1px solid alpha(currentColor, 0.6); border-radius: 999px; padding: 0 8px; }
.tablero-columna { background-color: @surface; border: 1px solid @outline; border-radius: 16px; }
.tablero-cola.tablero-sostiene { background-color: alpha(@primary, 0.12); border-radius: 14px; }
.tablero-chip { border-radius: 999px; padding: 5px 10px; }
.tablero-chip.zavilo-compacto { padding: 3px 8px; }
.tablero-cabecera { background-color: @surface; border-bottom: 1px solid @outline; min-height: 52px; }
.tablero-nueva-tarea { background-image: none; background-color: @primary; color: @onPrimary; }
.tablero-nueva-tarea label, .tablero-nueva-tarea image { color: @onPrimary; }
.tablero-fab { border-radius: 16px; padding: 12px 20px; font-weight: 600; }
.tablero-color-elegido { border: 2.5px solid @ink; }
.tablero-asa { background-color: @outline; border-radius: 2px; }
.tablero-tenue { color: @inkMuted; }
.tablero-columna-por-estado { background-color: @surface; border: 1px solid @outline; border-radius: 14px; }
.tablero-cabecera-de-columna { min-height: 40px; border-radius: 13px 13px 0 0; }
.estado-pending .tablero-cabecera-de-columna { background-color: mix(@surface, @orange, 0.12); }
.estado-active .tablero-cabecera-de-columna { background-color: mix(@surface, @blue, 0.12); }
.estado-completed .tablero-cabecera-de-columna { background-color: mix(@surface, @success, 0.12); }
.tablero-zona { border-radius: 0 0 14px 14px; }
.tablero-hueco-de-columna { border-radius: 14px; }
.estado-pending .tablero-hueco-de-columna.tablero-levantada { background-color: alpha(@orange, 0.07); border: 1.5px solid alpha(@orange, 0.55); }
.estado-active .tablero-hueco-de-columna.tablero-levantada { background-color: alpha(@blue, 0.07); border: 1.5px solid alpha(@blue, 0.55); }
.estado-completed .tablero-hueco-de-columna.tablero-levantada { background-color: alpha(@success, 0.07); border: 1.5px solid alpha(@success, 0.55); }
.tablero-bloque-de-estado { background-color: @background; padding: 0 6px; }
button.tablero-boton-de-estado { background-image: none; background-color: @background; border: none; box-shadow: none; padding: 0; min-width: 32px; }
button.tablero-boton-de-columna { background-image: none; background-color: transparent; border: none; box-shadow: none; padding: 0; min-width: 32px; }
.tablero-nota-de-pieza { background-color: @surface; border: 1px solid @outline; border-radius: 14px; padding: 6px 8px; font-size: 12px; color: @ink; box-shadow: 0 1px 2px alpha(black, 0.18); }
.tablero-seccion-de-estado { font-size: 11px; font-weight: 700; letter-spacing: 0.8px; }
.tablero-aviso-de-estado { font-size: 12px; color: @warning; }
.tablero-chip-de-estado { border-radius: 999px; padding: 4px 10px; }
.tablero-fila-elegida { background-color: alpha(@primary, 0.08); }
)";

}  // namespace

void instalarEstilosDeTablero() { instalarCss(kEstilos); }

// With a tint the icon is a picture coloured beforehand; without one it is set by name, and GTK
// recolours a symbolic icon from the widget's style, so it follows the text colour around it.
Gtk::Image& iconoDeTablero(const std::string& nombre, int tamano, std::optional<Argb> tinta) {
  auto* imagen = Gtk::make_managed<Gtk::Image>();
  // The empty pointer joins two cases in one test: no tint asked for, and a tinted picture that
  // could not be had. Both fall back to the icon by name.
  if (auto pixbuf = tinta ? iconoTenido(nombre, tamano, *tinta) : Glib::RefPtr<Gdk::Pixbuf>()) imagen->set(pixbuf);
  else imagen->set_from_icon_name(nombre, Gtk::ICON_SIZE_BUTTON);
  // For an icon set by name the pixel size overrides ICON_SIZE_BUTTON; without it every `tamano`
  // would come out alike.
  imagen->set_pixel_size(tamano);
  return *imagen;
}

// Centring keeps the handle 36 px wide, as a filled box would stretch across the sheet. At 4 px
// high, the sheet's 2 px radius makes its ends fully round.
Gtk::Widget& asaDeHoja() {
  auto* asa = Gtk::make_managed<Gtk::Box>();
  asa->get_style_context()->add_class("tablero-asa");
  asa->set_size_request(36, 4);
  asa->set_halign(Gtk::ALIGN_CENTER);
  asa->set_margin_top(8);
  return *asa;
}

// A flat button with its icon and text centred as one group. The -1 leaves the width to the
// container, while `alto` sets a minimum height.
Gtk::Button& botonNuevaTareaDeColumna(const std::string& clave, const std::string& columna, int alto,
                                      std::function<void()> alTocar) {
  auto& boton = *Gtk::make_managed<Gtk::Button>();
  boton.set_name(clave);
  boton.get_style_context()->add_class("zavilo-plano");
  boton.set_size_request(-1, alto);
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  fila.set_halign(Gtk::ALIGN_CENTER);
  fila.pack_start(iconoDeTablero("list-add-symbolic", 16), Gtk::PACK_SHRINK);
  auto& texto = *Gtk::make_managed<Gtk::Label>("Nueva tarea");
  texto.get_style_context()->add_class("zavilo-apagado");
  fila.pack_start(texto, Gtk::PACK_SHRINK);
  boton.add(fila);
  // The visible text is the same under each column, so the accessible name adds the column to tell
  // the buttons apart.
  boton.get_accessible()->set_name("Nueva tarea en " + columna);
  boton.signal_clicked().connect(std::move(alTocar));
  return boton;
}

// The state's colour passed through the theme's `legible`, so text in it is not drawn in the raw
// state colour.
Argb colorDeEstadoLegible(const Gtk::Widget& tema, TaskWorkflow estado) {
  const ZaviloColors colores = coloresDelTema(tema);
  return colores.legible(workflowColor(colores, estado));
}

}  // namespace zavilo
