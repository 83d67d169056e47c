#pragma once
// Small drawing and styling helpers that every widget of the application
// shares: a rounded rectangle's path, and style rules installed once.

#include <cairomm/context.h>

namespace zavilo {

// Adds the path of a rectangle with corners of `radio` (at most half its
// shorter side) to `cr`, as a closed sub-path.
void trazarRectanguloRedondeado(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, double ancho,
                                double alto, double radio);

// Installs the style rules `css` on the default screen, once per text for
// the life of the process, above the theme's own sheet so they win where
// they overlap. The rules name the theme's colours, so they follow its
// switches. Nothing happens without a screen.
void instalarCss(const char* css);

// While one lives, the rules installed go into one sheet, in the order they
// come, put on the screen when the last batch ends: each sheet added makes
// GTK restyle the whole screen, so several added at once cost one restyle.
class TandaDeCss {
 public:
  TandaDeCss();
  ~TandaDeCss();
  TandaDeCss(const TandaDeCss&) = delete;
  TandaDeCss& operator=(const TandaDeCss&) = delete;
};

}  // namespace zavilo
