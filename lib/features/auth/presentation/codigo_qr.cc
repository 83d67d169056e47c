/*
 * Encodes a text once, when the widget is built, and paints the stored matrix of dark and light
 * modules on each draw. A failed encoding is passed on as an empty matrix, which the draw turns
 * into a plain white area.
 */
#include "features/auth/presentation/codigo_qr.h"

#include <qrencode.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace zavilo {

MatrizQr codificarQr(const std::string& texto) {
  const std::unique_ptr<QRcode, decltype(&QRcode_free)> codigo(
      QRcode_encodeData(static_cast<int>(texto.size()), reinterpret_cast<const unsigned char*>(texto.data()), 0,
                        QR_ECLEVEL_M),
      &QRcode_free);
  if (!codigo) return {};
  MatrizQr matriz{codigo->width, {}};
  const int total = codigo->width * codigo->width;
  matriz.oscuros.reserve(total);
  // libqrencode packs several flags into each byte; only the lowest bit says whether the module is
  // dark.
  for (int i = 0; i < total; ++i) matriz.oscuros.push_back((codigo->data[i] & 1) != 0);
  return matriz;
}

CodigoQr::CodigoQr(const std::string& texto, int lado) : texto_(texto), matriz_(codificarQr(texto)) {
  set_size_request(lado, lado);
  set_name("codigo-qr");
  get_accessible()->set_name("Código QR de vinculación");
}

bool CodigoQr::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double lado = std::min(get_allocated_width(), get_allocated_height());
  cr->set_source_rgb(1, 1, 1);
  cr->paint();
  if (matriz_.lado == 0) return true;
  // Whole pixels per module keep the edges crisp for a camera.
  const double modulo = std::max(1.0, std::floor(lado / matriz_.lado));
  // What the whole-pixel modules leave over is split evenly. With a side of 220 and 33 modules,
  // each module takes 6 pixels and the margin is floor((220 - 198) / 2) = 11.
  const double margen = std::floor((lado - modulo * matriz_.lado) / 2);
  cr->translate(margen, margen);
  cr->set_source_rgb(0, 0, 0);
  for (int fila = 0; fila < matriz_.lado; ++fila) {
    for (int columna = 0; columna < matriz_.lado; ++columna) {
      if (matriz_.oscuros[fila * matriz_.lado + columna]) cr->rectangle(columna * modulo, fila * modulo, modulo, modulo);
    }
  }
  cr->fill();
  return true;
}

}  // namespace zavilo
