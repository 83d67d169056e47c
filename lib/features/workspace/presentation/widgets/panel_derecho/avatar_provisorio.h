#pragma once
// A stand-in for the people's avatar while the real one is built elsewhere:
// the initials of a name in a circle of the given radius. Every view of this
// folder and of the action dialogs draws people through this one function,
// so swapping it swaps them all.

#include <optional>
#include <string>

#include <gtkmm/widget.h>

namespace zavilo {

// A managed widget; `foto` is accepted for the swap and not drawn yet.
Gtk::Widget& avatarDeNombre(const std::string& nombre, int radio, const std::optional<std::string>& foto = {});

}  // namespace zavilo
