#pragma once
// The workspace screen in its least form: the chat list of the connected
// workspace by name and the way out (logout, and a revoked session). It owns
// the controller when told so and disposes it with itself.

#include "core/runtime/notifier.h"

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <functional>
#include <memory>

namespace zavilo {

class WorkspaceController;

class WorkspaceView : public Gtk::Box {
 public:
  // `vincularDispositivo` is empty on the desktop; `alCerrarSesion` runs on
  // logout and when the session is lost.
  WorkspaceView(std::shared_ptr<WorkspaceController> controller, std::function<void()> vincularDispositivo,
                std::function<void()> alCerrarSesion, bool poseeElControlador);
  ~WorkspaceView() override;

  WorkspaceController& controller() { return *controller_; }

 private:
  void mostrarChats();
  void cerrarSesion();

  std::shared_ptr<WorkspaceController> controller_;
  std::function<void()> vincularDispositivo_;
  std::function<void()> alCerrarSesion_;
  bool poseeElControlador_;
  bool cerrando_ = false;
  Gtk::Box* lista_ = nullptr;
  Gtk::Label* estado_ = nullptr;
  ScopedConnection escucha_;
};

}  // namespace zavilo
