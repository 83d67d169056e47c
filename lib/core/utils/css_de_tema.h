#pragma once
// The GTK style sheet of one theme, generated from its colour tokens: every
// token as a named colour ("@primary") for the widgets to use, and the look
// of standard controls and of the shared views (toasts, sheets, menus, focus
// rings, badges). Plain text, so it is checked without a display.

#include <string>

#include "core/utils/zavilo_colors.h"

namespace zavilo {

// "#rrggbb" for an opaque colour, "rgba(r,g,b,a)" otherwise.
std::string colorCss(Argb color);

std::string cssDeTema(const ZaviloColors& colors);

}  // namespace zavilo
