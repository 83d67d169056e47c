/*
 * Keeps up to two chat headers, one per layout, in a slot that shows one widget at a time.
 * `mostrarCabecera` decides whether to reuse, retarget or rebuild a header, and `poner` swaps it
 * in, destroying what it displaced unless `guardadas_` still lists it.
 */
#include "features/workspace/presentation/views/cabeceras_del_chat.h"

#include <utility>

#include "core/navegacion/navegador.h"
#include "core/widgets/ranura_con_apartados.h"

namespace zavilo {

CabecerasDelChat::CabecerasDelChat(Gtk::Box& caja) : ranura_(*Gtk::make_managed<RanuraConApartados>()) {
  ranura_.set_name("ranura-de-cabeceras");
  caja.pack_start(ranura_, Gtk::PACK_EXPAND_WIDGET);
  ranura_.show();
}

bool CabecerasDelChat::esGuardada(const Gtk::Widget& widget) const {
  for (const Guardada& guardada : guardadas_)
    if (guardada.cabecera.widget == &widget) return true;
  return false;
}

void CabecerasDelChat::poner(Gtk::Widget& widget) {
  Gtk::Widget* antes = ranura_.mostrado();
  ranura_.mostrar(widget);
  if (antes == nullptr || antes == &widget || esGuardada(*antes)) return;
  // Only the kept headers wait aside.
  ranura_.remove(*antes);
  destruirLuego(*antes);
}

void CabecerasDelChat::soltar(Guardada& guardada) {
  // The entry is emptied before the view is tested. A header still in view thus stops being
  // listed, and the next `poner` finds it unlisted and destroys it.
  Gtk::Widget* widget = std::exchange(guardada.cabecera, {}).widget;
  // The one in view goes once something else takes its place.
  if (widget == nullptr || widget == ranura_.mostrado()) return;
  ranura_.remove(*widget);
  destruirLuego(*widget);
}

void CabecerasDelChat::mostrar(Gtk::Widget& widget) { poner(widget); }

void CabecerasDelChat::mostrarCabecera(bool movil, const std::string& chat, const std::string& propia,
                                       const std::function<Cabecera()>& construir) {
  Guardada& esta = guardadas_[movil ? 1 : 0];
  Guardada& otra = guardadas_[movil ? 0 : 1];
  // On a change of layout and chat at once, this may be the header in view; it then stays until
  // `poner` below.
  if (otra.cabecera.widget != nullptr && otra.chat != chat) soltar(otra);
  if (esta.cabecera.widget == nullptr || esta.propia != propia) {
    soltar(esta);
    esta = {construir(), chat, propia};
  } else if (esta.chat != chat) {
    // Same header, new chat: the widget is updated in place before it is shown.
    esta.chat = chat;
    if (esta.cabecera.otroChat) esta.cabecera.otroChat();
  }
  poner(*esta.cabecera.widget);
}

}  // namespace zavilo
