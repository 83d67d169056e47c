#pragma once
// The window actions and state queries of the custom frame. Each one is safe
// to call: a missing or failing window service only logs a "Ventana: " line,
// and queries answer their fallbacks.

#include "plugins/window_manager/window_manager.h"

#include <gtkmm/widget.h>

namespace zavilo {

class AccionesDeVentana {
 public:
  // The window service every frame uses from now on; null for none.
  static void usar(plugins::WindowManager* ventana);
  static plugins::WindowManager* servicio();

  static void minimizar();
  // Nothing in full screen; else restores a maximised window or maximises.
  static void alternarMaximizado();
  static void cerrar();
  static void arrastrar();
  static void dobleClic() { alternarMaximizado(); }
  static void menuDeVentana();

  static bool estaMaximizada();
  static bool estaEnPantallaCompleta();
  static bool estaEnfocada();
};

// Keeps window gestures off `widget` and everything inside it; with
// `soloBajoLaFranja` the caption strip above it stays draggable.
void sinArrastreDeVentana(Gtk::Widget& widget, bool soloBajoLaFranja = false);

}  // namespace zavilo
