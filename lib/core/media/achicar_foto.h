#pragma once
// Chat photos are stored at most 1280 pixels wide: a larger JPEG or PNG is
// re-encoded smaller (JPEG at quality 82, PNG lossless), and only when the
// result really is fewer bytes than the download.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/runtime/task.h"

namespace zavilo {

using Bytes = std::vector<std::uint8_t>;

// The width chat photos are stored at, at most; edits render no wider.
inline constexpr int kAnchoDeFoto = 1280;

// Raw pixels to encode: rows of 4 bytes per pixel in R, G, B, A order.
struct PedidoRgba {
  int alto = 0;
  int ancho = 0;
  std::optional<int> calidad;  // none: PNG; else JPEG of that quality
  Bytes rgba;
};

// The encoded picture. Throws std::invalid_argument for a size that the
// pixels do not fill and std::runtime_error when encoding fails.
Bytes codificarRgba(const PedidoRgba& pedido);
Task<Bytes> codificarRgbaEnSegundoPlano(PedidoRgba pedido);

// The photo re-encoded upright at most `ancho` wide, or none: not a JPEG or
// PNG, not wider than `ancho`, more than one frame, any failure, or a result
// not smaller than the input. Safe on any thread.
std::optional<Bytes> achicarFotoAhora(std::span<const std::uint8_t> bytes, int ancho = kAnchoDeFoto, int calidad = 82);
// The same on the image worker.
Task<std::optional<Bytes>> achicarFoto(Bytes bytes, int ancho = kAnchoDeFoto, int calidad = 82);

}  // namespace zavilo
