#pragma once
// The style rules of the boards' pieces, in the theme's named colours.

namespace zavilo {

void instalarEstilosDeTablero();

}  // namespace zavilo
