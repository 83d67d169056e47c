#pragma once
// The first frame of encoded image bytes at its own size, upright, for the
// media helpers that measure or reshape whole pictures.

#include <cstdint>
#include <optional>
#include <span>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "core/runtime/gobject_ptr.h"

namespace zavilo {

// `decodificarATamano` at the picture's own size: null when the bytes are
// empty, do not decode or pass its bounds, or the picture declares a side
// above `maxLado` (refused from its header, before its pixels are decoded).
GObjectPtr<GdkPixbuf> decodificarPrimerCuadro(std::span<const std::uint8_t> bytes,
                                              std::optional<int> maxLado = std::nullopt);

}  // namespace zavilo
