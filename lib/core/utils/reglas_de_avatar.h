#pragma once
// What a person's or group's round avatar shows, without GTK: whether its
// picture is an SVG, the letter of a name, the gradient a letter picks and the
// colours the fallback circle is drawn with.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/utils/zavilo_colors.h"

namespace zavilo::avatar {

// The seven gradient pairs (first colour, second colour), opaque.
inline constexpr std::pair<Argb, Argb> kGradientes[7] = {
    {0xFFF79045, 0xFFF74553}, {0xFF53F745, 0xFF45ACF7}, {0xFFEA45F7, 0xFF45ACF7}, {0xFFFDF52A, 0xFFF79045},
    {0xFF45ACF7, 0xFFEA45F7}, {0xFF53F745, 0xFFFDF52A}, {0xFFF74553, 0xFFEA45F7},
};

// The pair a text picks: a 31-multiplier hash over its UTF-16 code units,
// kept to 31 bits, modulo 7; the empty text picks pair 0.
int indiceDeGradiente(std::string_view texto);

// The URL names an SVG file: its path (the whole text when it does not parse
// as a URI), lower-cased, ends with ".svg"; a query or fragment does not hide
// the extension.
bool esSvg(std::string_view url);

// The letter of a name: its first grapheme after trimming, upper-cased, or
// "?" for a blank name.
std::string letraDe(std::string_view nombre);

// The colours of the fallback circle with a letter.
struct ColoresDeLetra {
  Argb primero;  // gradient from the top-left corner...
  Argb segundo;  // ...to the bottom-right one; also the shadow's colour
  Argb base;     // the pair's midpoint over the surface
  Argb tinta;    // the letter's colour
};
ColoresDeLetra coloresDeLetra(std::string_view letra, std::optional<Argb> fondo, std::optional<Argb> frente,
                              Argb superficie);

// `color` composited over the opaque `debajo` by its own alpha.
Argb sobre(Argb color, Argb debajo);

// The side of the content inside the status ring: the 2.5-wide ring and the
// 3.5 inset on every side come off the avatar's diameter.
inline double ladoDentroDelAnillo(double radio) { return 2 * radio - 2 * (2.5 + 3.5); }

}  // namespace zavilo::avatar
