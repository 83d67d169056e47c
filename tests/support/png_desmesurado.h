#pragma once
// A PNG that declares far more pixels than its file holds, as a hostile
// member would send one: every pixel black, so its rows deflate to almost
// nothing (30000 x 30000 in about 2.6 MB). Made on the spot without ever
// holding the rows: one group of zero rows is deflated once and repeated.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/media/png_en_pedazos.h"

namespace zavilo::testing {

// A black RGB PNG declaring `ancho` x `alto`.
inline std::vector<std::uint8_t> pngDesmesurado(int ancho, int alto) {
  const std::size_t fila = 1 + 3 * static_cast<std::size_t>(ancho);  // the filter byte, then the pixels
  const std::size_t filasPorGrupo = std::max<std::size_t>(1, (1u << 20) / fila);
  const std::size_t grupos = static_cast<std::size_t>(alto) / filasPorGrupo;
  const std::size_t resto = static_cast<std::size_t>(alto) % filasPorGrupo;
  std::vector<std::vector<std::uint8_t>> pedazos(grupos,
                                                  deflarPedazo(std::vector<std::uint8_t>(fila * filasPorGrupo), 9));
  if (resto) pedazos.push_back(deflarPedazo(std::vector<std::uint8_t>(fila * resto), 9));
  // The Adler-32 of zeros alone is 1 and their count.
  const std::uint64_t total = fila * static_cast<std::uint64_t>(alto);
  return pngDePedazos(ancho, alto, false, pedazos, static_cast<std::uint32_t>((total % 65521) << 16 | 1));
}

}  // namespace zavilo::testing
