#include "core/media/decodificar_a_tamano.h"

#include "core/media/trabajador_de_imagenes.h"

namespace zavilo {
namespace {

struct Pedido {
  int ancho;
  std::optional<int> alto;
  TamanoOriginal original;
  bool reducida = false;
};

void alConocerTamano(GdkPixbufLoader* loader, int ancho, int alto, gpointer data) {
  auto* pedido = static_cast<Pedido*>(data);
  pedido->original = {static_cast<double>(ancho), static_cast<double>(alto)};
  if (auto objetivo = tamanoObjetivo(ancho, alto, pedido->ancho, pedido->alto)) {
    gdk_pixbuf_loader_set_size(loader, objetivo->ancho, objetivo->alto);
    pedido->reducida = true;
  }
}

}  // namespace

std::optional<ImagenDecodificada> decodificarATamano(std::span<const std::uint8_t> bytes, int ancho,
                                                     std::optional<int> alto, bool orientar) {
  if (bytes.empty()) return std::nullopt;
  Pedido pedido{ancho, alto, {}};
  auto loader = adoptGObject(gdk_pixbuf_loader_new());
  g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(alConocerTamano), &pedido);
  GError* error = nullptr;
  const bool escrito = gdk_pixbuf_loader_write(loader.get(), bytes.data(), bytes.size(), &error);
  // Closed on every path; a failed close means a broken picture.
  const bool cerrado = gdk_pixbuf_loader_close(loader.get(), escrito ? &error : nullptr);
  g_clear_error(&error);
  GdkPixbuf* cuadro = gdk_pixbuf_loader_get_pixbuf(loader.get());
  if (!escrito || !cerrado || !cuadro) return std::nullopt;
  ImagenDecodificada decodificada;
  GdkPixbufAnimation* animacion = gdk_pixbuf_loader_get_animation(loader.get());
  decodificada.animada = animacion && !gdk_pixbuf_animation_is_static_image(animacion);
  decodificada.imagen = orientar ? adoptGObject(gdk_pixbuf_apply_embedded_orientation(cuadro)) : retainGObject(cuadro);
  if (!decodificada.imagen) return std::nullopt;
  decodificada.original = pedido.original;
  decodificada.reducida = pedido.reducida;
  return decodificada;
}

Task<std::optional<ImagenDecodificada>> decodificarEnSegundoPlano(std::vector<std::uint8_t> bytes, int ancho,
                                                                  std::optional<int> alto) {
  return trabajadorDeImagenes().run(
      [bytes = std::move(bytes), ancho, alto] { return decodificarATamano(bytes, ancho, alto); });
}

Task<GObjectPtr<GdkPixbuf>> decodificarATamanoEnSegundoPlano(std::vector<std::uint8_t> bytes, int ancho,
                                                             std::optional<int> alto) {
  auto decodificada = co_await decodificarEnSegundoPlano(std::move(bytes), ancho, alto);
  co_return decodificada ? std::move(decodificada->imagen) : GObjectPtr<GdkPixbuf>();
}

}  // namespace zavilo
