#pragma once
// The built-in sticker pack: its names in display order and where each
// picture sits among the application's assets.

#include <array>
#include <string>
#include <string_view>

namespace zavilo {

// The 24 stickers of the pack, in the order the picker shows them.
inline constexpr std::array<std::string_view, 24> kStickersDelPack = {
    "aplausos", "atencion",     "bicho",        "cafe",          "chincheta", "cohete",
    "festejo",  "fuego",        "fuerza",       "gracias",       "idea",      "importante",
    "listo",    "manos-arriba", "mirando",      "nervios",       "no",        "objetivo",
    "pensando", "pregunta",     "pulgar-abajo", "pulgar-arriba", "reloj",     "risa",
};

// "assets/stickers/twemoji/<name>.png".
std::string rutaDelPack(std::string_view name);

}  // namespace zavilo
