#pragma once
// The guard before a text leaves: a text over the server's limit opens "El
// texto es demasiado largo", which offers to send its first 8.000 characters
// (never cutting a character in two), to erase it, or to cancel.

#include <gtkmm/widget.h>

#include <functional>
#include <optional>
#include <string>

#include "core/runtime/task.h"

namespace zavilo {

// The user's answer, in the order the dialog offers them.
enum class AccionTextoLargo { enviar, borrarTexto, cancelar };

// Shows the dialog; dismissing it answers `cancelar`.
Task<AccionTextoLargo> mostrarTextoDemasiadoLargo(const Gtk::Widget& contexto);

// The text to send: itself when it fits (no dialog), its cut start on
// "Enviar", nothing on "Borrar el texto" (after `onBorrar` erased the
// caller's field) or on "Cancelar".
Task<std::optional<std::string>> confirmarLargoDelTexto(const Gtk::Widget& contexto, std::string texto,
                                                        std::function<void()> onBorrar);

}  // namespace zavilo
