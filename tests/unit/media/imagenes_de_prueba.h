#pragma once
// Pictures made on the spot for the media tests.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include "core/runtime/gobject_ptr.h"

namespace zavilo::testing {

// An opaque red picture of the given size, encoded as `format`.
inline std::vector<std::uint8_t> imagen(int ancho, int alto, const char* format = "png", bool alfa = false) {
  auto pixbuf = adoptGObject(gdk_pixbuf_new(GDK_COLORSPACE_RGB, alfa, 8, ancho, alto));
  gdk_pixbuf_fill(pixbuf.get(), 0xff0000ff);
  gchar* buffer = nullptr;
  gsize largo = 0;
  EXPECT_TRUE(gdk_pixbuf_save_to_buffer(pixbuf.get(), &buffer, &largo, format, nullptr, nullptr));
  std::vector<std::uint8_t> bytes(buffer, buffer + largo);
  g_free(buffer);
  return bytes;
}

// A 128 x 64 JPEG of four coloured quarters as stored (red, blue on top;
// green, yellow below) carrying an EXIF block whose orientation tag is
// `orientacion` (1 to 8), as a phone writes a photo taken sideways.
inline std::vector<std::uint8_t> fotoConOrientacion(int orientacion) {
  auto pixbuf = adoptGObject(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 128, 64));
  const guint32 cuartos[2][2] = {{0xff0000ff, 0x0000ffff}, {0x00ff00ff, 0xffff00ff}};
  for (int fila = 0; fila < 2; ++fila) {
    for (int columna = 0; columna < 2; ++columna) {
      auto cuarto = adoptGObject(gdk_pixbuf_new_subpixbuf(pixbuf.get(), columna * 64, fila * 32, 64, 32));
      gdk_pixbuf_fill(cuarto.get(), cuartos[fila][columna]);
    }
  }
  gchar* buffer = nullptr;
  gsize largo = 0;
  EXPECT_TRUE(gdk_pixbuf_save_to_buffer(pixbuf.get(), &buffer, &largo, "jpeg", nullptr, "quality", "95", nullptr));
  std::vector<std::uint8_t> jpeg(buffer, buffer + largo);
  g_free(buffer);
  // APP1 right after the start marker: "Exif", a big-endian TIFF header and
  // one directory with the orientation tag (0x0112, a SHORT) alone.
  const std::uint8_t exif[] = {0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0x00, 0x00, 'M', 'M', 0x00, 0x2A,
                               0x00, 0x00, 0x00, 0x08, 0x00, 0x01, 0x01, 0x12, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01,
                               0x00, static_cast<std::uint8_t>(orientacion), 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  jpeg.insert(jpeg.begin() + 2, std::begin(exif), std::end(exif));
  return jpeg;
}

// A colour by name ("rojo", "azul", "verde", "amarillo"), "otro" when it is
// none of them; loose enough for a JPEG's edges.
inline std::string nombreDelColor(int r, int g, int b) {
  const struct {
    const char* nombre;
    int r, g, b;
  } colores[] = {{"rojo", 255, 0, 0}, {"azul", 0, 0, 255}, {"verde", 0, 255, 0}, {"amarillo", 255, 255, 0}};
  for (const auto& c : colores) {
    if (std::abs(r - c.r) < 60 && std::abs(g - c.g) < 60 && std::abs(b - c.b) < 60) return c.nombre;
  }
  return "otro";
}

// The colour of a pixel by name, as above.
inline std::string nombreDelColor(GdkPixbuf* imagen, int x, int y) {
  const guint8* p = gdk_pixbuf_read_pixels(imagen) + y * gdk_pixbuf_get_rowstride(imagen) +
                    x * gdk_pixbuf_get_n_channels(imagen);
  return nombreDelColor(p[0], p[1], p[2]);
}

// The colours at the middle of each quarter of a picture: top left, top
// right, bottom left, bottom right.
inline std::array<std::string, 4> coloresDeLosCuartos(GdkPixbuf* imagen) {
  if (!imagen) return {};
  const int ancho = gdk_pixbuf_get_width(imagen), alto = gdk_pixbuf_get_height(imagen);
  return {nombreDelColor(imagen, ancho / 4, alto / 4), nombreDelColor(imagen, 3 * ancho / 4, alto / 4),
          nombreDelColor(imagen, ancho / 4, 3 * alto / 4), nombreDelColor(imagen, 3 * ancho / 4, 3 * alto / 4)};
}

// The same of encoded picture bytes, read as stored.
inline std::array<std::string, 4> coloresDeLosCuartos(const std::vector<std::uint8_t>& bytes) {
  auto loader = adoptGObject(gdk_pixbuf_loader_new());
  EXPECT_TRUE(gdk_pixbuf_loader_write(loader.get(), bytes.data(), bytes.size(), nullptr));
  EXPECT_TRUE(gdk_pixbuf_loader_close(loader.get(), nullptr));
  return coloresDeLosCuartos(gdk_pixbuf_loader_get_pixbuf(loader.get()));
}

// How `fotoConOrientacion(orientacion)` shows, upright: its quarters' colours
// and its size.
struct FotoDerecha {
  int orientacion;
  std::array<std::string, 4> cuartos;
  int ancho, alto;
};
inline const FotoDerecha kFotosDerechas[] = {
    {1, {"rojo", "azul", "verde", "amarillo"}, 128, 64},
    {6, {"verde", "rojo", "amarillo", "azul"}, 64, 128},
    {8, {"azul", "amarillo", "rojo", "verde"}, 64, 128},
    {3, {"amarillo", "verde", "azul", "rojo"}, 128, 64},
};

}  // namespace zavilo::testing
