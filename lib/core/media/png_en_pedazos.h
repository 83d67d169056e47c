#pragma once
// PNG files written from their rows with the deflate split in pieces: each
// piece is compressed alone (on its own thread when there are several) and
// ends on a byte, so the pieces follow one another in the file's one
// stream. Deflate is most of the time of writing a photo, and one core does
// it several times slower than a few.

#include <cstdint>
#include <span>
#include <vector>

namespace zavilo {

// Raw deflate of `datos` at `nivel` (0 to 9), ending on a byte boundary.
std::vector<std::uint8_t> deflarPedazo(std::span<const std::uint8_t> datos, int nivel);

// The Adler-32 of `datos`, continuing from `adler` (1 to start).
std::uint32_t adler32(std::span<const std::uint8_t> datos, std::uint32_t adler = 1);

// An 8-bit RGB (RGBA with `conAlfa`) PNG of `ancho` x `alto` around rows
// already filtered and deflated: `pedazos` in order, each a `deflarPedazo`,
// and `adler` the Adler-32 of all the filtered rows.
std::vector<std::uint8_t> pngDePedazos(int ancho, int alto, bool conAlfa,
                                       const std::vector<std::vector<std::uint8_t>>& pedazos, std::uint32_t adler);

// An 8-bit RGB or RGBA PNG of straight (not premultiplied) rows, `paso`
// bytes apart: each row filtered by the row above, deflated at the fastest
// level in up to four pieces.
std::vector<std::uint8_t> pngDeFilas(const std::uint8_t* filas, int ancho, int alto, int paso, bool conAlfa);

}  // namespace zavilo
