#include "features/workspace/presentation/views/cabeceras_del_chat.h"

#include <utility>

#include "core/navegacion/navegador.h"

namespace zavilo {

CabecerasDelChat::CabecerasDelChat(Gtk::Box& ranura) : ranura_(ranura) {}

CabecerasDelChat::~CabecerasDelChat() {
  // The one in the slot goes with the slot; a kept one out of it is only ours.
  for (Guardada& guardada : guardadas_)
    if (guardada.cabecera.widget != nullptr && guardada.cabecera.widget->get_parent() == nullptr) delete guardada.cabecera.widget;
}

bool CabecerasDelChat::esGuardada(const Gtk::Widget& widget) const {
  for (const Guardada& guardada : guardadas_)
    if (guardada.cabecera.widget == &widget) return true;
  return false;
}

void CabecerasDelChat::poner(Gtk::Widget& widget) {
  if (widget.get_parent() == &ranura_) return;
  for (Gtk::Widget* anterior : ranura_.get_children()) {
    ranura_.remove(*anterior);
    // A kept header waits out of the window, shown as it was.
    if (!esGuardada(*anterior)) destruirLuego(*anterior);
  }
  ranura_.pack_start(widget, Gtk::PACK_EXPAND_WIDGET);
  widget.show();
}

void CabecerasDelChat::soltar(Guardada& guardada) {
  Gtk::Widget* widget = std::exchange(guardada.cabecera, {}).widget;
  // In the slot it goes once something else takes its place.
  if (widget != nullptr && widget->get_parent() == nullptr) destruirLuego(*widget);
}

void CabecerasDelChat::mostrar(Gtk::Widget& widget) { poner(widget); }

void CabecerasDelChat::mostrarCabecera(bool movil, const std::string& chat, const std::string& propia,
                                       const std::function<Cabecera()>& construir) {
  Guardada& esta = guardadas_[movil ? 1 : 0];
  Guardada& otra = guardadas_[movil ? 0 : 1];
  if (otra.cabecera.widget != nullptr && otra.chat != chat) soltar(otra);
  if (esta.cabecera.widget == nullptr || esta.propia != propia) {
    soltar(esta);
    esta = {construir(), chat, propia};
  } else if (esta.chat != chat) {
    esta.chat = chat;
    if (esta.cabecera.otroChat) esta.cabecera.otroChat();
  }
  poner(*esta.cabecera.widget);
}

}  // namespace zavilo
