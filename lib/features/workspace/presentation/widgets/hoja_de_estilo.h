#pragma once
// Installs one of the feed's style sheets on the default screen, once per
// sheet; the rules use the theme's colour names, so they follow theme
// switches.

namespace zavilo {

void instalarHojaDeEstilo(const char* css);

}  // namespace zavilo
