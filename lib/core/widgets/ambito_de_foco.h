#pragma once
// A screen or dialog that takes the keyboard's focus itself, so its keys
// (Esc, shortcuts, arrows) reach it when none of its controls has the focus,
// yet is no stop for Tab: Tab and Shift+Tab go on into its controls, as they
// would through any plain container. GTK gives a focusable container the
// focus and then never moves it inside.

#include <gtkmm/container.h>

namespace zavilo {

// Makes `contenedor` such a scope for as long as it lives.
void ambitoDeFoco(Gtk::Container& contenedor);

}  // namespace zavilo
