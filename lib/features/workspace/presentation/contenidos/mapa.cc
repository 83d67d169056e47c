/*
 * Places map tiles by working in pixels of the whole zoom level, where tile n starts at n *
 * kLadoDeTesela. teselasParaCubrir finds the box's edges there and lists the tiles it touches;
 * urlDeTesela then names each one on the current server. The server base is the only shared state.
 */
#include "features/workspace/presentation/contenidos/mapa.h"

#include <algorithm>
#include <cmath>

#include "features/workspace/domain/models/ubicacion.h"

namespace zavilo::contenidos {
namespace {

constexpr long long kTeselasPorLado = 1LL << kZoomDeMapa;

// Returns a reference, so usarServidorDeTeselas replaces the base for every later address.
std::string& servidor() {
  static std::string base = ZAVILO_TILE_BASE_URL;
  return base;
}

}  // namespace

std::vector<ColocacionDeTesela> teselasParaCubrir(double ancho, double alto, double lat, double lng) {
  const auto [tx, ty] = teselaDe(lat, lng);
  const double izquierda = tx * kLadoDeTesela - ancho / 2;
  const double arriba = ty * kLadoDeTesela - alto / 2;
  const auto primeraColumna = static_cast<long long>(std::floor(izquierda / kLadoDeTesela));
  // With tx 100.5 and a width of 300, the box spans pixels 25578 to 25878: columns 99 to 101, the
  // first placed at -234.
  const auto ultimaColumna = static_cast<long long>(std::ceil((izquierda + ancho) / kLadoDeTesela)) - 1;
  const auto primeraFila = static_cast<long long>(std::floor(arriba / kLadoDeTesela));
  const auto ultimaFila = static_cast<long long>(std::ceil((arriba + alto) / kLadoDeTesela)) - 1;
  std::vector<ColocacionDeTesela> teselas;
  for (long long fila = primeraFila; fila <= ultimaFila; ++fila) {
    if (fila < 0 || fila >= kTeselasPorLado) continue;
    for (long long columna = primeraColumna; columna <= ultimaColumna; ++columna) {
      // Column -1 becomes 65535 for the address, while its position uses the unwrapped column.
      const long long x = ((columna % kTeselasPorLado) + kTeselasPorLado) % kTeselasPorLado;
      teselas.push_back({static_cast<double>(fila) * kLadoDeTesela - arriba,
                         static_cast<double>(columna) * kLadoDeTesela - izquierda, static_cast<int>(x),
                         static_cast<int>(fila)});
    }
  }
  return teselas;
}

std::string urlDeTesela(int x, int y) {
  return servidor() + "/" + std::to_string(kZoomDeMapa) + "/" + std::to_string(x) + "/" + std::to_string(y) +
         ".png";
}

void usarServidorDeTeselas(std::string base) { servidor() = std::move(base); }

bool hayServidorDeTeselas() { return !servidor().empty(); }

double radioDePrecision(std::optional<double> metros, double lat, double ancho, double alto) {
  if (!metros) return 0;
  const double r = *metros / metrosPorPixel(lat);
  // In a 300 by 200 box the largest radius shown is 96.
  return r > std::min(ancho, alto) / 2 - 4 ? 0 : r;
}

}  // namespace zavilo::contenidos
