#include "features/workspace/presentation/feed/islas_del_mensaje.h"

#include <algorithm>
#include <array>

#include "core/utils/curvas.h"

namespace zavilo::feed {
namespace {

constexpr double kMargenLateral = 12;
constexpr double kSeparacion = 4;

}  // namespace

std::optional<UbicacionDeIslas> ubicarIslas(bool propio, const Rect& fila, double ancho, double alto,
                                            const Rect& vista) {
  const double arribaVisible = std::max(fila.y, vista.y);
  const double abajoVisible = std::min(fila.abajo(), vista.abajo());
  const double izquierdaVisible = std::max(fila.x, vista.x);
  const double derechaVisible = std::min(fila.derecha(), vista.derecha());
  if (abajoVisible <= arribaVisible || derechaVisible <= izquierdaVisible) return std::nullopt;

  double x = propio ? fila.derecha() - kMargenLateral - ancho : fila.x + kMargenLateral;
  x = std::clamp(x, vista.x, std::max(vista.x, vista.derecha() - ancho));
  if (const double y = fila.y - kSeparacion - alto; y >= vista.y) return UbicacionDeIslas{x, y, true};
  if (const double y = fila.abajo() + kSeparacion; y + alto <= vista.abajo()) return UbicacionDeIslas{x, y, false};
  const double y = std::clamp(arribaVisible + kSeparacion, vista.y, std::max(vista.y, vista.abajo() - alto));
  return UbicacionDeIslas{x, y, false};
}

double anchoDeIslas(double anchoDePantalla) { return std::min(anchoDePantalla - 24, 400.0); }

std::vector<std::string> reaccionesRapidas(const std::optional<std::string>& mia) {
  static const std::array<std::string, 3> kUsuales{"\U0001F44D", "\u2764\uFE0F", "\U0001F602"};
  std::vector<std::string> lista(kUsuales.begin(), kUsuales.end());
  if (!mia || mia->empty() || std::find(lista.begin(), lista.end(), *mia) != lista.end()) return lista;
  lista.back() = *mia;
  return lista;
}

bool islaConRotulo(double anchoOfrecido, bool conReacciones, double anchoConRotulo) {
  return (conReacciones ? anchoOfrecido - 192 : anchoOfrecido) >= anchoConRotulo;
}

Aparicion aparicionDe(Isla isla, double animacion, bool arriba) {
  const double desde = isla == Isla::tarea ? 0 : 0.25;
  const double hasta = isla == Isla::tarea ? 0.75 : 1;
  const double v = salidaCubica((animacion - desde) / (hasta - desde));
  // Above the message an island rises out of it; below, it drops out of it.
  return {v, 0.92 + 0.08 * v, (1 - v) * 6 * (arriba ? 1 : -1)};
}

LecturaDeSeleccion leerSeleccion(bool modo, bool marcable, bool contenida, std::size_t cantidad) {
  LecturaDeSeleccion lectura;
  lectura.modo = modo;
  lectura.seleccionada = modo && marcable && contenida;
  lectura.solaEsta = lectura.seleccionada && cantidad == 1;
  return lectura;
}

}  // namespace zavilo::feed
