#pragma once
// Cuts a stream of back-to-back JPEG pictures (as a camera encoder writes
// them to a pipe) into whole frames, from each FF D8 to the next FF D9. The
// buffer stays bounded: bytes with no frame start are dropped past 1 MiB, and
// a frame that grows past 8 MiB without its end is dropped.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zavilo {

class LectorDeCuadrosJpeg {
 public:
  static constexpr std::size_t kSinInicioMaximo = 1024 * 1024;
  static constexpr std::size_t kCuadroMaximo = 8 * 1024 * 1024;

  // Adds a chunk; gives the frames it completed, oldest first.
  std::vector<std::vector<std::uint8_t>> agregar(const std::uint8_t* datos, std::size_t largo);
  // Bytes held for a frame not complete yet.
  std::size_t pendientes() const { return buffer_.size(); }

 private:
  std::vector<std::uint8_t> buffer_;
  std::size_t finBuscadoHasta_ = 0;  // where the search for the end marker resumes
};

}  // namespace zavilo
