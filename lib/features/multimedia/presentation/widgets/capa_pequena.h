#pragma once
// Where the small media dialogs (the webcam, the recording panel) sit on the
// navigator: below 600 logical pixels of width, full width at the bottom with
// 10 pixels at the sides and 20 below; otherwise a fixed width, centred, with
// 20 pixels at the sides.

#include <gtkmm/widget.h>

#include "core/navegacion/navegador.h"

namespace zavilo {

constexpr int kAnchoCompactoDeMedios = 600;

inline bool esCompacta(int anchoDeVentana) { return anchoDeVentana < kAnchoCompactoDeMedios; }

// Sets `dialogo`'s margins and width for `navegador`'s width; the layer's placement.
OpcionesDeCapa capaPequena(const Navegador& navegador, Gtk::Widget& dialogo, int anchoAncho);

}  // namespace zavilo
