/*
 * Computes sizes and positions for a bubble's column, its footer row and its text with the time.
 * Each function measures the parts first, derives the total from them, and then places the parts
 * inside it.
 */
#include "features/workspace/presentation/feed/disposicion_de_burbuja.h"

#include <algorithm>
#include <cmath>

namespace zavilo::feed {

Tamano Restricciones::ajustar(Tamano t) const {
  // `std::clamp` needs its low bound not above its high one; when the limits cross, the minimum
  // wins.
  return {std::clamp(t.ancho, minAncho, std::max(minAncho, maxAncho)),
          std::clamp(t.alto, minAlto, std::max(minAlto, maxAlto))};
}

ColumnaMedida medirColumna(const std::vector<ParteDeColumna>& partes, const Restricciones& restricciones) {
  ColumnaMedida columna;
  double ancho = 0;
  for (const auto& parte : partes) {
    columna.partes.push_back(parte.medir(restricciones.maxAncho));
    ancho = std::max(ancho, columna.partes.back().ancho);
  }
  ancho = std::clamp(ancho, restricciones.minAncho, std::max(restricciones.minAncho, restricciones.maxAncho));
  double y = 0;
  for (std::size_t i = 0; i < partes.size(); ++i) {
    // The final width is known after the first pass, so a stretched part is measured again: its
    // height may change with the width.
    if (partes[i].estirar) columna.partes[i] = {ancho, partes[i].medir(ancho).alto};
    columna.arriba.push_back(y);
    y += columna.partes[i].alto;
  }
  columna.tamano = restricciones.ajustar({ancho, y});
  return columna;
}

PieMedido disponerPie(const std::vector<Tamano>& partes) {
  PieMedido pie;
  double alto = 0;
  for (const Tamano& parte : partes) alto = std::max(alto, std::ceil(parte.alto));
  double x = 0;
  for (const Tamano& parte : partes) {
    // The gap goes before each part but the first, so none trails at the end.
    if (!pie.x.empty()) x += kSeparacionDelPie;
    pie.x.push_back(x);
    // With a tallest part of 16, one of 11 sits at floor(5 / 2) = 2.
    pie.y.push_back(std::floor((alto - std::ceil(parte.alto)) / 2));
    x += std::ceil(parte.ancho);
  }
  pie.tamano = {x, alto};
  return pie;
}

TextoConHoraMedido medirTextoConHora(const MedidorDeTexto& medidor, Tamano hora, const Restricciones& restricciones) {
  const TextoMedido texto = medidor(restricciones.maxAncho);
  const double fin = texto.finDelUltimoRenglon;
  TextoConHoraMedido medido;
  // With a maximum of 200 and a time 40 wide, a last line ending at 150 needs 196 and fits; one
  // ending at 160 needs 206, so the time goes below.
  medido.horaAlLado = fin + kSeparacionDeHora + hora.ancho <= restricciones.maxAncho;
  Tamano tamano;
  if (medido.horaAlLado) {
    tamano = {std::max(texto.tamano.ancho, fin + kSeparacionDeHora + hora.ancho),
              std::max(texto.tamano.alto, hora.alto)};
  } else {
    tamano = {std::max(texto.tamano.ancho, hora.ancho), texto.tamano.alto + hora.alto};
  }
  medido.tamano = restricciones.ajustar(tamano);
  // Placed from the adjusted size, so the time stays in the corner even when a minimum widens the
  // bubble.
  medido.xHora = medido.tamano.ancho - hora.ancho;
  medido.yHora = medido.tamano.alto - hora.alto;
  return medido;
}

Tamano tamanoSecoDeTextoConHora(const MedidorDeTexto& medidor, Tamano hora, const Restricciones& restricciones) {
  const TextoMedido texto = medidor(restricciones.maxAncho);
  return restricciones.ajustar({std::max(texto.tamano.ancho, hora.ancho), texto.tamano.alto + hora.alto});
}

}  // namespace zavilo::feed
