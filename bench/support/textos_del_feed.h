#pragma once
// The texts in view of a screen with the chat feed, as its floor shows them:
// its labels, and what its bubbles draw themselves (the sender's name, the
// footer's parts, the text bubble's footer beside its text).

#include <gtkmm/label.h>

#include <string>
#include <vector>

#include "features/workspace/presentation/widgets/pie_dibujado.h"
#include "features/workspace/presentation/widgets/remitente_dibujado.h"
#include "features/workspace/presentation/widgets/texto_con_hora.h"
#include "support/suelo_de_pantalla.h"

namespace zavilo::bench {

inline std::vector<std::string> textosDibujadosDelFeed(GtkWidget* widget) {
  Gtk::Widget* w = Glib::wrap(widget);
  if (auto* pie = dynamic_cast<PieDibujado*>(w)) return textosDelPie(pie->vista());
  if (auto* remitente = dynamic_cast<RemitenteDibujado*>(w)) return {remitente->nombre()};
  auto* texto = dynamic_cast<TextoConHora*>(w);
  if (!texto || !texto->pie()) return {};
  std::vector<std::string> textos;
  for (Gtk::Widget* hijo : texto->get_children()) {
    if (auto* r = dynamic_cast<RemitenteDibujado*>(hijo)) textos.push_back(r->nombre());
    else if (auto* label = dynamic_cast<Gtk::Label*>(hijo); label && !label->get_text().empty())
      textos.push_back(label->get_text());
  }
  for (std::string& parte : textosDelPie(*texto->pie())) textos.push_back(std::move(parte));
  return textos;
}

inline std::vector<std::string> textosVisiblesDelFeed(Gtk::Widget& raiz) {
  return textosVisibles(raiz, &textosDibujadosDelFeed);
}

}  // namespace zavilo::bench
