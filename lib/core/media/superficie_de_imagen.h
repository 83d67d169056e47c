#pragma once
// Decoded pictures as cairo image surfaces, and back to PNG bytes, for the
// editing steps that draw over a photo at its full size.

#include <cairo.h>

#include <cstdint>
#include <memory>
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

// The first frame of encoded bytes as a premultiplied ARGB32 surface, or null
// when the bytes do not decode.
Superficie superficieDeBytes(std::span<const std::uint8_t> bytes);
// The surface as PNG; empty when cairo cannot encode it.
std::vector<std::uint8_t> pngDeSuperficie(cairo_surface_t* superficie);
// A new transparent ARGB32 surface, or null when cairo refuses the size.
Superficie superficieNueva(int ancho, int alto);

// Makes `color` (0xAARRGGBB), its alpha times `alfa`, the source of `cr`: the
// one way pictures and widgets alike set a colour (a widget passes `cobj()`).
void usarColor(cairo_t* cr, std::uint32_t color, double alfa = 1);

}  // namespace zavilo
