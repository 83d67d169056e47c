#pragma once
// A sticker maker whose result the test sets, or that hands the work to the
// application's own maker; either way it records each crop it was given.

#include <optional>
#include <vector>

#include "features/workspace/presentation/controllers/fabrica_de_stickers.h"

namespace zavilo::testing {

class FakeFabricaDeStickers : public FabricaDeStickers {
 public:
  // None: the picture cannot be decoded.
  std::optional<StickerCreado> resultado;
  // The real pixel work instead of `resultado`.
  bool deVerdad = false;
  std::vector<std::optional<RecorteDeSticker>> recortes;

  Task<std::optional<StickerCreado>> crear(std::vector<std::uint8_t> bytes,
                                           std::optional<RecorteDeSticker> recorte) override {
    recortes.push_back(recorte);
    if (deVerdad) co_return co_await crearStickerEnSegundoPlano(std::move(bytes), recorte);
    co_return resultado;
  }
};

}  // namespace zavilo::testing
