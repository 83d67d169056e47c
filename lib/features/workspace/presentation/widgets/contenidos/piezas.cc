/*
 * Makes the labels, boxes, tappable zones and avatars that message contents are assembled from,
 * and holds the style sheet for their zc- classes. The widgets created here are managed and
 * returned by reference: the container they are packed into owns them, so a caller has to pack
 * each one and never delete it. The classes have no effect until instalarEstiloDeContenidos has
 * put the sheet in place, and its colours come from names that the theme must define.
 */
#include "features/workspace/presentation/widgets/contenidos/piezas.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

#include "core/utils/utf16.h"
#include "core/widgets/foco_y_toque.h"
#include "core/widgets/pintura.h"

namespace zavilo::contenidos {
namespace {

// Sizes and colours of the contents, by the theme's colour names.
constexpr const char* kEstilo = R"css(
.zc-nombre { font-size: 13px; font-weight: 700; color: @ink; }
.zc-apagado { font-size: 11px; color: @inkMuted; }
.zc-detalle { font-size: 12.5px; color: @inkMuted; }
.zc-titulo { font-size: 15px; font-weight: 600; color: @ink; }
.zc-negrita { font-size: 14px; font-weight: 700; color: @ink; }
.zc-texto { font-size: 14px; color: @ink; }
.zc-emoji { font-size: 15px; }
.zc-total { font-size: 12.5px; font-weight: 600; color: @inkMuted; }
.zc-pastilla { background-color: @surfaceRaised; border: 1.5px solid @background; border-radius: 14px;
               padding: 0 8px; min-height: 28px; }
.zc-pastilla.zc-mia { background-color: mix(@surfaceRaised, @primary, 0.16); border-color: @primary; }
.zc-pastilla.zc-mia .zc-total { color: @primary; }
.zc-tarjeta { background-color: alpha(@ink, 0.06); border: 0.8px solid @outline; border-radius: 14px; padding: 8px; }
.zc-icono-de-tipo { border-radius: 8px; min-width: 40px; min-height: 40px; }
.zc-icono-de-tipo.zc-tipo-red { color: @red; background-color: alpha(@red, 0.12); }
.zc-icono-de-tipo.zc-tipo-magenta { color: @magenta; background-color: alpha(@magenta, 0.12); }
.zc-icono-de-tipo.zc-tipo-blue { color: @blue; background-color: alpha(@blue, 0.12); }
.zc-icono-de-tipo.zc-tipo-green { color: @green; background-color: alpha(@green, 0.12); }
.zc-icono-de-tipo.zc-tipo-orange { color: @orange; background-color: alpha(@orange, 0.12); }
.zc-icono-de-tipo.zc-tipo-yellow { color: @yellow; background-color: alpha(@yellow, 0.12); }
.zc-icono-de-tipo.zc-tipo-inkMuted { color: @inkMuted; background-color: alpha(@inkMuted, 0.12); }
.zc-icono-de-tipo.zc-tipo-primary { color: @primary; background-color: alpha(@primary, 0.12); }
.zc-fondo-de-video { background-color: @snackbar; border-radius: 14px; }
.zc-disco { background-color: rgba(0, 0, 0, 0.45); border-radius: 26px; min-width: 52px; min-height: 52px;
            color: white; }
.zc-vista-previa { background-color: alpha(@background, 0.35); border-radius: 10px; }
.zc-vista-previa .zc-titulo { font-size: 13.5px; }
.zc-boton-ancho { background-image: none; background-color: transparent; border: none; box-shadow: none;
                  min-height: 44px; border-radius: 12px; color: @primary; font-weight: 600; font-size: 14px; }
.zc-boton-ancho:disabled { color: @inkMuted; }
.zc-respuesta { background-image: none; background-color: transparent; border: none; box-shadow: none;
                min-height: 44px; border-radius: 12px; color: @primary; font-weight: 500; margin: 2px; }
.zc-respuesta.zc-elegida { background-color: alpha(@primary, 0.14); font-weight: 700; }
.zc-respuesta:disabled { color: @inkMuted; }
.zc-boton-apagado { background-image: none; background-color: transparent; border: none; box-shadow: none;
                    color: @inkMuted; min-width: 44px; min-height: 44px; padding: 0; }
.zc-divisor { background-color: @outline; min-height: 1px; min-width: 1px; }
.zc-avatar { background-color: alpha(@primary, 0.2); color: @primary; font-weight: 700; font-size: 11px; }
.zc-microfono { border-radius: 9px; min-width: 18px; min-height: 18px; background-color: @bubble; color: @inkMuted; }
.zc-microfono.zc-propio { background-color: @bubbleMine; }
.zc-cancelado { text-decoration-line: line-through; color: @inkMuted; }
.zc-fecha-cancelada { color: @error; font-weight: 600; }
.zc-persona { min-height: 56px; padding: 6px 16px; }
.zc-emoji-grande { font-size: 22px; }
.zc-filtro { background-image: none; background-color: @surfaceRaised; border: 1px solid @outline;
             border-radius: 22px; min-width: 60px; min-height: 44px; padding: 0 12px; }
.zc-filtro.zc-elegida { background-color: mix(@surfaceRaised, @primary, 0.16); border-color: @primary; }
.zc-mapa { background-color: @surfaceRaised; border-radius: 14px; }
.zc-tarjeta { background-color: @surfaceRaised; border: 1px solid @outline; border-radius: 14px; }
.zc-caja-de-respuestas { border: 1px solid @outline; border-radius: 12px; }
.zc-atribucion { background-color: alpha(@surface, 0.85); padding: 1px 4px; font-size: 11px; color: @inkMuted; }
.zc-destacado { padding: 12px 4px 12px 16px; }
)css";

}  // namespace

// Called by the builders that use the classes, so it runs again and again with the same sheet.
// Some classes only act next to a base class: zc-mia needs zc-pastilla, zc-propio needs
// zc-microfono, and zc-elegida needs zc-filtro or zc-respuesta.
void instalarEstiloDeContenidos() { instalarCss(kEstilo); }

// With one line the text is cut with an ellipsis at the available width. From two on it wraps, and
// the ellipsis falls at the end of the last permitted line.
Gtk::Label& rotulo(const std::string& texto, std::initializer_list<const char*> clases, int lineas) {
  auto* label = Gtk::make_managed<Gtk::Label>(texto);
  label->set_xalign(0);
  // Also lets the label shrink below the width of its text, so a long name can't push its row
  // wider than the panel.
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  if (lineas > 1) {
    label->set_line_wrap(true);
    // Breaks between words where possible and inside a word when it alone is too long, as with a
    // long address.
    label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
    // GTK honours the line limit only on a label that both wraps and ellipsizes, so it depends on
    // the settings above.
    label->set_lines(lineas);
  }
  for (const char* clase : clases) label->get_style_context()->add_class(clase);
  return *label;
}

Gtk::Box& columna(int espacio) { return *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, espacio); }
Gtk::Box& fila(int espacio) { return *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, espacio); }

// Wraps hijo and wires the same accion to keyboard and taps. An empty accion is allowed and gives
// a zone with name and label but no behaviour, so callers can build rows that act and rows that
// don't in the same way.
Gtk::EventBox& zonaTocable(Gtk::Widget& hijo, const std::string& nombre, const std::string& etiqueta,
                           std::function<void()> accion) {
  auto* zona = Gtk::make_managed<ZonaActivable>();
  // Without a window of its own to paint, the zone lets the background behind it show through.
  zona->set_visible_window(false);
  zona->set_name(nombre);
  zona->add(hijo);
  // Set before the early return, so a zone without an action still has a name for assistive
  // technologies.
  zona->get_accessible()->set_name(etiqueta);
  if (!accion) return *zona;
  activableConTeclado(*zona, etiqueta, accion);
  alTocar(*zona, accion);
  // The press stays with the zone: nothing around it starts anything on it.
  zona->signal_button_press_event().connect([](GdkEventButton* e) { return e->button == GDK_BUTTON_PRIMARY; });
  zona->signal_realize().connect([zona] {
    if (auto ventana = zona->get_window()) {
      ventana->set_cursor(Gdk::Cursor::create(zona->get_display(), "pointer"));
    }
  });
  return *zona;
}

// Returning true ends the event's climb to the parent widgets. Press and release are both stopped,
// so a surrounding zone sees neither half of the click.
void sinPropagar(Gtk::Widget& control) {
  // After the control's own handling, so its click still happens.
  control.signal_button_press_event().connect([](GdkEventButton*) { return true; }, true);
  control.signal_button_release_event().connect([](GdkEventButton*) { return true; }, true);
}

// The supplier in acciones decides the look when there is one; otherwise the initials are drawn
// and url is not used. Either way the result gets clave as its name, replacing one the supplier
// may have set.
Gtk::Widget& avatarDe(const AccionesDeContenido& acciones, const std::string& nombre,
                      const std::optional<std::string>& url, int radio, const std::string& clave) {
  Gtk::Widget* avatar = nullptr;
  if (acciones.avatar) {
    avatar = &acciones.avatar(nombre, url, radio);
  } else {
    auto& iniciales = rotulo(inicialesDe(nombre), {"zc-avatar"});
    // Undoes the left alignment from rotulo, so the initials sit in the middle of the badge.
    iniciales.set_xalign(0.5);
    // The side is twice the radius: radio 18 gives a 36 by 36 square, and the 18px corners below
    // turn it into a circle.
    iniciales.set_size_request(2 * radio, 2 * radio);
    auto provider = Gtk::CssProvider::create();
    provider->load_from_data(".zc-avatar { border-radius: " + std::to_string(radio) + "px; }");
    // Attached to this label's context alone, because the radius differs between avatars while the
    // class is shared. The raised priority puts it above sheets at the usual application level.
    iniciales.get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 2);
    avatar = &iniciales;
  }
  avatar->set_name(clave);
  // Centred both ways so a larger parent doesn't stretch the badge out of its round shape.
  avatar->set_halign(Gtk::ALIGN_CENTER);
  avatar->set_valign(Gtk::ALIGN_CENTER);
  return *avatar;
}

}  // namespace zavilo::contenidos
