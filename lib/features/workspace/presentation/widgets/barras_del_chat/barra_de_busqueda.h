#pragma once
// The in-chat search bar over the feed: the field, the "n/m" count, the
// previous and next arrows (wrapping at both ends) and the close button. It
// follows the controller's search, shows itself only while the search is
// open, and after every change of the focused hit hands the hit's message id
// to the screen, which brings it into view without a highlight (the feed
// tints it).

#include <functional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include "core/runtime/notifier.h"

namespace zavilo {

class WorkspaceController;

class BarraDeBusquedaEnChat : public Gtk::Box {
 public:
  using IrAlAcierto = std::function<void(const std::string& messageId)>;
  BarraDeBusquedaEnChat(WorkspaceController& controller, IrAlAcierto irAlAcierto);

 private:
  void seguirAlControlador();
  // Brings the focused hit into view, when it has a text id.
  void irAlFoco();
  void cerrar();

  WorkspaceController& controller_;
  IrAlAcierto irAlAcierto_;
  Gtk::Entry campo_;
  Gtk::Label conteo_;
  Gtk::Button* anterior_ = nullptr;
  Gtk::Button* siguiente_ = nullptr;
  bool abierta_ = false;
  bool escribiendo_ = false;  // the field is being set from here, not typed
  ScopedConnection escucha_;
};

}  // namespace zavilo
