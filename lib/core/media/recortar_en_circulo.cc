/*
 * Turns encoded image bytes into a round PNG in four steps: decode the first frame, take its
 * centred square, scale that to the requested side, and multiply its alpha by the circle's
 * coverage. A step that fails ends the chain with an empty result. The second entry point runs the
 * same chain on the image worker with the default sizes.
 */
#include "core/media/recortar_en_circulo.h"

#include <algorithm>
#include <cmath>

#include "core/media/primer_cuadro.h"
#include "core/media/trabajador_de_imagenes.h"

namespace zavilo {
namespace {

// The centred square of the shorter side, at `lado` x `lado` with 4 channels.
GObjectPtr<GdkPixbuf> cuadradoCentrado(GdkPixbuf* imagen, int lado) {
  // Forces four channels, which the 4-byte steps in enCirculo rely on; alpha already present is
  // kept.
  auto conAlfa = adoptGObject(gdk_pixbuf_add_alpha(imagen, FALSE, 0, 0, 0));
  if (!conAlfa) return nullptr;
  const int ancho = gdk_pixbuf_get_width(conAlfa.get());
  const int alto = gdk_pixbuf_get_height(conAlfa.get());
  const int m = std::min(ancho, alto);
  // A 400 x 300 picture gives the 300 px square at (50, 0). The subpixbuf shares the pixels and
  // holds a reference to its parent, so `conAlfa` may be released on return.
  auto recorte = adoptGObject(gdk_pixbuf_new_subpixbuf(conAlfa.get(), (ancho - m) / 2, (alto - m) / 2, m, m));
  if (!recorte || m == lado) return recorte;
  // Bilinear averages the covered source pixels when shrinking and
  // interpolates linearly when enlarging.
  return adoptGObject(gdk_pixbuf_scale_simple(recorte.get(), lado, lado, GDK_INTERP_BILINEAR));
}

// A transparent `lado` x `lado` image holding the pixels of `cuadrado` inside
// the inscribed circle, faded over a one-pixel edge.
GObjectPtr<GdkPixbuf> enCirculo(GdkPixbuf* cuadrado, int lado) {
  auto salida = adoptGObject(gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, lado, lado));
  if (!salida) return nullptr;
  // A new pixbuf's pixels are uninitialised, and the loop skips those outside the circle.
  gdk_pixbuf_fill(salida.get(), 0);
  // The two strides can differ: an unscaled square still has the row stride of the whole picture.
  const int filaOrigen = gdk_pixbuf_get_rowstride(cuadrado);
  const int filaDestino = gdk_pixbuf_get_rowstride(salida.get());
  const guint8* origen = gdk_pixbuf_read_pixels(cuadrado);
  guint8* destino = gdk_pixbuf_get_pixels(salida.get());
  // Distances are taken between pixel centres: for a side of 160 the middle is 79.5.
  const double centro = (lado - 1) / 2.0;
  for (int y = 0; y < lado; ++y) {
    for (int x = 0; x < lado; ++x) {
      // With a side of 160, pixels up to 79.5 from the middle count whole, one at 80 counts half
      // and from 80.5 on none.
      const double cobertura =
          std::clamp(lado / 2.0 - std::hypot(x - centro, y - centro) + 0.5, 0.0, 1.0);
      if (cobertura <= 0.0) continue;
      const guint8* de = origen + y * filaOrigen + x * 4;
      guint8* a = destino + y * filaDestino + x * 4;
      a[0] = de[0];
      a[1] = de[1];
      a[2] = de[2];
      // Only alpha is scaled, because pixbuf colours are not premultiplied; transparency in the
      // photo is kept.
      a[3] = static_cast<guint8>(std::lround(de[3] * cobertura));
    }
  }
  return salida;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> recortarEnCirculo(std::span<const std::uint8_t> bytes, int lado,
                                                           int maxLadoOriginal) {
  if (lado < 1) return std::nullopt;
  // Upright, as every decode is.
  auto cuadro = decodificarPrimerCuadro(bytes, maxLadoOriginal);
  if (!cuadro || gdk_pixbuf_get_width(cuadro.get()) < 1 || gdk_pixbuf_get_height(cuadro.get()) < 1)
    return std::nullopt;
  auto cuadrado = cuadradoCentrado(cuadro.get(), lado);
  if (!cuadrado) return std::nullopt;
  auto circulo = enCirculo(cuadrado.get(), lado);
  if (!circulo) return std::nullopt;
  gchar* buffer = nullptr;
  gsize largo = 0;
  GError* error = nullptr;
  if (!gdk_pixbuf_save_to_buffer(circulo.get(), &buffer, &largo, "png", &error, nullptr)) {
    g_clear_error(&error);
    return std::nullopt;
  }
  // The buffer belongs to GLib, so it is copied and then released with g_free.
  std::vector<std::uint8_t> png(buffer, buffer + largo);
  g_free(buffer);
  return png;
}

Task<std::optional<std::vector<std::uint8_t>>> recortarEnCirculoEnSegundoPlano(std::vector<std::uint8_t> bytes) {
  // The closure owns the bytes, so they stay alive until the worker has used them.
  return trabajadorDeImagenes().run([bytes = std::move(bytes)] { return recortarEnCirculo(bytes); });
}

}  // namespace zavilo
