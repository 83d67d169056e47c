#pragma once
// The small dialog that asks the annotation editor for a mark's text.

#include <optional>
#include <string>

#include <gtkmm/widget.h>

#include "core/runtime/task.h"

namespace zavilo {

// "Agregar texto" (empty) or "Editar texto" (with `inicial`) on the dialog
// layer of `contexto`'s navigator: the text as typed (not trimmed) on
// "Listo" or Enter, none when cancelled or dismissed.
Task<std::optional<std::string>> pedirTextoDeMarca(Gtk::Widget& contexto, std::string inicial);

}  // namespace zavilo
