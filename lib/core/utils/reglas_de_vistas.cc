/*
 * Computes badge texts, toast sizes, wrapping and scroll limits from plain numbers and strings,
 * with no state between calls.
 */
#include "core/utils/reglas_de_vistas.h"

#include <algorithm>

namespace zavilo {

std::string textoDeInsignia(int cantidad) {
  if (cantidad < 1) return {};
  return cantidad < 100 ? std::to_string(cantidad) : "99+";
}

bool cortaDentroDePalabras(std::string_view texto) {
  constexpr int kPalabraLarga = 20;
  int letras = 0;
  for (const char c : texto) {
    if (c == ' ' || c == '\n' || c == '\t') {
      // Only a space, newline or tab starts a new word, so a hyphenated chain counts as one.
      letras = 0;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++letras > kPalabraLarga) {
      // A byte that continues a UTF-8 character is no letter of its own.
      return true;
    }
  }
  return false;
}

int distanciaInferiorDelToast(int altoDelTeclado, int altoDeLaVentana) {
  if (altoDelTeclado <= 0) return 88;
  // A keyboard of 300 in a window of 480 leaves 180, so the toast sits at 308.
  return altoDelTeclado + (altoDeLaVentana - altoDelTeclado < 208 ? 8 : 88);
}

int anchoDelToast(int anchoDeLaVentana) { return std::clamp(anchoDeLaVentana - 32, 0, 356); }

GeometriaDeFlor GeometriaDeFlor::para(double ancho, double alto) {
  const double s = std::min(ancho, alto) / 24;
  // A 48 x 24 surface gives scale 1 and offsets 12 and 0.
  return {s, (ancho - 24 * s) / 2, (alto - 24 * s) / 2};
}

double desplazamientoTrasArrastrar(double inicio, double dx, double inferior, double superior, double pagina) {
  // Content shorter than the page would put the upper bound under the lower one; the inner max
  // pins the scroll to `inferior`.
  return std::clamp(inicio - dx, inferior, std::max(inferior, superior - pagina));
}

}  // namespace zavilo
