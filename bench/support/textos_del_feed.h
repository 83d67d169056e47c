#pragma once
// The texts in view of a screen with the chat feed, as its floor shows them:
// its labels, and what its bubbles draw themselves (each footer's parts).

#include <string>
#include <vector>

#include "features/workspace/presentation/widgets/pie_dibujado.h"
#include "support/suelo_de_pantalla.h"

namespace zavilo::bench {

inline std::vector<std::string> textosVisiblesDelFeed(Gtk::Widget& raiz) {
  return textosVisibles(raiz, [](GtkWidget* widget) {
    auto* pie = dynamic_cast<PieDibujado*>(Glib::wrap(widget));
    return pie ? PieDibujado::textosDe(pie->vista()) : std::vector<std::string>{};
  });
}

}  // namespace zavilo::bench
