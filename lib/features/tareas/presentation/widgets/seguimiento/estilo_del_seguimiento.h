#pragma once
// The looks the work log's pieces share (cards, pills, the filter, the
// rail's colour), installed once over the theme's named colours, the cards'
// headings and the wrapping rows they lay out in.

#include <gtkmm/box.h>
#include <gtkmm/flowbox.h>

namespace zavilo::seguimiento {

void usarEstilos();

// A card's heading: an icon in the accent colour and a title on one line.
Gtk::Box& encabezado(const char* icono, const char* titulo);

// A wrapping row whose items are reached by their own controls: the row's
// cells take no focus of their own.
Gtk::FlowBox& filaQueEnvuelve(int separacion);
void agregar(Gtk::FlowBox& fila, Gtk::Widget& item);

}  // namespace zavilo::seguimiento
