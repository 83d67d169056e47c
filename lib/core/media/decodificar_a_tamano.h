#pragma once
// The one way encoded picture bytes become pixels. The declared size is read
// first and bounds what may follow: a picture whose reader would make more
// pixels than `kPixelesMaximos` is refused from its header (a small file can
// declare 30000 x 30000), and every picture is decoded straight at the size
// it is shown (gdk-pixbuf's "size-prepared"), upright as its stored
// orientation says (a phone photo taken sideways).

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "core/media/tamano_de_decodificacion.h"
#include "core/runtime/gobject_ptr.h"
#include "core/runtime/task.h"

namespace zavilo {

// The most pixels one decode may make (about 96 MB at four bytes a pixel).
// Readers of every format but JPEG make each declared pixel before anything
// is scaled, so such a picture declared larger is refused.
inline constexpr std::int64_t kPixelesMaximos = 24'000'000;
// The largest JPEG taken: its reader shrinks while it decodes, so one past
// `kPixelesMaximos` is read at half its size (a 48-megapixel phone photo).
inline constexpr std::int64_t kPixelesMaximosDeJpeg = 2 * kPixelesMaximos;

struct ImagenDecodificada {
  GObjectPtr<GdkPixbuf> imagen;  // the first frame, upright, at the target size
  TamanoOriginal original;       // its own size, upright, as the file declares it
  bool reducida = false;         // decoded smaller than its own size
  bool animada = false;          // the file holds more than one frame
  bool girada = false;           // the stored orientation turned or mirrored it
  GObjectPtr<GdkPixbufAnimation> animacion;  // every frame as stored, for an animated file
};

// The first frame decoded to cover the upright box `ancho` x `alto`
// (`tamanoObjetivo`; its own size when that gives none; `ancho` INT_MAX asks
// for its own size), or none: empty or broken bytes, a picture past the
// bounds above, or one declaring a side above `maxLado`. Safe on any thread.
std::optional<ImagenDecodificada> decodificarATamano(std::span<const std::uint8_t> bytes, int ancho,
                                                     std::optional<int> alto = std::nullopt,
                                                     std::optional<int> maxLado = std::nullopt);
// The same at the size the file's reader makes on its own about the box (a
// JPEG shrinks by halves as it reads, to a size that covers the box or falls
// short by a tenth at most; other formats come whole), for callers that
// scale the picture as they draw it anyway: it spares a second pass over the
// pixels.
std::optional<ImagenDecodificada> decodificarCercaDe(std::span<const std::uint8_t> bytes, int ancho,
                                                     std::optional<int> alto = std::nullopt);
// `decodificarATamano` on the image worker.
Task<std::optional<ImagenDecodificada>> decodificarEnSegundoPlano(std::vector<std::uint8_t> bytes, int ancho,
                                                                  std::optional<int> alto = std::nullopt);
// Only its picture: null when the bytes do not decode.
Task<GObjectPtr<GdkPixbuf>> decodificarATamanoEnSegundoPlano(std::vector<std::uint8_t> bytes, int ancho,
                                                             std::optional<int> alto = std::nullopt);

// The picture's own size, upright, read from its header without decoding its
// pixels; none where `decodificarATamano` would refuse it or the header does
// not read.
std::optional<TamanoOriginal> tamanoDerecho(std::span<const std::uint8_t> bytes);

}  // namespace zavilo
