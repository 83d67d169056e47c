#pragma once
// The first frame of encoded image bytes, decoded by gdk-pixbuf, for the
// media helpers that measure or reshape pictures.

#include <cstdint>
#include <optional>
#include <span>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "core/runtime/gobject_ptr.h"

namespace zavilo {

// The decoded first frame, or null when the bytes are empty or do not
// decode. With `maxLado`, a picture that declares a wider or taller size is
// refused from its header, before its pixels are decoded.
GObjectPtr<GdkPixbuf> decodificarPrimerCuadro(std::span<const std::uint8_t> bytes,
                                              std::optional<int> maxLado = std::nullopt);

}  // namespace zavilo
