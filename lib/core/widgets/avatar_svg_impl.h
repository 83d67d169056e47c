#pragma once
// The SVG renderer of avatars (librsvg), part of the deferred avatar part.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include <gtkmm/widget.h>

#include "features/multimedia/services/almacen_de_imagenes.h"
#include "features/multimedia/services/cargador_de_imagenes.h"

namespace zavilo {

// A square of `lado` that fetches the SVG at `url` into `almacen` (the icon
// store; with the media headers) and draws it covering the square, centred and clipped
// to a circle. External references inside the file are never followed.
Gtk::Widget& construirAvatarSvg(const std::string& url, double lado, AlmacenDeImagenes& almacen);

// The SVG `bytes` drawn covering `ancho` x `alto` (a square when no height),
// centred; none when they do not parse. They are read without a base file, so
// references to other files or addresses inside are not followed. Safe on any
// thread.
std::optional<ImagenDecodificada> dibujarAvatarSvg(std::span<const std::uint8_t> bytes, int ancho,
                                                   std::optional<int> alto);

// Every SVG avatar's picture: drawn on the image worker once per source and
// size at the screen's scale, and kept in a small memory of its own (least
// recently used dropped first), so a list of rows that show one logo parses
// it once.
CargadorDeImagenes& avataresSvg();
inline constexpr std::size_t kBytesDeAvataresSvg = 4 * 1024 * 1024;

}  // namespace zavilo
