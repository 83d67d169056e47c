#pragma once
// Decoded pictures as cairo image surfaces, and back to PNG bytes, for the
// editing steps that draw over a photo at the size it is sent.

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace zavilo {

struct DestruirSuperficie {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
// Holds one reference to a cairo surface.
using Superficie = std::unique_ptr<cairo_surface_t, DestruirSuperficie>;

struct DestruirContexto {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
// Holds one cairo drawing context.
using Contexto = std::unique_ptr<cairo_t, DestruirContexto>;

// A photo decoded for an edit: a premultiplied ARGB32 surface at least as
// large as asked, and the photo's own size, upright.
struct FotoEnSuperficie {
  Superficie superficie;
  double ancho = 0, alto = 0;
};

// The first frame of encoded bytes, upright, covering `ancho` x `alto`
// (`decodificarCercaDe`: the size its reader makes on its own, which the
// edit scales as it draws); none when the bytes do not decode.
std::optional<FotoEnSuperficie> superficieDeBytes(std::span<const std::uint8_t> bytes, int ancho,
                                                  std::optional<int> alto = std::nullopt);
// Paints `foto` stretched over (0, 0, ancho, alto) of the user space of
// `cr`, onto its target (an image surface; its clip and operator do not
// apply); on the target one picture pixel spans `factor` pixels. Pixels are
// copied at a factor of 1 when `exacto` (no turn between), interpolated down
// to half, and averaged below.
void pintarEstirada(cairo_t* cr, cairo_surface_t* foto, double ancho, double alto, double factor, bool exacto);
// The surface as PNG (RGB when it is opaque); empty when it cannot be encoded.
std::vector<std::uint8_t> pngDeSuperficie(cairo_surface_t* superficie);
// A new transparent ARGB32 surface, or null when cairo refuses the size.
Superficie superficieNueva(int ancho, int alto);

// Makes `color` (0xAARRGGBB), its alpha times `alfa`, the source of `cr`: the
// one way pictures and widgets alike set a colour (a widget passes `cobj()`).
void usarColor(cairo_t* cr, std::uint32_t color, double alfa = 1);

}  // namespace zavilo
