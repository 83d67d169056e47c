#pragma once
// The colour wheel's arithmetic and the strict "#RRGGBB" texts of team and
// status colours: a hue and saturation from a point of the disc and back.

#include <optional>
#include <string>
#include <string_view>

#include "core/utils/zavilo_colors.h"

namespace zavilo {

struct Hsv {
  double hue = 0;         // degrees, 0 to below 360
  double saturation = 0;  // 0..1
  double value = 1;       // 0..1
  double alpha = 1;
  bool operator==(const Hsv&) const = default;
};

struct PuntoDeRueda {
  double x = 0;
  double y = 0;
};

// "#" and six hexadecimal digits of either case once trimmed; none otherwise.
std::optional<Argb> colorFromHex(std::string_view texto);
// "#RRGGBB" in upper case; the alpha is dropped.
std::string colorToHex(Argb color);

Argb hsvARgb(const Hsv& color);
// The standard HSV form of an opaque colour; a grey has hue 0.
Hsv rgbAHsv(Argb color);

// The colour at a point of a wheel of side `lado`: saturation by the distance
// to the centre over the usable radius, hue by the angle (clockwise, as y
// grows downward); the very centre keeps `actual`'s hue. Value from `actual`.
Hsv colorEnRueda(PuntoDeRueda punto, double lado, const Hsv& actual);
// Where the marker of `color` sits on a wheel of side `lado`.
PuntoDeRueda posicionEnRueda(const Hsv& color, double lado);

}  // namespace zavilo
