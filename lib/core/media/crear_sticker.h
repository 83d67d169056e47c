#pragma once
// Stickers are square: a still one is a 256 x 256 PNG, an animated one a
// 192 x 192 GIF of at most 48 frames that keeps the animation's playing
// time. Any picture the user picks becomes one, turned upright as its stored
// orientation says (as the sticker editor shows it) and optionally cut to the
// square chosen there. The pixel work runs on the image worker.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/runtime/task.h"

namespace zavilo {

// The square chosen in the editor, as fractions of the picture (each kept
// within 0..1 before use).
struct RecorteDeSticker {
  double x = 0;
  double y = 0;
  double ancho = 1;
  double alto = 1;

  // "RecorteDeSticker(<x>, <y>, <ancho>×<alto>)", for debug lines.
  std::string texto() const;
};

// A square in pixels.
struct Cuadrado {
  int izquierda = 0;
  int arriba = 0;
  int lado = 0;
  bool operator==(const Cuadrado&) const = default;
};

// The encoded sticker and whether it moves.
struct StickerCreado {
  std::vector<std::uint8_t> bytes;
  bool animado = false;
};

// The centred square of a `ancho` x `alto` picture, or the editor's square
// rounded (halves away from zero) and kept inside the picture.
Cuadrado cuadradoDeSticker(int ancho, int alto, const std::optional<RecorteDeSticker>& recorte);

// How many frames of `cuadros` an animated sticker keeps: every s-th, with
// s = ceil(cuadros / 48).
int pasoDeCuadros(int cuadros);

// A sticker from any picture, or none when the bytes do not decode or have
// no size. Safe on any thread.
std::optional<StickerCreado> crearSticker(std::span<const std::uint8_t> bytes,
                                          const std::optional<RecorteDeSticker>& recorte = std::nullopt);

// A still picture as a 256 x 256 PNG of its centred square, upright; a
// 256 x 256 PNG that needs no turn comes back byte for byte. None when the
// bytes do not decode.
std::optional<std::vector<std::uint8_t>> normalizarSticker(std::span<const std::uint8_t> bytes);

// `crearSticker` on the image worker.
Task<std::optional<StickerCreado>> crearStickerEnSegundoPlano(std::vector<std::uint8_t> bytes,
                                                              std::optional<RecorteDeSticker> recorte = std::nullopt);

}  // namespace zavilo
