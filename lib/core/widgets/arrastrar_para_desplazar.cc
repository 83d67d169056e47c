#include "core/widgets/arrastrar_para_desplazar.h"

#include "core/utils/reglas_de_vistas.h"

#include <gtkmm/adjustment.h>
#include <gtkmm/settings.h>

#include <cmath>
#include <utility>

namespace zavilo {

ArrastrarParaDesplazar::ArrastrarParaDesplazar(Gtk::Widget& tira, Glib::RefPtr<Gtk::Adjustment> horizontal)
    : horizontal_(std::move(horizontal)) {
  arrastre_ = Gtk::GestureDrag::create(tira);
  arrastre_->set_button(GDK_BUTTON_PRIMARY);
  // Before the chips: a drag must be able to take the press from them.
  arrastre_->set_propagation_phase(Gtk::PHASE_CAPTURE);
  arrastre_->signal_drag_begin().connect([this](double, double) {
    inicio_ = horizontal_->get_value();
    desplazando_ = false;
  });
  arrastre_->signal_drag_update().connect([this](double dx, double dy) { alMover(dx, dy); });
}

void ArrastrarParaDesplazar::alMover(double dx, double dy) {
  if (!desplazando_) {
    int umbral = 8;
    if (auto ajustes = Gtk::Settings::get_default()) umbral = ajustes->property_gtk_dnd_drag_threshold().get_value();
    if (std::abs(dx) < umbral || std::abs(dx) < std::abs(dy)) return;
    desplazando_ = true;
    // Claiming the press cancels the click the chip under it was waiting for.
    arrastre_->set_state(Gtk::EVENT_SEQUENCE_CLAIMED);
  }
  const auto& ajuste = horizontal_;
  ajuste->set_value(desplazamientoTrasArrastrar(inicio_, dx, ajuste->get_lower(), ajuste->get_upper(),
                                                ajuste->get_page_size()));
}

}  // namespace zavilo
