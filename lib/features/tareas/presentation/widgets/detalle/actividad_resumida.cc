/*
 * Shows a list of activity entries as rows made by the caller's builder, with a button that
 * switches between the short and the full view. construir clears the box and builds it again from
 * entradas_ and expandida_; a click only flips the flag and calls it once more.
 */
#include "features/tareas/presentation/widgets/detalle/actividad_resumida.h"

#include <gtkmm/button.h>

#include "core/widgets/vida_de_widgets.h"
#include "features/tareas/domain/actividad_de_tarea.h"
#include "features/tareas/presentation/widgets/detalle/piezas_de_ticket.h"

namespace zavilo {

ActividadResumida::ActividadResumida(std::vector<Json> entries, ConstructorDeFila rowBuilder, std::size_t visibleCount)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      entradas_(std::move(entries)),
      constructor_(std::move(rowBuilder)),
      visibles_(visibleCount) {
  instalarEstiloDelTicket();
  set_name("actividad-resumida");
  construir();
}

void ActividadResumida::construir() {
  vaciar(*this);
  const VistaDeActividad vista = vistaDeActividad(entradas_, expandida_, visibles_);
  for (const Json& entrada : vista.visibles) {
    // The builder runs again at every build, so each widget it returns must be free of a parent
    // for pack_start.
    Gtk::Widget& fila = constructor_(entrada);
    fila.set_halign(Gtk::ALIGN_START);
    pack_start(fila, Gtk::PACK_SHRINK);
  }
  if (vista.boton) {
    auto& boton = *Gtk::make_managed<Gtk::Button>(*vista.boton);
    boton.set_name("actividad-ver-mas");
    boton.set_relief(Gtk::RELIEF_NONE);
    boton.set_halign(Gtk::ALIGN_START);
    boton.get_style_context()->add_class("actividad-ver-mas");
    boton.signal_clicked().connect([this] {
      expandida_ = !expandida_;
      construir();
    });
    pack_start(boton, Gtk::PACK_SHRINK);
  }
  show_all();
}

}  // namespace zavilo
