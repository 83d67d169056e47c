#pragma once
// Pictures made on the spot and PNG results read back pixel by pixel.

#include <cstdint>
#include <vector>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include "core/runtime/gobject_ptr.h"

namespace zavilo::testing {

inline std::vector<std::uint8_t> codificar(GdkPixbuf* pixbuf, const char* formato = "png") {
  gchar* buffer = nullptr;
  gsize largo = 0;
  EXPECT_TRUE(gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &largo, formato, nullptr, nullptr));
  std::vector<std::uint8_t> bytes(buffer, buffer + largo);
  g_free(buffer);
  return bytes;
}

// A picture of the given size filled with `rgba`, encoded as `formato`.
inline std::vector<std::uint8_t> lisa(int ancho, int alto, std::uint32_t rgba, const char* formato = "png") {
  auto pixbuf = adoptGObject(gdk_pixbuf_new(GDK_COLORSPACE_RGB, true, 8, ancho, alto));
  gdk_pixbuf_fill(pixbuf.get(), rgba);
  return codificar(pixbuf.get(), formato);
}

// A decoded PNG, read as RGBA.
class Decodificada {
 public:
  explicit Decodificada(const std::vector<std::uint8_t>& png) {
    auto loader = adoptGObject(gdk_pixbuf_loader_new_with_type("png", nullptr));
    EXPECT_TRUE(gdk_pixbuf_loader_write(loader.get(), png.data(), png.size(), nullptr));
    EXPECT_TRUE(gdk_pixbuf_loader_close(loader.get(), nullptr));
    pixbuf_ = retainGObject(gdk_pixbuf_loader_get_pixbuf(loader.get()));
  }
  bool valida() const { return pixbuf_ != nullptr; }
  int ancho() const { return gdk_pixbuf_get_width(pixbuf_.get()); }
  int alto() const { return gdk_pixbuf_get_height(pixbuf_.get()); }
  // 0xRRGGBBAA of one pixel; alpha 255 when the PNG has none.
  std::uint32_t en(int x, int y) const {
    const int canales = gdk_pixbuf_get_n_channels(pixbuf_.get());
    const guchar* p = gdk_pixbuf_read_pixels(pixbuf_.get()) + y * gdk_pixbuf_get_rowstride(pixbuf_.get()) + x * canales;
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           (canales == 4 ? p[3] : 255u);
  }

 private:
  GObjectPtr<GdkPixbuf> pixbuf_;
};

// Pictures whose quadrants have four colours, to see where pixels went.
inline std::vector<std::uint8_t> cuadrantes(int ancho, int alto) {
  auto pixbuf = adoptGObject(gdk_pixbuf_new(GDK_COLORSPACE_RGB, true, 8, ancho, alto));
  const std::uint32_t colores[4] = {0xff0000ff, 0x00ff00ff, 0x0000ffff, 0xffff00ff};
  for (int y = 0; y < alto; ++y) {
    for (int x = 0; x < ancho; ++x) {
      const std::uint32_t c = colores[(y >= alto / 2 ? 2 : 0) + (x >= ancho / 2 ? 1 : 0)];
      guchar* p = gdk_pixbuf_get_pixels(pixbuf.get()) + y * gdk_pixbuf_get_rowstride(pixbuf.get()) + x * 4;
      p[0] = c >> 24, p[1] = (c >> 16) & 0xff, p[2] = (c >> 8) & 0xff, p[3] = c & 0xff;
    }
  }
  return codificar(pixbuf.get());
}

}  // namespace zavilo::testing
