#pragma once
// The texts in view of a screen with the chat feed, as its floor shows them:
// its labels, and what its bubbles draw themselves (the sender's name and
// each footer's parts).

#include <string>
#include <vector>

#include "features/workspace/presentation/widgets/pie_dibujado.h"
#include "features/workspace/presentation/widgets/remitente_dibujado.h"
#include "support/suelo_de_pantalla.h"

namespace zavilo::bench {

inline std::vector<std::string> textosVisiblesDelFeed(Gtk::Widget& raiz) {
  return textosVisibles(raiz, [](GtkWidget* widget) -> std::vector<std::string> {
    Gtk::Widget* w = Glib::wrap(widget);
    if (auto* pie = dynamic_cast<PieDibujado*>(w)) return PieDibujado::textosDe(pie->vista());
    if (auto* remitente = dynamic_cast<RemitenteDibujado*>(w)) return {remitente->nombre()};
    return {};
  });
}

}  // namespace zavilo::bench
