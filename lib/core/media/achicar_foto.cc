/*
 * Turns a JPEG or PNG into a smaller one of the same format in three steps: decode upright at the
 * target width, flatten to tight RGBA, encode through gdk-pixbuf. The encoder throws on failure,
 * while the shrinking path catches that and returns an empty result, so its caller can keep the
 * original bytes. The asynchronous variants run the same functions on the image worker.
 */
#include "core/media/achicar_foto.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "core/media/decodificar_a_tamano.h"
#include "core/media/trabajador_de_imagenes.h"

namespace zavilo {
namespace {

bool esJpeg(std::span<const std::uint8_t> b) { return b.size() > 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

bool esPng(std::span<const std::uint8_t> b) {
  return b.size() > 8 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G';
}

// Raw RGBA rows without padding, whatever the picture's own layout.
Bytes rgbaDe(GdkPixbuf* imagen) {
  // Both branches leave one owned reference, so the single unref at the end fits either; a picture
  // that already has alpha is not copied here.
  GdkPixbuf* conAlfa = gdk_pixbuf_get_has_alpha(imagen) ? g_object_ref(imagen)
                                                       : gdk_pixbuf_add_alpha(imagen, FALSE, 0, 0, 0);
  if (!conAlfa) return {};
  const int ancho = gdk_pixbuf_get_width(conAlfa);
  const int alto = gdk_pixbuf_get_height(conAlfa);
  const int fila = gdk_pixbuf_get_rowstride(conAlfa);
  const guint8* pixeles = gdk_pixbuf_read_pixels(conAlfa);
  Bytes rgba(static_cast<std::size_t>(ancho) * alto * 4);
  // Copied row by row because the rowstride may exceed ancho * 4: 3 pixels need 12 bytes, and a
  // stride of 16 would leave 4 stray bytes per row.
  for (int y = 0; y < alto; ++y)
    std::memcpy(rgba.data() + static_cast<std::size_t>(y) * ancho * 4, pixeles + static_cast<std::size_t>(y) * fila,
                static_cast<std::size_t>(ancho) * 4);
  g_object_unref(conAlfa);
  return rgba;
}

}  // namespace

Bytes codificarRgba(const PedidoRgba& pedido) {
  // gdk_pixbuf_new_from_data takes no length, so a short buffer has to be rejected here or the
  // encoder would read past its end.
  if (pedido.ancho < 1 || pedido.alto < 1 ||
      pedido.rgba.size() < static_cast<std::size_t>(pedido.ancho) * pedido.alto * 4)
    throw std::invalid_argument("los píxeles no llenan la imagen");
  // The pixbuf borrows these pixels without copying them; the heap copy lives until the pixbuf is
  // finalized and its destroy callback deletes it.
  auto* copia = new Bytes(pedido.rgba);
  auto imagen = adoptGObject(gdk_pixbuf_new_from_data(
      copia->data(), GDK_COLORSPACE_RGB, TRUE, 8, pedido.ancho, pedido.alto, pedido.ancho * 4,
      [](guchar*, gpointer data) { delete static_cast<Bytes*>(data); }, copia));
  gchar* buffer = nullptr;
  gsize largo = 0;
  GError* error = nullptr;
  const std::string calidad = std::to_string(pedido.calidad.value_or(0));
  const bool hecho = pedido.calidad ? gdk_pixbuf_save_to_buffer(imagen.get(), &buffer, &largo, "jpeg", &error,
                                                                "quality", calidad.c_str(), nullptr)
                                    : gdk_pixbuf_save_to_buffer(imagen.get(), &buffer, &largo, "png", &error, nullptr);
  if (!hecho) {
    std::string texto = error ? error->message : "sin detalle";
    g_clear_error(&error);
    throw std::runtime_error("no se pudo codificar la imagen: " + texto);
  }
  Bytes salida(buffer, buffer + largo);
  g_free(buffer);
  return salida;
}

Task<Bytes> codificarRgbaEnSegundoPlano(PedidoRgba pedido) {
  return trabajadorDeImagenes().run([pedido = std::move(pedido)] { return codificarRgba(pedido); });
}

std::optional<Bytes> achicarFotoAhora(std::span<const std::uint8_t> bytes, int ancho, int calidad) {
  const bool jpeg = esJpeg(bytes);
  if (!jpeg && !esPng(bytes)) return std::nullopt;
  try {
    // Decoded upright: the copy needs no orientation tag, which gdk-pixbuf does not write.
    auto foto = decodificarATamano(bytes, ancho);
    if (!foto || !foto->reducida || foto->animada) return std::nullopt;
    // PedidoRgba declares alto before ancho, so the height comes first here.
    PedidoRgba pedido{gdk_pixbuf_get_height(foto->imagen.get()), gdk_pixbuf_get_width(foto->imagen.get()),
                      jpeg ? std::optional(calidad) : std::nullopt, rgbaDe(foto->imagen.get())};
    // The decoded picture is released before encoding, which makes its own copy of the pixels and
    // would otherwise add to the peak.
    foto->imagen.reset();
    if (pedido.rgba.empty()) return std::nullopt;
    Bytes salida = codificarRgba(pedido);
    if (salida.size() >= bytes.size()) return std::nullopt;
    return salida;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

Task<std::optional<Bytes>> achicarFoto(Bytes bytes, int ancho, int calidad) {
  return trabajadorDeImagenes().run(
      [bytes = std::move(bytes), ancho, calidad] { return achicarFotoAhora(bytes, ancho, calidad); });
}

}  // namespace zavilo
