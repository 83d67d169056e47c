#include "core/widgets/ranura_con_apartados.h"

#include <algorithm>
#include <utility>

namespace zavilo {

RanuraConApartados::RanuraConApartados() {
  set_has_window(false);
  alDestruir_ = g_signal_connect(gobj(), "destroy", G_CALLBACK(+[](GtkWidget*, gpointer ranura) {
                                   static_cast<RanuraConApartados*>(ranura)->soltarApartados();
                                 }),
                                 this);
}

RanuraConApartados::~RanuraConApartados() {
  // Destroyed by its parent, the slot has let them go already.
  if (gobj() == nullptr) return;
  g_signal_handler_disconnect(gobj(), alDestruir_);
  soltarApartados();
}

void RanuraConApartados::soltarApartados() {
  // Unparented, a managed widget goes with its last reference.
  for (Gtk::Widget* widget : std::exchange(apartados_, {})) gtk_widget_unparent(widget->gobj());
}

bool RanuraConApartados::apartado(const Gtk::Widget& widget) const {
  return std::find(apartados_.begin(), apartados_.end(), &widget) != apartados_.end();
}

Gtk::Widget* RanuraConApartados::visible() const {
  return mostrado_ != nullptr && mostrado_->get_visible() ? mostrado_ : nullptr;
}

void RanuraConApartados::avisarAccesibilidad(Gtk::Widget& widget, bool entra) {
  // GTK tells them of children added and removed, not of a child that
  // becomes internal or stops being so.
  AtkObject* propio = gtk_widget_get_accessible(GTK_WIDGET(gobj()));
  AtkObject* hijo = gtk_widget_get_accessible(widget.gobj());
  g_signal_emit_by_name(propio, entra ? "children-changed::add" : "children-changed::remove", 0, hijo);
}

void RanuraConApartados::apartarMostrado() {
  Gtk::Widget* antes = std::exchange(mostrado_, nullptr);
  if (antes == nullptr) return;
  // Not hidden: its own visibility stays its owner's, it is only never mapped.
  antes->set_child_visible(false);
  apartados_.push_back(antes);
  avisarAccesibilidad(*antes, false);
  queue_resize();
}

void RanuraConApartados::mostrar(Gtk::Widget& widget) {
  if (&widget == mostrado_) {
    widget.show();
    return;
  }
  apartarMostrado();
  auto it = std::find(apartados_.begin(), apartados_.end(), &widget);
  // Shown before the parent is set, so that it is among the children when
  // GTK tells screen readers of it.
  mostrado_ = &widget;
  if (it != apartados_.end()) {
    apartados_.erase(it);
    avisarAccesibilidad(widget, true);
  } else {
    widget.set_parent(*this);
  }
  widget.set_child_visible(true);
  widget.show();
  queue_resize();
}

void RanuraConApartados::apartar() { apartarMostrado(); }

void RanuraConApartados::on_add(Gtk::Widget* widget) {
  if (widget != nullptr) mostrar(*widget);
}

void RanuraConApartados::on_remove(Gtk::Widget* widget) {
  if (widget == nullptr) return;
  if (widget == mostrado_) {
    mostrado_ = nullptr;
  } else {
    auto it = std::find(apartados_.begin(), apartados_.end(), widget);
    if (it == apartados_.end()) return;
    apartados_.erase(it);
  }
  const bool seVeia = widget->get_visible() && widget->get_child_visible();
  widget->unparent();
  // Out of here, it shows wherever it goes next.
  widget->set_child_visible(true);
  if (seVeia) queue_resize();
}

void RanuraConApartados::forall_vfunc(gboolean internos, GtkCallback callback, gpointer datos) {
  // A callback may take widgets out (a destroy): each is looked for again.
  if (Gtk::Widget* mostrado = mostrado_) callback(mostrado->gobj(), datos);
  if (!internos) return;
  const std::vector<Gtk::Widget*> apartados = apartados_;
  for (Gtk::Widget* widget : apartados)
    if (apartado(*widget)) callback(widget->gobj(), datos);
}

GType RanuraConApartados::child_type_vfunc() const { return Gtk::Widget::get_type(); }

Gtk::SizeRequestMode RanuraConApartados::get_request_mode_vfunc() const {
  Gtk::Widget* hijo = visible();
  return hijo != nullptr ? hijo->get_request_mode() : Gtk::SIZE_REQUEST_CONSTANT_SIZE;
}

void RanuraConApartados::get_preferred_width_vfunc(int& minimo, int& natural) const {
  minimo = natural = 0;
  if (Gtk::Widget* hijo = visible()) hijo->get_preferred_width(minimo, natural);
}

void RanuraConApartados::get_preferred_height_vfunc(int& minimo, int& natural) const {
  minimo = natural = 0;
  if (Gtk::Widget* hijo = visible()) hijo->get_preferred_height(minimo, natural);
}

void RanuraConApartados::get_preferred_height_for_width_vfunc(int ancho, int& minimo, int& natural) const {
  minimo = natural = 0;
  if (Gtk::Widget* hijo = visible()) hijo->get_preferred_height_for_width(ancho, minimo, natural);
}

void RanuraConApartados::get_preferred_width_for_height_vfunc(int alto, int& minimo, int& natural) const {
  minimo = natural = 0;
  if (Gtk::Widget* hijo = visible()) hijo->get_preferred_width_for_height(alto, minimo, natural);
}

void RanuraConApartados::on_size_allocate(Gtk::Allocation& asignacion) {
  set_allocation(asignacion);
  if (Gtk::Widget* hijo = visible()) hijo->size_allocate(asignacion);
}

}  // namespace zavilo
