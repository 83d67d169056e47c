#include "core/media/cuadros_jpeg.h"

#include <algorithm>

namespace zavilo {
namespace {

// The first i >= desde with b[i] = 0xFF and b[i+1] = segundo, or the size.
std::size_t buscar(const std::vector<std::uint8_t>& b, std::size_t desde, std::uint8_t segundo) {
  for (std::size_t i = desde; i + 1 < b.size(); ++i)
    if (b[i] == 0xFF && b[i + 1] == segundo) return i;
  return b.size();
}

}  // namespace

std::vector<std::vector<std::uint8_t>> LectorDeCuadrosJpeg::agregar(const std::uint8_t* datos, std::size_t largo) {
  std::vector<std::vector<std::uint8_t>> cuadros;
  buffer_.insert(buffer_.end(), datos, datos + largo);
  while (true) {
    const std::size_t inicio = buscar(buffer_, 0, 0xD8);
    if (inicio == buffer_.size()) {
      if (buffer_.size() > kSinInicioMaximo) buffer_.clear();
      finBuscadoHasta_ = 0;
      break;
    }
    if (inicio > 0) {
      // Bytes before the frame's start never belong to a frame.
      buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(inicio));
      finBuscadoHasta_ = 0;
    }
    const std::size_t fin = buscar(buffer_, std::max<std::size_t>(finBuscadoHasta_, 2), 0xD9);
    if (fin == buffer_.size()) {
      // The rest arrives later; the last byte may be the first of the marker.
      finBuscadoHasta_ = buffer_.size() > 2 ? buffer_.size() - 1 : 0;
      if (buffer_.size() > kCuadroMaximo) {
        buffer_.clear();
        finBuscadoHasta_ = 0;
      }
      break;
    }
    cuadros.emplace_back(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(fin + 2));
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(fin + 2));
    finBuscadoHasta_ = 0;
  }
  return cuadros;
}

}  // namespace zavilo
