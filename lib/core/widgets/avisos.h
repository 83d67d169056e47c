#pragma once
// Failure notices and confirmations that screens share.

#include <optional>
#include <string>

#include <gtkmm/widget.h>

#include "core/runtime/task.h"

namespace zavilo {

// Awaits an action that answers an error text (none on success). A failure
// shows an error toast titled `titulo` with that text, for 6 s, and answers
// false. The toaster is taken before waiting, so a screen closed meanwhile
// still gets its notice shown at the root.
Task<bool> avisarSiFalla(const Gtk::Widget& contexto, Task<std::optional<std::string>> accion, std::string titulo);

// Confirms a destructive action; the confirm button is named "confirmar-accion".
Task<bool> confirmarAccion(const Gtk::Widget& contexto, std::string titulo, std::string mensaje,
                           std::string confirmar);

}  // namespace zavilo
