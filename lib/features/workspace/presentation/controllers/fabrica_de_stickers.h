#pragma once
// The pixel work behind a new sticker, seen from the controller: it hands
// over the picture and the square the user kept, and gets back the encoded
// sticker. The image worker does it (`FabricaDeStickersEnWorker`); tests use
// a fake.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/media/crear_sticker.h"
#include "core/runtime/task.h"

namespace zavilo {

// Makes a sticker from a picture's bytes, off the main loop.
class FabricaDeStickers {
 public:
  virtual ~FabricaDeStickers() = default;
  // None when the picture cannot be decoded.
  virtual Task<std::optional<StickerCreado>> crear(std::vector<std::uint8_t> bytes,
                                                   std::optional<RecorteDeSticker> recorte) = 0;
};

// The sticker maker of the application: `crearSticker` on the image worker.
class FabricaDeStickersEnWorker : public FabricaDeStickers {
 public:
  Task<std::optional<StickerCreado>> crear(std::vector<std::uint8_t> bytes,
                                           std::optional<RecorteDeSticker> recorte) override {
    return crearStickerEnSegundoPlano(std::move(bytes), std::move(recorte));
  }
};

}  // namespace zavilo
