#pragma once
// Writing animated GIFs, which gdk-pixbuf can read but not write: each frame
// gets its own palette of up to 255 colours chosen by median cut over its
// pixels, plus one transparent index, and the animation loops for ever.

#include <cstdint>
#include <vector>

namespace zavilo {

// One frame: `lado` x `lado` RGBA pixels (4 bytes each, no padding) and how
// long it shows, in milliseconds.
struct CuadroDeGif {
  std::vector<std::uint8_t> rgba;
  int duracionMs = 100;
};

// The GIF of square frames of side `lado`. Throws std::runtime_error when
// giflib fails or a frame does not fill the side.
std::vector<std::uint8_t> escribirGifAnimado(const std::vector<CuadroDeGif>& cuadros, int lado);

}  // namespace zavilo
