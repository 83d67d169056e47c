/*
 * Converts between colours, their hexadecimal texts and points on a colour wheel. colorEnRueda and
 * posicionEnRueda share the centre and usable radius, so a marker lands where its colour was
 * picked, within the disc.
 */
#include "features/tableros/domain/rueda_de_color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/utils/utf16.h"

namespace zavilo {
namespace {

constexpr double kMargen = 12;

double radioUtil(double lado) { return lado / 2 - kMargen; }

}  // namespace

std::optional<Argb> colorFromHex(std::string_view texto) { return colorDeTexto(trim(texto)); }

std::string colorToHex(Argb color) {
  char texto[8];
  std::snprintf(texto, sizeof texto, "#%06X", static_cast<unsigned>(color & 0xFFFFFF));
  return texto;
}

Argb hsvARgb(const Hsv& color) {
  // Brings any hue, negative ones too, into a sector from 0 to below 6: -30 becomes 330, then 5.5.
  const double h = std::fmod(std::fmod(color.hue, 360) + 360, 360) / 60;
  const double c = color.value * color.saturation;
  const double x = c * (1 - std::fabs(std::fmod(h, 2) - 1));
  const double m = color.value - c;
  return colorDeSector(h, c, x, m, color.alpha);
}

Hsv rgbAHsv(Argb color) {
  const double r = ((color >> 16) & 0xFF) / 255.0, g = ((color >> 8) & 0xFF) / 255.0, b = (color & 0xFF) / 255.0;
  const double maximo = std::max({r, g, b}), minimo = std::min({r, g, b});
  const double croma = maximo - minimo;
  double hue = 0;
  if (croma > 0) {
    // Adding 6 keeps hues just below red positive: pure magenta gives -1 + 6 = 5, so 300 degrees.
    if (maximo == r) hue = std::fmod((g - b) / croma + 6, 6);
    else if (maximo == g) hue = (b - r) / croma + 2;
    else hue = (r - g) / croma + 4;
  }
  return {hue * 60, maximo > 0 ? croma / maximo : 0, maximo, 1};
}

Hsv colorEnRueda(PuntoDeRueda punto, double lado, const Hsv& actual) {
  const double dx = punto.x - lado / 2, dy = punto.y - lado / 2;
  const double r = std::hypot(dx, dy);
  const double radio = radioUtil(lado);
  // A point outside the disc clamps to full saturation, and a wheel too small for its margin
  // avoids dividing by zero.
  Hsv color{actual.hue, radio > 0 ? std::clamp(r / radio, 0.0, 1.0) : 1.0, actual.value, 1};
  if (r >= 0.5) color.hue = std::fmod(std::atan2(dy, dx) * 180 / std::numbers::pi + 360, 360);
  return color;
}

PuntoDeRueda posicionEnRueda(const Hsv& color, double lado) {
  const double h = color.hue * std::numbers::pi / 180;
  const double distancia = radioUtil(lado) * color.saturation;
  return {lado / 2 + std::cos(h) * distancia, lado / 2 + std::sin(h) * distancia};
}

}  // namespace zavilo
