/*
 * Passes INT_MAX as the size so that the picture is not shrunk, and moves the pixbuf out of the
 * decoded result.
 */
#include "core/media/primer_cuadro.h"

#include <climits>

#include "core/media/decodificar_a_tamano.h"

namespace zavilo {

GObjectPtr<GdkPixbuf> decodificarPrimerCuadro(std::span<const std::uint8_t> bytes, std::optional<int> maxLado) {
  auto decodificada = decodificarATamano(bytes, INT_MAX, std::nullopt, maxLado);
  return decodificada ? std::move(decodificada->imagen) : nullptr;
}

}  // namespace zavilo
