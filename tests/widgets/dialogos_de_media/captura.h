#pragma once
// A view rendered to PNG and read back pixel by pixel; the file stays for a
// look by eye when ZAVILO_GUARDAR_CAPTURAS is set.

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "core/runtime/gobject_ptr.h"
#include "widget_support/arnes.h"

namespace zavilo::testing {

class Captura {
 public:
  Captura(Gtk::Widget& vista, const std::string& nombre)
      : archivo_(std::filesystem::temp_directory_path() /
                 ("zavilo-" + nombre + "-" + std::to_string(getpid()) + ".png")) {
    if (guardarPng(vista, archivo_)) png_ = adoptGObject(gdk_pixbuf_new_from_file(archivo_.c_str(), nullptr));
  }
  ~Captura() {
    if (!std::getenv("ZAVILO_GUARDAR_CAPTURAS")) std::filesystem::remove(archivo_);
  }
  bool valida() const { return png_ != nullptr; }
  std::array<int, 3> pixel(int x, int y) const {
    const guchar* p = gdk_pixbuf_read_pixels(png_.get()) + y * gdk_pixbuf_get_rowstride(png_.get()) +
                      x * gdk_pixbuf_get_n_channels(png_.get());
    return {p[0], p[1], p[2]};
  }

 private:
  std::filesystem::path archivo_;
  GObjectPtr<GdkPixbuf> png_;
};

}  // namespace zavilo::testing
