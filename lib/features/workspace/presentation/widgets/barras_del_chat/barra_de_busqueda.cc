/*
 * Keeps a row of search controls in step with the search state held by the controller. Typing and
 * the arrows only call the controller and then irAlFoco; what the bar displays is written back by
 * seguirAlControlador, which runs on each controller notification and once at construction.
 * Because that write-back can also set the field, escribiendo_ separates text set by code from
 * text typed by the user.
 */
#include "features/workspace/presentation/widgets/barras_del_chat/barra_de_busqueda.h"

#include "core/widgets/boton_de_icono.h"
#include "features/workspace/presentation/barras_del_chat/reglas_de_barras.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

BarraDeBusquedaEnChat::BarraDeBusquedaEnChat(WorkspaceController& controller, IrAlAcierto irAlAcierto)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4), controller_(controller), irAlAcierto_(std::move(irAlAcierto)) {
  set_name("barra-busqueda");
  get_style_context()->add_class("zavilo-superficie");
  set_margin_start(8);
  set_margin_end(8);
  campo_.set_name("busqueda-campo");
  campo_.set_placeholder_text("Buscar en el chat…");
  campo_.set_icon_from_icon_name("edit-find-symbolic", Gtk::ENTRY_ICON_PRIMARY);
  campo_.get_accessible()->set_name("Buscar en el chat");
  campo_.set_hexpand(true);
  campo_.signal_changed().connect([this] {
    // Gtk::Entry emits changed for set_text as well, so without this check a write-back would
    // start a new search and move the feed.
    if (escribiendo_) return;
    controller_.updateSearch(campo_.get_text());
    irAlFoco();
  });
  conteo_.set_name("busqueda-conteo");
  conteo_.get_style_context()->add_class("zavilo-apagado");
  anterior_ = &botonDeIcono("busqueda-anterior", "go-up-symbolic", "Anterior", 18);
  siguiente_ = &botonDeIcono("busqueda-siguiente", "go-down-symbolic", "Siguiente", 18);
  Gtk::Button& cerrar = botonDeIcono("busqueda-cerrar", "window-close-symbolic", "Cerrar búsqueda", 18);
  anterior_->signal_clicked().connect([this] {
    controller_.stepSearch(-1);
    irAlFoco();
  });
  siguiente_->signal_clicked().connect([this] {
    controller_.stepSearch(+1);
    irAlFoco();
  });
  cerrar.signal_clicked().connect([this] { this->cerrar(); });
  pack_start(campo_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(conteo_, Gtk::PACK_SHRINK);
  pack_start(*anterior_, Gtk::PACK_SHRINK);
  pack_start(*siguiente_, Gtk::PACK_SHRINK);
  pack_start(cerrar, Gtk::PACK_SHRINK);
  // Everything inside is shown once; the count, the arrows and the bar
  // itself then follow the search alone, whatever the screen shows.
  show_all_children();
  // The flag must come after show_all_children, which skips flagged widgets together with what
  // they contain.
  for (Gtk::Widget* w : {static_cast<Gtk::Widget*>(&conteo_), static_cast<Gtk::Widget*>(anterior_),
                         static_cast<Gtk::Widget*>(siguiente_)})
    w->set_no_show_all(true);
  set_no_show_all(true);
  escucha_ = controller_.addListener([this] { seguirAlControlador(); });
  seguirAlControlador();
}

void BarraDeBusquedaEnChat::seguirAlControlador() {
  const BusquedaEnChat& busqueda = controller_.busqueda();
  // Compared before abierta_ is overwritten, so it is true only on the step from closed to open;
  // later notifications while the search stays open don't pull the focus back to the field.
  const bool abre = busqueda.abierta() && !abierta_;
  abierta_ = busqueda.abierta();
  // Opening and closing both start from a blank query: the field follows.
  if (busqueda.consulta() != campo_.get_text().raw()) {
    // Reached only when the texts differ, so ordinary typing, already known to the controller,
    // doesn't rewrite the field and disturb the cursor.
    escribiendo_ = true;
    campo_.set_text(busqueda.consulta());
    escribiendo_ = false;
  }
  const barras::VistaDeBusqueda vista = barras::vistaDeBusqueda(busqueda);
  conteo_.set_text(vista.conteo);
  conteo_.set_visible(vista.conConteo);
  anterior_->set_visible(vista.conConteo);
  siguiente_->set_visible(vista.conConteo);
  anterior_->set_sensitive(vista.flechasActivas);
  siguiente_->set_sensitive(vista.flechasActivas);
  set_visible(abierta_);
  // The focus is asked for after set_visible, since a hidden widget can't take it.
  if (abre) campo_.grab_focus();
}

void BarraDeBusquedaEnChat::irAlFoco() {
  // The controller gives a position among the hits, and the id is looked up in the active chat's
  // messages at this moment. Without an id, or without a callback, the feed stays where it is.
  const auto id = barras::idEnPosicion(json::list(controller_.activeChat(), "messages"),
                                       controller_.searchFocusedIndex());
  if (id && irAlAcierto_) irAlAcierto_(*id);
}

void BarraDeBusquedaEnChat::cerrar() {
  // The field is emptied silently, so that closeSearch is the one call the controller gets, with
  // no search for an empty query before it.
  escribiendo_ = true;
  campo_.set_text("");
  escribiendo_ = false;
  controller_.closeSearch();
}

}  // namespace zavilo
