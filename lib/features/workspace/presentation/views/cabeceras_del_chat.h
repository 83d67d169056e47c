#pragma once
// What stands in the open chat's header slot. The chat's header of each
// kind (the desktop's, the phone and tablet's) is kept, aside in the slot
// while the other layout shows: a layout change across the breakpoint and
// back shows the kept one again instead of building, realizing and styling
// it, and another chat is shown in it in place. Anything else shown there
// (the selection bar, nothing) goes once replaced.

#include <functional>
#include <string>

#include <gtkmm/box.h>

namespace zavilo {

class RanuraConApartados;

class CabecerasDelChat {
 public:
  explicit CabecerasDelChat(Gtk::Box& ranura);
  CabecerasDelChat(const CabecerasDelChat&) = delete;
  CabecerasDelChat& operator=(const CabecerasDelChat&) = delete;

  // A header as built: its widget, and how it shows the controller's open
  // chat once that is another.
  struct Cabecera {
    Gtk::Widget* widget = nullptr;
    std::function<void()> otroChat;
  };

  // Shows `widget`, which goes once something else takes the slot.
  void mostrar(Gtk::Widget& widget);
  // Shows the header of its kind (`movil` or not) for `chat` (what the chat
  // shows in any header) and `propia` (what this kind adds): the kept one,
  // told of the other chat when `chat` changed; a new one from `construir`
  // when there is none or `propia` changed. A kept header of the other kind
  // for another `chat` goes.
  void mostrarCabecera(bool movil, const std::string& chat, const std::string& propia,
                       const std::function<Cabecera()>& construir);

 private:
  struct Guardada {
    Cabecera cabecera;
    std::string chat;
    std::string propia;
  };
  void poner(Gtk::Widget& widget);
  void soltar(Guardada& guardada);
  bool esGuardada(const Gtk::Widget& widget) const;

  // Inside the screen's header box, which it fills; it goes with the box.
  RanuraConApartados& ranura_;
  Guardada guardadas_[2];  // the desktop's, the phone and tablet's
};

}  // namespace zavilo
