/*
 * Wraps the chat pane in an overlay that shows a drop card while files are dragged and passes the
 * dropped paths on. The drag handlers do not touch the card: they write the shared arrastrando
 * notifier, whose listener reveals or hides it, so a change made by the notifier's owner moves the
 * card as well. The open chat's name decides both the card's look and whether a drop is accepted.
 * Dropped URIs go through recibirUris, which turns them into paths for alSoltar.
 */
#include "features/workspace/presentation/widgets/composer/zona_para_soltar.h"

#include <glibmm/convert.h>
#include <gtkmm/box.h>

#include <cmath>

#include "features/workspace/presentation/composer/reglas_del_compositor.h"

namespace zavilo {
namespace {

// The dashed rounded outline: dashes of 10 every 17 along the outline.
void bordePunteado(const Cairo::RefPtr<Cairo::Context>& cr, double ancho, double alto) {
  // The path is inset by 1 because the 2-wide stroke is centred on it and would otherwise lose its
  // outer half at the widget's edge: a width of 300 gives an outline from 1 to 299.
  const double r = 20, x = 1, y = 1, w = ancho - 2, h = alto - 2;
  cr->begin_new_sub_path();
  cr->arc(x + w - r, y + r, r, -M_PI / 2, 0);
  cr->arc(x + w - r, y + h - r, r, 0, M_PI / 2);
  cr->arc(x + r, y + h - r, r, M_PI / 2, M_PI);
  cr->arc(x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cr->close_path();
  cr->set_line_width(2);
  cr->set_line_cap(Cairo::LINE_CAP_ROUND);
  // The round caps add half the line width at each end, so a dash of 10 shows as about 12 and the
  // gap of 7 as about 5.
  cr->set_dash(std::vector<double>{10, 7}, 0);
  cr->stroke();
}

}  // namespace

ZonaParaSoltar::ZonaParaSoltar(Gtk::Widget& hijo, ValueNotifier<bool>& arrastrando) : arrastrando_(arrastrando) {
  set_name("zona-para-soltar-capa");
  add(hijo);
  revelador_.set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_CROSSFADE);
  revelador_.set_transition_duration(120);
  auto& tarjeta = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  tarjeta.set_name("zona-para-soltar");
  tarjeta.get_style_context()->add_class("zavilo-zona-para-soltar");
  tarjeta.set_margin_start(16);
  tarjeta.set_margin_end(16);
  tarjeta.set_margin_top(16);
  tarjeta.set_margin_bottom(16);
  tarjeta.set_valign(Gtk::ALIGN_FILL);
  tarjeta.set_app_paintable(true);
  // Runs before the default drawing, and returning false lets GTK go on to draw the icon and
  // labels.
  tarjeta.signal_draw().connect(
      [this, &tarjeta](const Cairo::RefPtr<Cairo::Context>& cr) {
        auto estilo = tarjeta.get_style_context();
        const Gdk::RGBA tono = estilo->get_color(estilo->get_state());
        cr->set_source_rgba(tono.get_red(), tono.get_green(), tono.get_blue(), chat_ ? 1.0 : 0.6);
        bordePunteado(cr, tarjeta.get_allocated_width(), tarjeta.get_allocated_height());
        return false;
      },
      false);
  auto& centro = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  centro.set_valign(Gtk::ALIGN_CENTER);
  centro.set_vexpand(true);
  centro.set_margin_start(24);
  centro.set_margin_end(24);
  icono_.set_name("zona-para-soltar-icono");
  icono_.set_pixel_size(34);
  titulo_.set_name("zona-para-soltar-titulo");
  titulo_.set_line_wrap(true);
  titulo_.set_justify(Gtk::JUSTIFY_CENTER);
  titulo_.get_style_context()->add_class("zavilo-titulo");
  detalle_.set_line_wrap(true);
  detalle_.set_justify(Gtk::JUSTIFY_CENTER);
  detalle_.get_style_context()->add_class("zavilo-apagado");
  centro.pack_start(icono_, Gtk::PACK_SHRINK);
  centro.pack_start(titulo_, Gtk::PACK_SHRINK);
  centro.pack_start(detalle_, Gtk::PACK_SHRINK);
  tarjeta.pack_start(centro, Gtk::PACK_EXPAND_WIDGET);
  revelador_.add(tarjeta);
  add_overlay(revelador_);
  // The card never takes the pointer: clicks reach the chat underneath.
  set_overlay_pass_through(revelador_, true);
  revelador_.get_accessible()->set_role(Atk::ROLE_NOTIFICATION);

  std::vector<Gtk::TargetEntry> tipos{Gtk::TargetEntry("text/uri-list")};
  // With all the defaults GTK itself answers the motion, requests the data on a drop and finishes
  // the drag, so the handlers below neither set the drag status nor end the drag.
  drag_dest_set(tipos, Gtk::DEST_DEFAULT_ALL, Gdk::ACTION_COPY);
  signal_drag_motion().connect(
      [this](const Glib::RefPtr<Gdk::DragContext>&, int, int, guint) {
        arrastrando_.setValue(true);
        return false;
      },
      false);
  signal_drag_leave().connect([this](const Glib::RefPtr<Gdk::DragContext>&, guint) { arrastrando_.setValue(false); });
  signal_drag_data_received().connect(
      [this](const Glib::RefPtr<Gdk::DragContext>&, int, int, const Gtk::SelectionData& datos, guint, guint) {
        arrastrando_.setValue(false);
        std::vector<std::string> uris;
        for (const auto& uri : datos.get_uris()) uris.push_back(uri);
        recibirUris(uris);
      });

  // Out of a drag the card is hidden, not only faded: no layer of its own
  // lies over the chat then.
  revelador_.property_child_revealed().signal_changed().connect([this] {
    // Hides the card once the fade-out ends; the second test keeps it shown if a new drag began
    // meanwhile.
    if (!revelador_.get_child_revealed() && !arrastrando_.value()) revelador_.hide();
  });
  escucha_ = arrastrando_.addListener([this] { seguirAlArrastre(); });
  mostrarTextos();
  show_all();
  seguirAlArrastre();
}

void ZonaParaSoltar::seguirAlArrastre() {
  // The revealer must be visible before it can animate, so it is shown first.
  if (arrastrando_.value()) revelador_.show();
  revelador_.set_reveal_child(arrastrando_.value());
  // With no fade-out running, child_revealed will not change and its handler will not hide the
  // card, so it is hidden here.
  if (!arrastrando_.value() && !revelador_.get_child_revealed()) revelador_.hide();
}

void ZonaParaSoltar::ponerChat(std::optional<std::string> nombre) {
  chat_ = std::move(nombre);
  mostrarTextos();
}

void ZonaParaSoltar::mostrarTextos() {
  const TextosDeSoltar textos = textosDeSoltar(chat_);
  titulo_.set_text(textos.titulo);
  detalle_.set_text(textos.detalle);
  icono_.set_from_icon_name(chat_ ? "document-send-symbolic" : "user-available-symbolic", Gtk::ICON_SIZE_DIALOG);
  icono_.set_pixel_size(34);
  auto estilo = revelador_.get_style_context();
  if (chat_) estilo->remove_class("zavilo-sin-chat");
  else estilo->add_class("zavilo-sin-chat");
  revelador_.get_accessible()->set_name(textos.titulo);
}

void ZonaParaSoltar::recibirUris(const std::vector<std::string>& uris) {
  if (!chat_ || !alSoltar) return;
  std::vector<std::string> paths;
  for (const std::string& uri : uris) {
    try {
      // The conversion also undoes percent escapes, so %20 in the URI becomes a space in the path.
      paths.push_back(Glib::filename_from_uri(uri));
    } catch (const Glib::Error&) {
      // Only local files can be sent; anything else is left out.
    }
  }
  if (!paths.empty()) alSoltar(std::move(paths));
}

}  // namespace zavilo
