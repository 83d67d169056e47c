#pragma once
// Puts the chosen theme on screen: one style sheet generated from the colour
// tokens, applied to the whole screen, redone whenever the choice or the
// desktop's dark preference changes. The switch is animated over 200 ms with
// every token interpolated, unless the desktop asks for no animations.

#include <gdkmm/screen.h>
#include <gtkmm/cssprovider.h>

#include "core/runtime/clock.h"
#include "core/apariencia/preferencia_del_sistema.h"
#include "core/apariencia/theme_controller.h"

namespace zavilo {

class AplicadorDeTema {
 public:
  AplicadorDeTema(ThemeController& controlador, PreferenciaOscuraDelSistema& sistema,
                  Clock& reloj = Clock::system(), Glib::RefPtr<Gdk::Screen> pantalla = Gdk::Screen::get_default());
  ~AplicadorDeTema();

  // The tokens on screen now (between two themes while switching).
  const ZaviloColors& colores() const { return actuales_; }
  bool cambiando() const { return animacion_.isActive(); }

 private:
  void alCambiar();
  void aplicar(const ZaviloColors& colores);

  ThemeController& controlador_;
  PreferenciaOscuraDelSistema& sistema_;
  Clock& reloj_;
  Glib::RefPtr<Gdk::Screen> pantalla_;
  Glib::RefPtr<Gtk::CssProvider> proveedor_ = Gtk::CssProvider::create();
  ZaviloColors actuales_;
  Timer animacion_;
  ScopedConnection alElegir_;
  ScopedConnection alCambiarSistema_;
};

}  // namespace zavilo
