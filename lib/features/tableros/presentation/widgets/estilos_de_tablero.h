#pragma once
// The style rules of the boards' pieces, in the theme's named colours, and
// the icon every piece of a board draws with.

#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/image.h>

#include "core/utils/zavilo_colors.h"

namespace zavilo {

void instalarEstilosDeTablero();

// A symbolic icon at `tamano` pixels, in `tinta` when given. Managed.
Gtk::Image& iconoDeTablero(const std::string& nombre, int tamano, std::optional<Argb> tinta = std::nullopt);

// The 36 x 4 handle at the top of a board's bottom sheet. Managed.
Gtk::Widget& asaDeHoja();

}  // namespace zavilo
