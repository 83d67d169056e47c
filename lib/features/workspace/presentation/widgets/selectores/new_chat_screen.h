#pragma once
// The page "Nuevo chat" of the phone layout: four ways to start a
// conversation and the user's contacts filtered by name. It only reports what
// was tapped; each callback closes the page and runs the screen's own flow.

#include <gtkmm/box.h>
#include <gtkmm/searchentry.h>

#include <functional>
#include <string>
#include <vector>

#include "core/runtime/notifier.h"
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

// The page; its contacts follow the controller's, drawn again only when what
// they show changes (the page asks for a refresh as it opens).
class NewChatScreen : public Gtk::Box {
 public:
  NewChatScreen(WorkspaceController& controller, AccionesDeNuevoChat acciones);

 private:
  void dibujarContactos();

  WorkspaceController& controller_;
  AccionesDeNuevoChat acciones_;
  Gtk::SearchEntry* filtro_ = nullptr;
  Gtk::Box contactos_{Gtk::ORIENTATION_VERTICAL};
  ValueNotifier<std::vector<std::string>> listado_;
  ScopedConnection escucha_, escuchaDelListado_;
};

}  // namespace zavilo
