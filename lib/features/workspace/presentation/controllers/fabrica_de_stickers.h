#pragma once
// The pixel work behind a new sticker, seen from the controller: it hands
// over the picture and the square the user kept, and gets back the encoded
// sticker. The image workers implement it; tests use a fake.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/runtime/task.h"

namespace zavilo {

// The part of the picture to keep, as fractions of its width and height.
struct RecorteDeSticker {
  double left = 0;
  double top = 0;
  double width = 1;
  double height = 1;
};

// An encoded sticker: a GIF when animated, else a PNG.
struct StickerHecho {
  std::vector<std::uint8_t> bytes;
  bool animado = false;
};

// Makes a sticker from a picture's bytes, off the main loop.
class FabricaDeStickers {
 public:
  virtual ~FabricaDeStickers() = default;
  // None when the picture cannot be decoded.
  virtual Task<std::optional<StickerHecho>> crear(std::vector<std::uint8_t> bytes,
                                                  std::optional<RecorteDeSticker> recorte) = 0;
};

}  // namespace zavilo
