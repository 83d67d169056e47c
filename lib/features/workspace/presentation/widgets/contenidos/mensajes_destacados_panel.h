#pragma once
// The left panel's list of starred messages across chats: it asks the
// controller for a fresh list once it is first shown, follows the
// controller, shows a spinner only while the first load runs with nothing to
// show, the rows, or the empty state. A row opens its message; its flower
// takes the star away (a failure is an error toast and the row comes back).

#include <functional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/stack.h>

#include "core/runtime/alive.h"
#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "features/workspace/domain/models/mensaje_destacado.h"
#include "features/workspace/presentation/util/fechas.h"

namespace zavilo {

class WorkspaceController;

class MensajesDestacadosPanel : public Gtk::Box {
 public:
  using Abrir = std::function<void(const std::string& chatId, const std::string& messageId)>;
  MensajesDestacadosPanel(WorkspaceController& controller, Abrir abrir, Gtk::Widget* encabezado = nullptr,
                          ZonaHoraria zona = ZonaHoraria::local());

 private:
  void reconstruir();
  Gtk::Widget& fila(const MensajeDestacado& m);
  Task<> quitar(MensajeDestacado m);

  WorkspaceController& controller_;
  Abrir abrir_;
  ZonaHoraria zona_;
  Gtk::Box contenido_{Gtk::ORIENTATION_VERTICAL, 0};
  bool pedido_ = false;
  bool pendiente_ = false;  // a rebuild waits for the main loop
  ScopedConnection escucha_;
  Alive alive_;
};

}  // namespace zavilo
