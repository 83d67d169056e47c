#include "core/media/superficie_de_imagen.h"

#include "core/media/primer_cuadro.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "core/runtime/gobject_ptr.h"

namespace zavilo {

Superficie superficieNueva(int ancho, int alto) {
  Superficie s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ancho, alto));
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return s;
}

Superficie superficieDeBytes(std::span<const std::uint8_t> bytes) {
  auto cuadro = decodificarPrimerCuadro(bytes);
  if (!cuadro) return nullptr;
  const int ancho = gdk_pixbuf_get_width(cuadro.get());
  const int alto = gdk_pixbuf_get_height(cuadro.get());
  const int canales = gdk_pixbuf_get_n_channels(cuadro.get());
  const bool alfa = gdk_pixbuf_get_has_alpha(cuadro.get());
  const int paso = gdk_pixbuf_get_rowstride(cuadro.get());
  const guchar* origen = gdk_pixbuf_read_pixels(cuadro.get());
  auto s = superficieNueva(ancho, alto);
  if (!s) return nullptr;
  cairo_surface_flush(s.get());
  unsigned char* destino = cairo_image_surface_get_data(s.get());
  const int pasoDestino = cairo_image_surface_get_stride(s.get());
  for (int y = 0; y < alto; ++y) {
    const guchar* fila = origen + static_cast<std::ptrdiff_t>(y) * paso;
    auto* salida = reinterpret_cast<std::uint32_t*>(destino + static_cast<std::ptrdiff_t>(y) * pasoDestino);
    for (int x = 0; x < ancho; ++x) {
      const guchar* p = fila + static_cast<std::ptrdiff_t>(x) * canales;
      const std::uint32_t a = alfa ? p[3] : 255;
      // Cairo keeps colour multiplied by alpha; gdk-pixbuf does not.
      auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      salida[x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
    }
  }
  cairo_surface_mark_dirty(s.get());
  return s;
}

namespace {

// The surface's premultiplied native-endian ARGB as straight RGBA.
GObjectPtr<GdkPixbuf> pixbufDeSuperficie(cairo_surface_t* superficie) {
  cairo_surface_flush(superficie);
  if (cairo_image_surface_get_format(superficie) != CAIRO_FORMAT_ARGB32) return nullptr;
  const int ancho = cairo_image_surface_get_width(superficie), alto = cairo_image_surface_get_height(superficie);
  auto imagen = adoptGObject(gdk_pixbuf_new(GDK_COLORSPACE_RGB, true, 8, ancho, alto));
  if (!imagen) return nullptr;
  const unsigned char* origen = cairo_image_surface_get_data(superficie);
  const int pasoOrigen = cairo_image_surface_get_stride(superficie);
  guchar* destino = gdk_pixbuf_get_pixels(imagen.get());
  const int pasoDestino = gdk_pixbuf_get_rowstride(imagen.get());
  for (int y = 0; y < alto; ++y) {
    const auto* fila = reinterpret_cast<const std::uint32_t*>(origen + y * pasoOrigen);
    guchar* salida = destino + y * pasoDestino;
    for (int x = 0; x < ancho; ++x, salida += 4) {
      const std::uint32_t p = fila[x];
      const unsigned a = p >> 24;
      auto canal = [a](unsigned c) { return static_cast<guchar>(a == 0 ? 0 : (c * 255 + a / 2) / a); };
      salida[0] = canal((p >> 16) & 0xff);
      salida[1] = canal((p >> 8) & 0xff);
      salida[2] = canal(p & 0xff);
      salida[3] = static_cast<guchar>(a);
    }
  }
  return imagen;
}

}  // namespace

std::vector<std::uint8_t> pngDeSuperficie(cairo_surface_t* superficie) {
  // Through gdk-pixbuf rather than cairo's own writer, which offers no zlib
  // level: at camera sizes compression was most of an edit's time.
  GObjectPtr<GdkPixbuf> imagen = pixbufDeSuperficie(superficie);
  if (!imagen) return {};
  gchar* buffer = nullptr;
  gsize largo = 0;
  // Level 3 of 9: half the time of the default for a file about a quarter
  // larger, on a picture that is about to be uploaded anyway.
  if (!gdk_pixbuf_save_to_buffer(imagen.get(), &buffer, &largo, "png", nullptr, "compression", "3", nullptr))
    return {};
  std::vector<std::uint8_t> salida(buffer, buffer + largo);
  g_free(buffer);
  return salida;
}

void usarColor(cairo_t* cr, std::uint32_t color, double alfa) {
  cairo_set_source_rgba(cr, ((color >> 16) & 0xff) / 255.0, ((color >> 8) & 0xff) / 255.0, (color & 0xff) / 255.0,
                        alfa * ((color >> 24) & 0xff) / 255.0);
}

}  // namespace zavilo
