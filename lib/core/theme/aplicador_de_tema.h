#pragma once
// Puts the chosen theme on screen: one style sheet generated from the colour
// tokens, applied to the whole screen, redone whenever the choice or the
// desktop's dark preference changes. The switch is animated over 200 ms with
// every token interpolated, one step per frame the window draws, unless the
// desktop asks for no animations or the window is not on screen.

#include <cstdint>
#include <optional>

#include <gdkmm/screen.h>
#include <gtkmm/cssprovider.h>

#include "core/apariencia/preferencia_del_sistema.h"
#include "core/apariencia/theme_controller.h"
#include "core/theme/cuadros.h"

namespace zavilo {

class AplicadorDeTema {
 public:
  AplicadorDeTema(ThemeController& controlador, PreferenciaOscuraDelSistema& sistema, Cuadros& cuadros,
                  Glib::RefPtr<Gdk::Screen> pantalla = Gdk::Screen::get_default());
  ~AplicadorDeTema();

  // The tokens on screen now (between two themes while switching).
  const ZaviloColors& colores() const { return actuales_; }
  bool cambiando() const { return animacion_.isActive(); }

 private:
  void alCambiar();
  void alCuadro(const ZaviloColors& origen, const ZaviloColors& destino, std::int64_t ms);
  void aplicar(const ZaviloColors& colores);

  ThemeController& controlador_;
  PreferenciaOscuraDelSistema& sistema_;
  Cuadros& cuadros_;
  Glib::RefPtr<Gdk::Screen> pantalla_;
  Glib::RefPtr<Gtk::CssProvider> proveedor_ = Gtk::CssProvider::create();
  ZaviloColors actuales_;
  Timer animacion_;
  std::optional<std::int64_t> inicio_;
  ScopedConnection alElegir_;
  ScopedConnection alCambiarSistema_;
};

}  // namespace zavilo
