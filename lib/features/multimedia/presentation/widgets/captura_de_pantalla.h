#pragma once
// The screen's region capture as the screens start it: the private folder
// and this window's own X11 id handed to `ScreenshotService`.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/widget.h>

#include "core/runtime/clock.h"
#include "core/runtime/task.h"

namespace zavilo {

// The X11 id (decimal) of the window that holds `widget`; none off X11.
std::optional<std::string> idDeVentanaX11(const Gtk::Widget& widget);

// The PNG of the region the user selects, or none. `carpeta`: the private
// folder of short-lived files when empty.
Task<std::optional<std::vector<std::uint8_t>>> capturarRegion(const Gtk::Widget& contexto,
                                                              Clock& reloj = Clock::system(),
                                                              std::filesystem::path carpeta = {});

}  // namespace zavilo
