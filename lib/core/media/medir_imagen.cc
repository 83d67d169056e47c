/*
 * Measures encoded pictures through tamanoDerecho, either directly or on the image worker.
 */
#include "core/media/medir_imagen.h"

#include "core/media/decodificar_a_tamano.h"
#include "core/media/trabajador_de_imagenes.h"

namespace zavilo {

std::optional<TamanoDeImagen> medirImagen(std::span<const std::uint8_t> bytes) {
  auto tamano = tamanoDerecho(bytes);
  if (!tamano || tamano->ancho < 1 || tamano->alto < 1) return std::nullopt;
  // Height comes first in TamanoDeImagen.
  return TamanoDeImagen{static_cast<int>(tamano->alto), static_cast<int>(tamano->ancho)};
}

Task<std::optional<TamanoDeImagen>> medirImagenEnSegundoPlano(std::vector<std::uint8_t> bytes) {
  // The closure owns the bytes, since medirImagen only views them.
  return trabajadorDeImagenes().run([bytes = std::move(bytes)] { return medirImagen(bytes); });
}

}  // namespace zavilo
