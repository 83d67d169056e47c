#pragma once
// A photo-like 4000 x 3000 JPEG, as a phone camera gives them: smooth
// gradients with fine detail, so decoders and encoders have real work to do.

#include <cstdint>
#include <vector>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "core/runtime/gobject_ptr.h"

namespace zavilo {

inline std::vector<std::uint8_t> fotoGrande(int semilla) {
  auto pixbuf = adoptGObject(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 4000, 3000));
  guint8* pixeles = gdk_pixbuf_get_pixels(pixbuf.get());
  const int fila = gdk_pixbuf_get_rowstride(pixbuf.get());
  for (int y = 0; y < 3000; ++y) {
    for (int x = 0; x < 4000; ++x) {
      guint8* p = pixeles + static_cast<std::size_t>(y) * fila + x * 3;
      p[0] = static_cast<guint8>(x / 16 + semilla * 40);
      p[1] = static_cast<guint8>(y / 12 + ((x ^ y) & 15));
      p[2] = static_cast<guint8>((x + y) / 28 + semilla * 17);
    }
  }
  gchar* buffer = nullptr;
  gsize largo = 0;
  gdk_pixbuf_save_to_buffer(pixbuf.get(), &buffer, &largo, "jpeg", nullptr, "quality", "88", nullptr);
  std::vector<std::uint8_t> bytes(buffer, buffer + largo);
  g_free(buffer);
  return bytes;
}

}  // namespace zavilo
