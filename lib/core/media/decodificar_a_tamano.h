#pragma once
// Decoding encoded picture bytes straight at the size they are shown: the
// decoder is told the target before it makes pixels (gdk-pixbuf's
// "size-prepared"), so a 4000-pixel photo shown as a thumbnail never exists
// at full size in memory.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "core/media/tamano_de_decodificacion.h"
#include "core/runtime/gobject_ptr.h"
#include "core/runtime/task.h"

namespace zavilo {

struct ImagenDecodificada {
  GObjectPtr<GdkPixbuf> imagen;  // the first frame, at the target size
  TamanoOriginal original;       // its own size, as the file declares it
  bool reducida = false;         // decoded smaller than its own size
  bool animada = false;          // the file holds more than one frame
};

// The first frame decoded at `tamanoObjetivo(own size, ancho, alto)` (own
// size when that gives none), with the stored orientation applied when
// `orientar`; none when the bytes do not decode. Safe on any thread.
std::optional<ImagenDecodificada> decodificarATamano(std::span<const std::uint8_t> bytes, int ancho,
                                                     std::optional<int> alto = std::nullopt, bool orientar = true);
// The same, oriented, on the image worker.
Task<std::optional<ImagenDecodificada>> decodificarEnSegundoPlano(std::vector<std::uint8_t> bytes, int ancho,
                                                                  std::optional<int> alto = std::nullopt);
// Only its picture, oriented: null when the bytes do not decode.
Task<GObjectPtr<GdkPixbuf>> decodificarATamanoEnSegundoPlano(std::vector<std::uint8_t> bytes, int ancho,
                                                             std::optional<int> alto = std::nullopt);

}  // namespace zavilo
