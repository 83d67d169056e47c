#pragma once
// The page "Nuevo chat" of the phone layout: four ways to start a
// conversation and the user's contacts filtered by name. It only reports what
// was tapped; each callback closes the page and runs the screen's own flow.

#include <gtkmm/box.h>
#include <gtkmm/searchentry.h>

#include <functional>
#include <string>

#include "core/utils/json.h"

namespace zavilo {

class WorkspaceController;

// What the page hands back, one callback per action.
struct AccionesDeNuevoChat {
  std::function<void()> onCreateGroup;
  std::function<void()> onCreateContact;
  std::function<void()> onCreateAccessLink;
  std::function<void(const Json& contacto)> onContactTap;
  std::function<void()> onAgents;
};

// The page; it reads the contacts on every redraw and does not listen to the
// controller.
class NewChatScreen : public Gtk::Box {
 public:
  NewChatScreen(WorkspaceController& controller, AccionesDeNuevoChat acciones);

 private:
  void dibujarContactos();

  WorkspaceController& controller_;
  AccionesDeNuevoChat acciones_;
  Gtk::SearchEntry* filtro_ = nullptr;
  Gtk::Box contactos_{Gtk::ORIENTATION_VERTICAL};
};

}  // namespace zavilo
