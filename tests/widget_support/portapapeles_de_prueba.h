#pragma once
// A clipboard whose text and picture the test sets, and a small PNG to put
// on it.

#include <gdkmm/pixbuf.h>

#include <optional>
#include <string>

#include "core/desktop/portapapeles.h"

namespace zavilo::testing {

class PortapapelesDePrueba : public Portapapeles {
 public:
  std::optional<std::string> texto;
  std::optional<std::string> imagen;
  void setText(const std::string& t) override { texto = t; }
  Task<std::optional<std::string>> readText() override { co_return texto; }
  Task<std::optional<std::string>> readImage() override { co_return imagen; }
};

inline std::string pngDePrueba() {
  auto pixbuf = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, 4, 4);
  pixbuf->fill(0x3366ccff);
  gchar* buffer = nullptr;
  gsize largo = 0;
  pixbuf->save_to_buffer(buffer, largo, "png");
  std::string bytes(buffer, largo);
  g_free(buffer);
  return bytes;
}

}  // namespace zavilo::testing
