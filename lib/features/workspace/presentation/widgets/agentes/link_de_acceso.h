#pragma once
// The first step of an external access with a chat of its own: the dialog
// "Crear link de acceso" that asks for the chat's name.

#include <optional>
#include <string>

#include <gtkmm/widget.h>

#include "core/runtime/task.h"

namespace zavilo {

// The dialog; answers the field's text when "Generar link" was pressed,
// none on "Cancelar" or dismissal.
Task<std::optional<std::string>> pedirNombreDeAcceso(Gtk::Widget& contexto);

}  // namespace zavilo
