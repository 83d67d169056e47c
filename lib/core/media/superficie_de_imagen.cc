#include "core/media/superficie_de_imagen.h"

#include "core/media/primer_cuadro.h"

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

std::vector<std::uint8_t> pngDeSuperficie(cairo_surface_t* superficie) {
  std::vector<std::uint8_t> salida;
  auto escribir = [](void* destino, const unsigned char* datos, unsigned int largo) {
    auto* v = static_cast<std::vector<std::uint8_t>*>(destino);
    v->insert(v->end(), datos, datos + largo);
    return CAIRO_STATUS_SUCCESS;
  };
  if (cairo_surface_write_to_png_stream(superficie, escribir, &salida) != CAIRO_STATUS_SUCCESS) return {};
  return salida;
}

void usarColor(cairo_t* cr, std::uint32_t color, double alfa) {
  cairo_set_source_rgba(cr, ((color >> 16) & 0xff) / 255.0, ((color >> 8) & 0xff) / 255.0, (color & 0xff) / 255.0,
                        alfa * ((color >> 24) & 0xff) / 255.0);
}

}  // namespace zavilo
