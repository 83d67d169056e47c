#pragma once
// The small map of a location, decided without GTK: which zoom-16 tiles
// cover a box centred on a point (wrapping round the antimeridian, nothing
// past the poles), where each goes, its address on the tile server, and the
// accuracy circle's radius when it fits the box.

#include <optional>
#include <string>
#include <vector>

namespace zavilo::contenidos {

inline constexpr int kZoomDeMapa = 16;
inline constexpr double kLadoDeTesela = 256;

// One tile of the box: its top-left corner in the box and its column and row.
struct ColocacionDeTesela {
  double arriba = 0;
  double izquierda = 0;
  int x = 0;
  int y = 0;
  bool operator==(const ColocacionDeTesela&) const = default;
};

// Row by row, each from left to right.
std::vector<ColocacionDeTesela> teselasParaCubrir(double ancho, double alto, double lat, double lng);

// The tile server's address of a tile ("<base>/16/<x>/<y>.png").
std::string urlDeTesela(int x, int y);
// The tile server in use; tests point it at their own server, or at none
// (an empty base): the map then shows its background only.
void usarServidorDeTeselas(std::string base);
bool hayServidorDeTeselas();

// The circle's radius in pixels: 0 without accuracy or when it would not fit
// (beyond min(ancho, alto) / 2 - 4).
double radioDePrecision(std::optional<double> metros, double lat, double ancho, double alto);

}  // namespace zavilo::contenidos
