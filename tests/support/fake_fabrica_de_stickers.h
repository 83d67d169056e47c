#pragma once
// A sticker maker whose result the test sets, recording each picture and
// crop it was given.

#include <optional>
#include <vector>

#include "features/workspace/presentation/controllers/fabrica_de_stickers.h"

namespace zavilo::testing {

class FakeFabricaDeStickers : public FabricaDeStickers {
 public:
  // None: the picture cannot be decoded.
  std::optional<StickerCreado> resultado;
  std::vector<std::optional<RecorteDeSticker>> recortes;

  Task<std::optional<StickerCreado>> crear(std::vector<std::uint8_t>, std::optional<RecorteDeSticker> recorte) override {
    recortes.push_back(recorte);
    co_return resultado;
  }
};

}  // namespace zavilo::testing
