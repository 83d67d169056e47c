#pragma once
// Round photos: the centred square of a picture, scaled and cut to a circle
// with a soft one-pixel edge, as a PNG.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/runtime/task.h"

namespace zavilo {

// A `lado` x `lado` PNG of the picture in a circle, or nothing when the bytes
// do not decode or the picture declares a side above `maxLadoOriginal` (then
// no pixel is decoded). The stored orientation is applied first. Never
// throws; safe on any thread.
std::optional<std::vector<std::uint8_t>> recortarEnCirculo(std::span<const std::uint8_t> bytes, int lado = 160,
                                                           int maxLadoOriginal = 6000);

// `recortarEnCirculo` with side 160 and largest side 6000, on the image worker.
Task<std::optional<std::vector<std::uint8_t>>> recortarEnCirculoEnSegundoPlano(std::vector<std::uint8_t> bytes);

}  // namespace zavilo
