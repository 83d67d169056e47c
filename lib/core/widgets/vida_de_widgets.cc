#include "core/widgets/vida_de_widgets.h"

#include <vector>

#include "core/navegacion/navegador.h"

namespace zavilo {

void vaciar(Gtk::Container& caja) {
  for (Gtk::Widget* hijo : caja.get_children()) {
    caja.remove(*hijo);
    destruirLuego(*hijo);
  }
}

void mantenerConElWidget(Gtk::Widget& widget, Glib::RefPtr<Gtk::EventController> gesto) {
  using Gestos = std::vector<Glib::RefPtr<Gtk::EventController>>;
  static const Glib::Quark clave("zavilo-gestos");
  auto* gestos = static_cast<Gestos*>(widget.get_data(clave));
  if (!gestos) {
    gestos = new Gestos();
    widget.set_data(clave, gestos, [](void* datos) { delete static_cast<Gestos*>(datos); });
  }
  gestos->push_back(std::move(gesto));
}

AliveToken vidaDelWidget(Gtk::Widget& widget) {
  auto* vida = new Alive();
  AliveToken token = vida->token();
  // The handler goes when the widget is destroyed, and the life with it.
  g_signal_connect_data(widget.gobj(), "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) {}), vida,
                        +[](gpointer datos, GClosure*) { delete static_cast<Alive*>(datos); }, GConnectFlags(0));
  return token;
}

}  // namespace zavilo
