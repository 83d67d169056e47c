#pragma once
// Pictures made on the spot for the media tests.

#include <cstdint>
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

}  // namespace zavilo::testing
