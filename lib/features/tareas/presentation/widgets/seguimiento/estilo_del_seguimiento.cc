/*
 * Holds the stylesheet and the small layout helpers that the work log's widgets share.
 * usarEstilos() installs the rules behind the trabajo- classes, and HistorialDeTrabajo calls it
 * before adding any of them. The helpers return managed widgets by reference, which the container
 * they are added to takes over. A wrapping row is made with filaQueEnvuelve() and filled through
 * agregar(), because adding to it directly would leave its cells focusable.
 */
#include "features/tareas/presentation/widgets/seguimiento/estilo_del_seguimiento.h"

#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include "core/widgets/pintura.h"

namespace zavilo::seguimiento {
namespace {

// Named colours come from the theme's sheet; these rules only say which of
// them each piece wears.
constexpr const char* kEstilos = R"(
.trabajo-tarjeta { background-color: @surface; border: 1px solid @outline; border-radius: 14px; padding: 16px; }
.trabajo-acento { color: @primary; }
.trabajo-titulo { font-weight: 700; font-size: 15px; color: @ink; }
.trabajo-apagado { color: @inkMuted; }
.trabajo-chico { font-size: 12px; }
.trabajo-italica { font-style: italic; }
.trabajo-error { background-color: alpha(@error, 0.12); border-radius: 10px; padding: 6px 10px; color: @error; }
.trabajo-error label { color: @ink; }
button.trabajo-boton-chico { border: 1px solid @outline; border-radius: 20px; min-height: 40px; padding: 0 14px;
  background-image: none; background-color: transparent; box-shadow: none; color: @ink; }
button.trabajo-registrar { border-radius: 20px; min-height: 40px; padding: 0 18px; background-image: none;
  background-color: @primary; color: @onPrimary; border: none; box-shadow: none; font-weight: 700; }
button.trabajo-registrar:disabled { background-color: alpha(@primary, 0.38); }
button.trabajo-registrar label, button.trabajo-registrar image { color: @onPrimary; }
.trabajo-pastilla { background-color: @surfaceRaised; border: 1px solid @outline; border-radius: 20px; padding: 4px 4px 4px 10px; }
button.trabajo-quitar { border-radius: 14px; min-width: 28px; min-height: 28px; padding: 0; background-image: none;
  background-color: alpha(@surface, 0.85); border: none; box-shadow: none; }
.trabajo-miniatura-vacia { background-color: @surfaceRaised; border-radius: 12px; color: @inkMuted; }
progressbar.trabajo-progreso trough { min-height: 3px; border-radius: 2px; }
progressbar.trabajo-progreso progress { min-height: 3px; border-radius: 2px; background-color: @primary; }
.trabajo-filtro { background-color: @surfaceRaised; border-radius: 18px; padding: 2px; }
.trabajo-filtro button { min-height: 32px; border-radius: 16px; padding: 0 12px; background-image: none;
  background-color: @surfaceRaised; color: @inkMuted; border: none; box-shadow: none; }
.trabajo-filtro button:checked { background-color: @surface; color: @ink; }
.trabajo-pildora { background-color: alpha(@primary, 0.16); color: @primary; border-radius: 10px; padding: 1px 8px;
  font-size: 11px; font-weight: 700; }
.trabajo-cuerpo { background-color: @surfaceRaised; border: 1px solid @outline; border-radius: 14px; padding: 10px 12px; }
.trabajo-cuerpo textview, .trabajo-cuerpo textview text { background-color: transparent; }
.trabajo-icono-evento { background-color: @surfaceRaised; border: 1px solid @outline; border-radius: 14px;
  min-width: 26px; min-height: 26px; color: @inkMuted; }
.trabajo-riel { background-color: @outline; }
)";

}  // namespace

// The rules use names such as @surface and @primary without defining them, so the theme's sheet
// has to supply those colours. HistorialDeTrabajo calls this for each instance it builds.
void usarEstilos() { instalarCss(kEstilos); }

// The title takes the width the icon leaves and ends in an ellipsis when it does not fit, so a
// long one is cut instead of forcing the card wider.
Gtk::Box& encabezado(const char* icono, const char* titulo) {
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto& imagen = *Gtk::make_managed<Gtk::Image>();
  imagen.set_from_icon_name(icono, Gtk::ICON_SIZE_BUTTON);
  imagen.get_style_context()->add_class("trabajo-acento");
  auto& texto = *Gtk::make_managed<Gtk::Label>(titulo);
  texto.set_ellipsize(Pango::ELLIPSIZE_END);
  texto.set_xalign(0);
  texto.get_style_context()->add_class("trabajo-titulo");
  fila.pack_start(imagen, Gtk::PACK_SHRINK);
  fila.pack_start(texto, Gtk::PACK_EXPAND_WIDGET);
  return fila;
}

// The same gap goes between columns and between lines. Turning homogeneous off lets a short item
// be narrower than a long one, and 30 lifts GTK's default of 7 per line so that the width decides
// where the row breaks; a caller may lower it, as the history's heading does with 2.
Gtk::FlowBox& filaQueEnvuelve(int separacion) {
  auto& fila = *Gtk::make_managed<Gtk::FlowBox>();
  fila.set_selection_mode(Gtk::SELECTION_NONE);
  fila.set_column_spacing(separacion);
  fila.set_row_spacing(separacion);
  fila.set_homogeneous(false);
  fila.set_max_children_per_line(30);
  fila.set_can_focus(false);
  return fila;
}

// GTK wraps an added widget in a focusable FlowBoxChild, which becomes its parent. Turning that
// cell's focus off spares the keyboard an extra stop before the control inside it.
void agregar(Gtk::FlowBox& fila, Gtk::Widget& item) {
  fila.add(item);
  if (Gtk::Widget* celda = item.get_parent()) celda->set_can_focus(false);
}

}  // namespace zavilo::seguimiento
