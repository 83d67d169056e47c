#pragma once
// The footer a feed's row draws, found the same way by every screen's tests.

#include "features/workspace/presentation/widgets/pie_dibujado.h"
#include "features/workspace/presentation/widgets/texto_con_hora.h"
#include "widget_support/arnes.h"

namespace zavilo::testing {

// The footer a row draws (on a surface of its own, or painted by its text
// bubble) and the widget that reads it to a screen reader; none without one.
struct PieEnLaFila {
  const VistaDePie* vista = nullptr;
  Gtk::Widget* lector = nullptr;
};
inline PieEnLaFila pieEn(Gtk::Widget& fila) {
  for (Gtk::Widget* w : todos(fila)) {
    if (!w->get_visible()) continue;
    if (auto* pie = dynamic_cast<PieDibujado*>(w)) return {&pie->vista(), w};
    if (auto* texto = dynamic_cast<TextoConHora*>(w); texto && texto->pie()) return {texto->pie(), w};
  }
  return {};
}

}  // namespace zavilo::testing
