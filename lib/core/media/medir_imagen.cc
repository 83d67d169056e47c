#include "core/media/medir_imagen.h"

#include "core/media/primer_cuadro.h"
#include "core/media/trabajador_de_imagenes.h"

namespace zavilo {

std::optional<TamanoDeImagen> medirImagen(std::span<const std::uint8_t> bytes) {
  auto cuadro = decodificarPrimerCuadro(bytes);
  if (!cuadro) return std::nullopt;
  TamanoDeImagen tamano{gdk_pixbuf_get_height(cuadro.get()), gdk_pixbuf_get_width(cuadro.get())};
  if (tamano.alto < 1 || tamano.ancho < 1) return std::nullopt;
  return tamano;
}

Task<std::optional<TamanoDeImagen>> medirImagenEnSegundoPlano(std::vector<std::uint8_t> bytes) {
  return trabajadorDeImagenes().run([bytes = std::move(bytes)] { return medirImagen(bytes); });
}

}  // namespace zavilo
