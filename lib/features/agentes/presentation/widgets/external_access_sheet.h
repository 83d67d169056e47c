#pragma once
// "Accesos externos" of the active chat: its access links (personal
// assistants are shown with the group's agents instead), revoking one, and
// generating a new one shown as text or QR. It draws the controller's links
// of the chat and redraws whenever the controller notifies.

#include <optional>

#include <gtkmm/box.h>
#include <gtkmm/entry.h>

#include "core/runtime/alive.h"
#include "core/runtime/clock.h"
#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"

namespace zavilo {

class WorkspaceController;

class ExternalAccessSheet : public Gtk::Box {
 public:
  ExternalAccessSheet(WorkspaceController& controller, Clock& reloj = Clock::system());
  ~ExternalAccessSheet() override { vida_.dispose(); }

 private:
  void dibujar();
  Gtk::Widget& lista();
  Gtk::Widget& tile(const Json& link);
  Gtk::Widget& generarAcceso();
  Gtk::Widget& accesoCreado();
  Task<> generar();
  Task<> revocar(Json link, Gtk::Widget* desde);

  WorkspaceController& controller_;
  Clock& reloj_;
  bool generando_ = false;
  bool ocupado_ = false;
  std::optional<Json> creado_;
  Gtk::Entry nombre_;
  Gtk::Box cuerpo_{Gtk::ORIENTATION_VERTICAL, 10};
  ScopedConnection escucha_;
  Alive vida_;
};

// Starts loading the active chat's links and opens the sheet; completes
// when it closes.
Task<> showExternalAccessSheet(Gtk::Widget& contexto, WorkspaceController& controller);

}  // namespace zavilo
