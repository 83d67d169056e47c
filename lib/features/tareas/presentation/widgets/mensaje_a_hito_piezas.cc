/*
 * Builds the small widgets the task sheet is made of (chips, labels, rows with a radio mark,
 * selectors, unfolding lists, buttons) and the style rules they wear. The pieces take their data
 * once, when they are made, and report clicks through the function they are given. A section shows
 * a new state by being emptied and filled again through rehacer, which finds the focused control
 * again by its widget name. Names should therefore stay the same from one fill to the next and be
 * unique within a section. The pieces are managed widgets, so the container they are added to owns
 * them.
 */
#include "features/tareas/presentation/widgets/mensaje_a_hito_piezas.h"

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/flowboxchild.h>
#include <gtkmm/image.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include "core/navegacion/navegador.h"
#include "core/utils/utf16.h"
#include "core/widgets/pintura.h"

namespace zavilo::hoja_de_hito {
namespace {

// Named colours come from the theme's sheet; these rules only say which of
// them each piece wears.
constexpr const char* kEstilos = R"(
.hito-hoja { background-color: @surface; }
.hito-dialogo { background-color: @surface; border: 1px solid @outline; border-radius: 16px; }
.hito-encabezado { font-size: 17px; font-weight: 700; color: @ink; }
.hito-ayuda { font-size: 13px; color: @inkMuted; }
.hito-ayuda.hito-compacta { font-size: 12.5px; }
.hito-etiqueta { font-size: 12px; font-weight: 600; color: @inkMuted; }
button.hito-opcion { background-image: none; box-shadow: none; border-radius: 999px; border: 1px solid @outline;
  background-color: @surface; color: @ink; padding: 0 14px; min-height: 42px; }
button.hito-opcion.hito-compacta { padding: 0 10px; min-height: 34px; }
button.hito-opcion label { font-size: 13px; font-weight: 600; }
button.hito-opcion.hito-elegida { border-color: @primary; background-color: alpha(@primary, 0.14); color: @primary; }
button.hito-fila { background-image: none; box-shadow: none; border: none; border-radius: 12px;
  background-color: transparent; padding: 4px 8px; min-height: 40px; }
button.hito-fila:hover { background-color: alpha(@primary, 0.06); }
.hito-marca { color: @inkMuted; }
.hito-marca.hito-elegida { color: @primary; }
.hito-nombre { font-size: 14px; font-weight: 500; color: @ink; }
.hito-nombre.hito-elegida { font-weight: 700; }
.hito-detalle { font-size: 12px; color: @inkMuted; }
button.hito-selector { background-image: none; box-shadow: none; border-radius: 12px; border: 1px solid @outline;
  background-color: @surface; padding: 0 12px; min-height: 44px; }
button.hito-selector.hito-abierto { border-color: @primary; }
.hito-selector-texto { font-size: 14.5px; font-weight: 600; color: @ink; }
.hito-accion { font-size: 13px; font-weight: 600; color: @primary; }
.hito-tarjeta { border: 1px solid @outline; border-radius: 12px; padding: 12px; }
.hito-regla { background-color: @outline; min-height: 1px; }
.hito-resumen { background-color: alpha(@primary, 0.06); border-radius: 12px; }
.hito-cita { border-left: 3px solid @primary; border-radius: 8px; background-color: alpha(@primary, 0.06);
  padding: 6px 10px; }
.hito-cita-de { font-size: 12px; color: @inkMuted; }
.hito-cita-texto { font-size: 13.5px; color: @ink; }
.hito-atajo { font-size: 12px; color: @inkMuted; }
button.hito-crear { background-image: none; box-shadow: none; border: none; border-radius: 12px;
  background-color: @primary; color: @onPrimary; min-height: 44px; min-width: 64px; padding: 0 16px; }
button.hito-crear:disabled { background-color: alpha(@primary, 0.35); }
button.hito-texto { background-image: none; box-shadow: none; border: none; background-color: transparent;
  color: @primary; min-height: 44px; min-width: 64px; }
.hito-campo textview, .hito-campo text { background-color: transparent; }
.hito-campo { border-bottom: 1px solid @primary; }
.hito-campo.hito-enfocado { border-bottom: 2px solid @primary; }
.hito-titulo-grande textview { font-size: 18px; font-weight: 600; }
.hito-titulo-chico textview { font-size: 15px; }
entry.hito-sin-borde { border: none; box-shadow: none; background-color: transparent; min-height: 40px; }
.hito-foto { border-radius: 8px; }
.hito-asa { background-color: @outline; border-radius: 2px; min-width: 32px; min-height: 4px; }
)";

// The look of a chosen piece; a control also tells assistive technologies.
void ponerElegida(Gtk::Widget& w, bool elegida) {
  auto estilo = w.get_style_context();
  if (elegida) estilo->add_class("hito-elegida");
  else estilo->remove_class("hito-elegida");
  // Images and labels take just the class; the selected state goes on buttons.
  if (!dynamic_cast<Gtk::Button*>(&w)) return;
  // The false adds the flag to those already set; true would replace them and lose states such as
  // focus or insensitive.
  if (elegida) w.set_state_flags(Gtk::STATE_FLAG_SELECTED, false);
  else w.unset_state_flags(Gtk::STATE_FLAG_SELECTED);
}

// Ellipsizing also lets the label shrink below its full text, so a long name is cut instead of
// widening the sheet.
Gtk::Label& texto(const std::string& t, const char* clase) {
  auto& label = *Gtk::make_managed<Gtk::Label>(t);
  label.set_xalign(0);
  label.set_ellipsize(Pango::ELLIPSIZE_END);
  label.get_style_context()->add_class(clase);
  return label;
}

// A team's colour as a small rounded square.
Gtk::Widget& cuadroDeColor(const std::string& color, int lado) {
  auto& area = *Gtk::make_managed<Gtk::DrawingArea>();
  area.set_size_request(lado, lado);
  area.set_valign(Gtk::ALIGN_CENTER);
  Gdk::RGBA rgba;
  // An empty or unreadable colour is drawn in this grey, so the square is still visible.
  if (!rgba.set(color)) rgba.set("#6E7584");
  area.signal_draw().connect([&area, rgba](const Cairo::RefPtr<Cairo::Context>& cr) {
    trazarRectanguloRedondeado(cr, 0, 0, area.get_allocated_width(), area.get_allocated_height(), 3);
    cr->set_source_rgba(rgba.get_red(), rgba.get_green(), rgba.get_blue(), rgba.get_alpha());
    cr->fill();
    return true;
  });
  return area;
}

// What leads a row or a selector: a team's colour square, else an icon, else nothing.
Gtk::Widget* marcaDelante(const std::string& color, const std::string& nombreDeIcono, int tamano) {
  // A colour takes precedence over an icon, and the square keeps its 14 pixels whatever tamano
  // says.
  if (!color.empty()) return &cuadroDeColor(color, 14);
  if (nombreDeIcono.empty()) return nullptr;
  auto& icono = *Gtk::make_managed<Gtk::Image>();
  icono.set_from_icon_name(nombreDeIcono, Gtk::ICON_SIZE_BUTTON);
  icono.set_pixel_size(tamano);
  icono.get_style_context()->add_class("hito-marca");
  return &icono;
}

// The length is the one utf16 counts, not bytes: an emoji outside the basic plane counts as two
// units, though it takes four bytes in UTF-8.
void recortarA(const Glib::RefPtr<Gtk::TextBuffer>& buffer, std::size_t maximo) {
  const std::string actual = buffer->get_text().raw();
  if (utf16::length(actual) <= maximo) return;
  // Setting the text makes the buffer signal a change, so limitar's handler runs again inside this
  // call. That inner run ends at the length check above once the text fits.
  buffer->set_text(std::string(utf16::cutAt(actual, maximo)));
}

// Searches depth first, starting with the root itself, and gives the first match in child order.
// If two widgets share a name, the later one is not found.
Gtk::Widget* conNombre(Gtk::Widget& raiz, const std::string& nombre) {
  if (raiz.get_name() == nombre) return &raiz;
  if (auto* contenedor = dynamic_cast<Gtk::Container*>(&raiz)) {
    for (Gtk::Widget* hijo : contenedor->get_children())
      if (Gtk::Widget* hallado = conNombre(*hijo, nombre)) return hallado;
  }
  return nullptr;
}

// The chips take the keyboard's focus themselves, not the wrap's cells.
void sinFocoEnLasCeldas(Gtk::Widget& raiz) {
  if (auto* celda = dynamic_cast<Gtk::FlowBoxChild*>(&raiz)) celda->set_can_focus(false);
  if (auto* contenedor = dynamic_cast<Gtk::Container*>(&raiz))
    for (Gtk::Widget* hijo : contenedor->get_children()) sinFocoEnLasCeldas(*hijo);
}

}  // namespace

// The rules for the hito- classes come from here; without this call the pieces keep the theme's
// plain look.
void usarEstilos() { instalarCss(kEstilos); }

// Lays out an optional icon and a text inside a rounded button. The chosen look is read from datos
// here, so pressing the chip does not mark it by itself: alPulsar has to change the state behind
// it and have the section filled again.
Opcion::Opcion(const Datos& datos, std::function<void()> alPulsar) {
  // Chips without a name share this fallback, and rehacer would give the focus back to the first
  // of them. Chips that stand in a rebuilt section need their own name.
  set_name(datos.nombre.empty() ? "hito-opcion" : datos.nombre);
  set_halign(Gtk::ALIGN_START);
  get_style_context()->add_class("hito-opcion");
  if (datos.compacta) get_style_context()->add_class("hito-compacta");
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, datos.compacta ? 4 : 6);
  if (!datos.icono.empty()) {
    auto& icono = *Gtk::make_managed<Gtk::Image>();
    icono.set_from_icon_name(datos.icono, Gtk::ICON_SIZE_BUTTON);
    icono.set_pixel_size(datos.compacta ? 16 : 18);
    caja.pack_start(icono, Gtk::PACK_SHRINK);
  }
  auto& label = *Gtk::make_managed<Gtk::Label>(datos.texto);
  label.set_ellipsize(Pango::ELLIPSIZE_END);
  caja.pack_start(label, Gtk::PACK_SHRINK);
  add(caja);
  ponerElegida(*this, datos.elegida);
  // The spoken name is the visible text unless a separate label is given.
  get_accessible()->set_name(datos.etiqueta.value_or(datos.texto));
  get_accessible()->set_description(datos.elegida ? "Seleccionado" : "");
  signal_clicked().connect(std::move(alPulsar));
  show_all();
}

Opcion& opcion(const Opcion::Datos& datos, std::function<void()> alPulsar) {
  return *Gtk::make_managed<Opcion>(datos, std::move(alPulsar));
}

// The compact form puts its gap above the label and the roomy form puts it below, so callers that
// need space above in the roomy form add it themselves.
Gtk::Label& etiqueta(const std::string& t, bool compacta) {
  auto& label = texto(t, "hito-etiqueta");
  label.set_name("hito-etiqueta");
  if (compacta) label.set_margin_top(8);
  else label.set_margin_bottom(8);
  label.show();
  return label;
}

Gtk::FlowBox& filaDeOpciones(bool compacta, int espacio) {
  auto& fila = *Gtk::make_managed<Gtk::FlowBox>();
  // The chips handle their own clicks and show the choice themselves, so the wrap's own selection
  // is turned off.
  fila.set_selection_mode(Gtk::SELECTION_NONE);
  fila.set_homogeneous(false);
  fila.set_max_children_per_line(12);
  // A negative espacio means the usual gaps: 6 between columns and 0 between rows when compact, 8
  // and 8 otherwise. A value of 0 or more is used for both directions, so 10 gives 10 and 10 in
  // either form.
  const int entre = espacio >= 0 ? espacio : (compacta ? 6 : 8);
  fila.set_column_spacing(entre);
  fila.set_row_spacing(compacta && espacio < 0 ? 0 : entre);
  fila.set_can_focus(false);
  fila.show();
  return fila;
}

// A row that works as one option of a radio group: the mark in front, then a colour square or
// icon, then the name over its detail. The group exists only in the caller's data; nothing here
// unmarks the other rows.
Gtk::Button& filaConMarca(const DatosDeFilaConMarca& datos, std::function<void()> alPulsar) {
  auto& fila = *Gtk::make_managed<Gtk::Button>();
  fila.set_name(datos.clave);
  fila.get_style_context()->add_class("hito-fila");
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto& marca = *Gtk::make_managed<Gtk::Image>();
  marca.set_from_icon_name(datos.elegida ? "radio-checked-symbolic" : "radio-symbolic", Gtk::ICON_SIZE_BUTTON);
  marca.set_pixel_size(22);
  marca.get_style_context()->add_class("hito-marca");
  // Mark, name and button are marked one by one, because each has its own style rule or state for
  // being chosen.
  ponerElegida(marca, datos.elegida);
  caja.pack_start(marca, Gtk::PACK_SHRINK);
  auto& resto = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  if (Gtk::Widget* delante = marcaDelante(datos.colorDeCuadro, datos.icono, 18)) resto.pack_start(*delante, Gtk::PACK_SHRINK);
  auto& textos = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  textos.set_valign(Gtk::ALIGN_CENTER);
  auto& nombre = texto(datos.nombre, "hito-nombre");
  ponerElegida(nombre, datos.elegida);
  textos.pack_start(nombre, Gtk::PACK_SHRINK);
  // An empty detail is treated like a missing one, so it leaves no blank second line.
  if (datos.detalle && !datos.detalle->empty()) textos.pack_start(texto(*datos.detalle, "hito-detalle"), Gtk::PACK_SHRINK);
  resto.pack_start(textos, Gtk::PACK_EXPAND_WIDGET);
  caja.pack_start(resto, Gtk::PACK_EXPAND_WIDGET);
  fila.add(caja);
  ponerElegida(fila, datos.elegida);
  fila.get_accessible()->set_name(datos.nombre);
  fila.get_accessible()->set_description(datos.elegida ? "Seleccionado" : "");
  fila.signal_clicked().connect(std::move(alPulsar));
  fila.show_all();
  return fila;
}

// The closed face of a list: it shows the current choice and whether the list is open, but does
// not hold the list. The caller adds that below it with listaDesplegada and turns it on or off in
// alPulsar.
Gtk::Widget& selector(const DatosDeSelector& datos, std::function<void()> alPulsar) {
  auto& boton = *Gtk::make_managed<Gtk::Button>();
  boton.set_name(datos.clave);
  boton.get_style_context()->add_class("hito-selector");
  if (datos.abierto) boton.get_style_context()->add_class("hito-abierto");
  boton.set_size_request(-1, datos.compacta ? 44 : 46);
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  if (Gtk::Widget* delante = marcaDelante(datos.colorDeCuadro, datos.icono, datos.compacta ? 18 : 20)) {
    delante->set_margin_end(10);
    caja.pack_start(*delante, Gtk::PACK_SHRINK);
  }
  auto& principal = texto(datos.texto, "hito-selector-texto");
  // The text has a name derived from the button's, so a selector "tarea-equipo-selector" holds a
  // label "tarea-equipo-selector-nombre".
  principal.set_name(datos.clave + "-nombre");
  caja.pack_start(principal, Gtk::PACK_SHRINK);
  if (datos.detalle && !datos.detalle->empty()) {
    auto& detalle = texto("· " + *datos.detalle, "hito-detalle");
    detalle.set_margin_start(6);
    caja.pack_start(detalle, Gtk::PACK_EXPAND_WIDGET);
  } else {
    // Something has to take up the spare width. With a detail it is the detail's label, without
    // one this empty box; otherwise the action and the arrow would sit right after the text
    // instead of at the far end.
    caja.pack_start(*Gtk::make_managed<Gtk::Box>(), Gtk::PACK_EXPAND_WIDGET);
  }
  // A locked selector has neither action nor arrow, its click is not connected, and it is made
  // insensitive. The accessible description "Abierto" or "Cerrado" is left out as well, as there
  // is no list to open.
  if (!datos.bloqueado) {
    if (!datos.accion.empty()) {
      auto& accion = texto(datos.accion, "hito-accion");
      accion.set_margin_start(8);
      caja.pack_start(accion, Gtk::PACK_SHRINK);
    }
    auto& chevron = *Gtk::make_managed<Gtk::Image>();
    chevron.set_from_icon_name(datos.abierto ? "pan-up-symbolic" : "pan-down-symbolic", Gtk::ICON_SIZE_BUTTON);
    caja.pack_start(chevron, Gtk::PACK_SHRINK);
    boton.signal_clicked().connect(std::move(alPulsar));
  } else {
    boton.set_sensitive(false);
  }
  boton.add(caja);
  boton.get_accessible()->set_name(datos.etiquetaAccesible.empty() ? datos.texto : datos.etiquetaAccesible);
  if (!datos.bloqueado) boton.get_accessible()->set_description(datos.abierto ? "Abierto" : "Cerrado");
  boton.show_all();
  return boton;
}

// Puts rows that are already made into a scrolling frame. The box must be filled before the call,
// since its children are counted here to set the height; rows added later do not raise the
// minimum.
Gtk::Widget& listaDesplegada(Gtk::Box& filas, int altoMaximo, const std::string& clave,
                             const std::string& etiqueta) {
  auto& desplazable = *Gtk::make_managed<Gtk::ScrolledWindow>();
  desplazable.set_name(clave);
  desplazable.get_accessible()->set_name(etiqueta);
  desplazable.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Rows taller than the reckoned height, such as those with a detail line, can still make the
  // list grow up to altoMaximo.
  desplazable.set_propagate_natural_height(true);
  // The maximum is set before the minimum because GTK refuses a minimum above the maximum in
  // force.
  desplazable.set_max_content_height(altoMaximo);
  desplazable.set_margin_top(4);
  // As high as its rows, up to the most; it scrolls beyond.
  constexpr int kAltoDeFila = 48;
  // With a maximum of 220, two rows ask for 96 pixels, while ten would ask for 480 and are held to
  // 220.
  desplazable.set_min_content_height(
      std::min(altoMaximo, kAltoDeFila * static_cast<int>(filas.get_children().size())));
  // Its rows take the focus, and bring themselves into view with it.
  desplazable.set_can_focus(false);
  filas.set_focus_vadjustment(desplazable.get_vadjustment());
  desplazable.add(filas);
  desplazable.show_all();
  return desplazable;
}

// The check runs after a change, so typed and pasted text are both cut. Text already in the buffer
// is left alone until it next changes.
void limitar(const Glib::RefPtr<Gtk::TextBuffer>& buffer, std::size_t maximo) {
  buffer->signal_changed().connect([buffer, maximo] { recortarA(buffer, maximo); });
}

void limitar(Gtk::Entry& campo, std::size_t maximo) {
  // The handler sits on the field's own signal, so the reference it holds is used while the field
  // exists. Setting the shortened text signals a change again, and that inner run finds nothing to
  // cut once it fits.
  campo.signal_changed().connect([&campo, maximo] {
    const std::string actual = campo.get_text().raw();
    if (utf16::length(actual) > maximo) campo.set_text(std::string(utf16::cutAt(actual, maximo)));
  });
}

// Empties the box, has llenar fill it, and puts the focus back where it was. Without the last
// step, someone using the keyboard would lose their place at every choice, because the focused
// button is replaced by a new one.
void rehacer(Gtk::Box& caja, const std::function<void(Gtk::Box&)>& llenar) {
  // The name is copied before the children are removed, as the widget that has the focus is among
  // those to go. GTK answers an unnamed widget with its type name, so a control needs a name of
  // its own to be found again.
  std::string enfocado;
  if (auto* ventana = dynamic_cast<Gtk::Window*>(caja.get_toplevel())) {
    Gtk::Widget* foco = ventana->get_focus();
    // Focus outside this box is left where it is. A box not yet placed in a window has no focus to
    // keep, and the cast above fails for it.
    if (foco && foco->is_ancestor(caja)) enfocado = foco->get_name();
  }
  for (Gtk::Widget* hijo : caja.get_children()) {
    caja.remove(*hijo);
    // The click that led here may come from one of these children, whose handler is still running,
    // so the child is taken out now and its destruction is handed to destruirLuego.
    destruirLuego(*hijo);
  }
  llenar(caja);
  // This has to follow llenar, because a FlowBox makes its cells as the chips are added.
  sinFocoEnLasCeldas(caja);
  caja.show_all();
  // If the new content has no widget by that name, for instance because its list was closed, the
  // focus is not moved.
  if (!enfocado.empty())
    if (Gtk::Widget* nuevo = conNombre(caja, enfocado)) nuevo->grab_focus();
}

Gtk::Button& botonPrincipal(const std::string& t, const std::string& icono, const std::string& nombre) {
  auto& boton = *Gtk::make_managed<Gtk::Button>();
  boton.set_name(nombre);
  boton.get_style_context()->add_class("hito-crear");
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  caja.set_halign(Gtk::ALIGN_CENTER);
  auto& imagen = *Gtk::make_managed<Gtk::Image>();
  imagen.set_from_icon_name(icono, Gtk::ICON_SIZE_BUTTON);
  caja.pack_start(imagen, Gtk::PACK_SHRINK);
  auto& label = *Gtk::make_managed<Gtk::Label>(t);
  // The label gets the button's name with "-texto" added, so it can be told apart from the button
  // in a search by name.
  label.set_name(nombre + "-texto");
  label.set_ellipsize(Pango::ELLIPSIZE_END);
  caja.pack_start(label, Gtk::PACK_SHRINK);
  boton.add(caja);
  boton.get_accessible()->set_name(t);
  boton.show_all();
  return boton;
}

// The text is taken literally: mnemonics are off by default in this constructor, so an underscore
// is shown and not read as a shortcut.
Gtk::Button& botonDeTexto(const std::string& t, const std::string& nombre) {
  auto& boton = *Gtk::make_managed<Gtk::Button>(t);
  boton.set_name(nombre);
  boton.get_style_context()->add_class("hito-texto");
  boton.show();
  return boton;
}

}  // namespace zavilo::hoja_de_hito
