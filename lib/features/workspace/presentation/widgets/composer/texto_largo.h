#pragma once
// The question before a text above the 8000-unit limit goes out: "Enviar"
// gives the text cut at the limit, "Borrar el texto" runs `alBorrar` and
// gives nothing, "Cancelar" or dismissing gives nothing. A text within the
// limit comes back at once, unchanged.

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/widget.h>

#include "core/runtime/task.h"

namespace zavilo {

Task<std::optional<std::string>> confirmarLargoDelTexto(const Gtk::Widget& contexto, std::function<void()> alBorrar,
                                                        std::string texto);

}  // namespace zavilo
