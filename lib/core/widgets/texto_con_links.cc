/*
 * Keeps plain text as the source of a label's markup, and gives existing widgets mouse selection
 * and a right-click callback. A new text and a style change both go through `construir`, which
 * derives the markup afresh from `texto_`. Selection works through handlers that run ahead of the
 * label's own, where returning true keeps the default behaviour from running.
 */
#include "core/widgets/texto_con_links.h"

#include <cstdio>

#include <gdk/gdkkeysyms.h>

#include "core/desktop/portapapeles.h"
#include "core/runtime/debug_log.h"
#include "core/utils/links.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/foco_y_toque.h"
#include "core/widgets/vida_de_widgets.h"

namespace zavilo {
namespace {

bool esCopiar(const GdkEventKey& evento) {
  const bool conControl = evento.state & (GDK_CONTROL_MASK | GDK_META_MASK | GDK_SUPER_MASK);
  return conControl && (evento.keyval == GDK_KEY_c || evento.keyval == GDK_KEY_C);
}

void hacerSeleccionable(Gtk::Label& label) {
  // The mark keeps a second pass over the same tree from connecting the handlers twice; only its
  // being non-null matters.
  if (label.get_data("zavilo-seleccionable")) return;
  label.set_data("zavilo-seleccionable", &label);
  label.set_selectable(true);
  label.signal_button_press_event().connect(
      [](GdkEventButton* evento) { return esClicSecundario(*evento); }, false);
  label.signal_key_press_event().connect(
      [&label](GdkEventKey* evento) {
        if (!esCopiar(*evento)) return false;
        int inicio = 0, fin = 0;
        if (label.get_selection_bounds(inicio, fin) && fin > inicio) {
          // The bounds and `substr` both count characters, not bytes, so accented text is cut in
          // the right place.
          const Glib::ustring texto = label.get_text().substr(inicio, fin - inicio);
          try {
            portapapeles().setText(texto);
          } catch (const std::exception& error) {
            debugLog("[copiar] ", std::string("no se pudo copiar el texto: ") + error.what());
          }
          return true;
        }
        // Nothing selected: the key belongs to whoever holds the label.
        if (Gtk::Widget* padre = label.get_parent()) padre->event(reinterpret_cast<GdkEvent*>(evento));
        return true;
      },
      false);
}

}  // namespace

TextoConLinks::TextoConLinks(std::string texto, bool tocables, std::optional<int> maxLineas,
                             Pango::EllipsizeMode desborde)
    : texto_(std::move(texto)), tocables_(tocables) {
  set_name("texto-con-links");
  set_xalign(0);
  set_line_wrap(true);
  set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  if (maxLineas) {
    set_lines(*maxLineas);
    set_ellipsize(desborde);
  }
  set_track_visited_links(false);
  // Runs before the label's default handler, and true keeps that one from opening the address
  // itself, even when `tocables_` is false.
  signal_activate_link().connect(
      [this](const Glib::ustring& uri) {
        if (tocables_) abrirUrl(uri.raw());
        return true;
      },
      false);
  construir();
}

void TextoConLinks::ponerTexto(std::string texto) {
  texto_ = std::move(texto);
  construir();
}

void TextoConLinks::on_style_updated() {
  Gtk::Label::on_style_updated();
  // The link colour is written into the markup, so a theme change needs the markup rebuilt.
  construir();
}

void TextoConLinks::construir() {
  const std::string link = hexDelTema(*this, "primary", ZaviloColors::light().primary);
  const std::string markup = markupConLinks(texto_, tocables_, link);
  // `get_label` returns the markup last set, so an unchanged result skips a new layout.
  if (get_label() != markup) set_markup(markup);
}

void seleccionableConMouse(Gtk::Widget& raiz) {
  if (auto* label = dynamic_cast<Gtk::Label*>(&raiz)) hacerSeleccionable(*label);
  if (auto* contenedor = dynamic_cast<Gtk::Container*>(&raiz)) {
    for (Gtk::Widget* hijo : contenedor->get_children()) seleccionableConMouse(*hijo);
  }
}

bool esClicSecundario(const GdkEventButton& evento) {
  // A double press adds a GDK_2BUTTON_PRESS to its two plain presses; that extra event doesn't
  // count.
  return evento.type == GDK_BUTTON_PRESS && evento.button == GDK_BUTTON_SECONDARY;
}

Gtk::EventBox& abrirMenuConClicDerecho(Gtk::Widget& child, std::function<void(double x, double y)> alAbrir) {
  auto* caja = Gtk::make_managed<Gtk::EventBox>();
  caja->set_visible_window(false);
  caja->add(child);
  abrirMenuConClicDerechoEn(*caja, std::move(alAbrir));
  caja->show_all();
  return *caja;
}

void abrirMenuConClicDerechoEn(Gtk::EventBox& caja, std::function<void(double x, double y)> alAbrir) {
  tocablePorEntero(caja);
  // Seen before the child (capture), and never claimed, so the child still
  // gets the press.
  auto gesto = Gtk::GestureMultiPress::create(caja);
  gesto->set_button(GDK_BUTTON_SECONDARY);
  gesto->set_propagation_phase(Gtk::PHASE_CAPTURE);
  gesto->signal_pressed().connect([caja = &caja, alAbrir = std::move(alAbrir)](int, double x, double y) {
    int ox = 0, oy = 0;
    if (auto ventana = caja->get_window()) ventana->get_origin(ox, oy);
    const Gtk::Allocation area = caja->get_allocation();
    // For the windowless box made above, the allocation is relative to the window behind it:
    // origin 100, allocation 20 and press 5 add up to 125 on the screen.
    const Punto enVentana = enLaVentana(*caja, ox + area.get_x() + x, oy + area.get_y() + y);
    alAbrir(enVentana.x, enVentana.y);
  });
  // A GTK 3 widget doesn't own its gestures, and the local reference ends with this function, so
  // another has to be held.
  mantenerConElWidget(caja, gesto);
}

}  // namespace zavilo
