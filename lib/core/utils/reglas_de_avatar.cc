/*
 * Decides the letter and colours of a fallback avatar and tells SVG pictures apart by their URL.
 * coloresDeLetra ties the colour helpers together: a fixed background or a hashed gradient gives
 * the pair, its midpoint is laid over the surface, and the ink is chosen against that result.
 * Channels are handled as 0 to 255 integers and rounded to the nearest.
 */
#include "core/utils/reglas_de_avatar.h"

#include <glib.h>

#include <cmath>
#include <cstdint>
#include <tuple>
#include <memory>

#include "core/utils/utf16.h"

namespace zavilo::avatar {
namespace {

int canal(Argb color, int shift) { return static_cast<int>((color >> shift) & 0xFF); }

Argb armar(int a, int r, int g, int b) {
  return (static_cast<Argb>(a) << 24) | (static_cast<Argb>(r) << 16) | (static_cast<Argb>(g) << 8) |
         static_cast<Argb>(b);
}

Argb puntoMedio(Argb a, Argb b) {
  auto medio = [&](int shift) {
    return static_cast<int>(std::lround((canal(a, shift) + canal(b, shift)) / 2.0));
  };
  return armar(medio(24), medio(16), medio(8), medio(0));
}

}  // namespace

int indiceDeGradiente(std::string_view texto) {
  if (texto.empty()) return 0;
  std::uint32_t h = 0;
  // Masking at every step keeps h within 31 bits, so the remainder is a valid index from 0 to 6.
  // "a" is unit 97, and 97 % 7 picks pair 6.
  for (char16_t unidad : utf16::aUtf16(texto)) h = (h * 31u + unidad) & 0x7FFFFFFFu;
  return static_cast<int>(h % 7u);
}

bool esSvg(std::string_view url) {
  const std::string texto(url);
  std::string camino = texto;
  if (GUri* uri = g_uri_parse(texto.c_str(), G_URI_FLAGS_NONE, nullptr)) {
    // The path belongs to the parsed URI, so it is copied before the unref frees it.
    camino = g_uri_get_path(uri);
    g_uri_unref(uri);
  }
  const std::string minusculas = enMinusculas(camino);
  return minusculas.size() >= 4 && minusculas.compare(minusculas.size() - 4, 4, ".svg") == 0;
}

// Upper-casing can lengthen the text: "ß" becomes "SS", so the result may hold more than one
// character.
std::string letraDe(std::string_view nombre) {
  const std::string primera = primerCaracter(nombre);
  std::unique_ptr<gchar, decltype(&g_free)> mayuscula(
      g_utf8_strup(primera.data(), static_cast<gssize>(primera.size())), &g_free);
  return mayuscula ? std::string(mayuscula.get()) : primera;
}

Argb sobre(Argb color, Argb debajo) {
  const double a = canal(color, 24) / 255.0;
  auto mezcla = [&](int shift) {
    return static_cast<int>(std::lround(canal(color, shift) * a + canal(debajo, shift) * (1 - a)));
  };
  return armar(0xFF, mezcla(16), mezcla(8), mezcla(0));
}

ColoresDeLetra coloresDeLetra(std::string_view letra, std::optional<Argb> fondo, std::optional<Argb> frente,
                              Argb superficie) {
  ColoresDeLetra colores{};
  if (fondo) {
    colores.primero = colores.segundo = *fondo;
  } else {
    std::tie(colores.primero, colores.segundo) = kGradientes[indiceDeGradiente(letra)];
  }
  // The midpoint may be translucent when `fondo` is; compositing makes it opaque, so contrast is
  // measured against a solid colour.
  colores.base = sobre(puntoMedio(colores.primero, colores.segundo), superficie);
  // The asked-for ink stays only from a contrast of 3 up; below that, or without one, inkOn picks
  // it from the base.
  colores.tinta = frente && ZaviloColors::contrast(*frente, colores.base) >= 3.0 ? *frente
                                                                                : ZaviloColors::inkOn(colores.base);
  return colores;
}

}  // namespace zavilo::avatar
