#pragma once
// The pixel size of encoded image bytes, upright, read from their header.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/runtime/task.h"

namespace zavilo {

// Height and width in pixels, both at least 1.
struct TamanoDeImagen {
  int alto = 0;
  int ancho = 0;
  bool operator==(const TamanoDeImagen&) const = default;
};

// The size the picture shows at (a photo taken sideways is measured upright),
// without decoding its pixels. Nothing for empty bytes, a header that does
// not read, or a picture the decoder would refuse (`decodificarATamano`).
// Never throws; safe on any thread.
std::optional<TamanoDeImagen> medirImagen(std::span<const std::uint8_t> bytes);

// The same on the image worker, so a large photo never holds the main loop.
Task<std::optional<TamanoDeImagen>> medirImagenEnSegundoPlano(std::vector<std::uint8_t> bytes);

}  // namespace zavilo
