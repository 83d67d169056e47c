#include "core/media/primer_cuadro.h"

#include <algorithm>

namespace zavilo {
namespace {

struct Cabecera {
  std::optional<int> maxLado;
  bool demasiadoGrande = false;
};

// The bytes go to the decoder in slices, so an oversized picture is refused
// once its header has been read, not after all its pixels.
constexpr std::size_t kTajada = 64 * 1024;

// Runs once the decoder knows the declared size.
void alConocerTamano(GdkPixbufLoader*, int ancho, int alto, gpointer data) {
  auto* cabecera = static_cast<Cabecera*>(data);
  if (cabecera->maxLado && (ancho > *cabecera->maxLado || alto > *cabecera->maxLado)) cabecera->demasiadoGrande = true;
}

}  // namespace

GObjectPtr<GdkPixbuf> decodificarPrimerCuadro(std::span<const std::uint8_t> bytes, std::optional<int> maxLado) {
  if (bytes.empty()) return nullptr;
  Cabecera cabecera{maxLado};
  auto loader = adoptGObject(gdk_pixbuf_loader_new());
  g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(alConocerTamano), &cabecera);
  GError* error = nullptr;
  bool escrito = true;
  for (std::size_t desde = 0; escrito && !cabecera.demasiadoGrande && desde < bytes.size(); desde += kTajada) {
    const std::size_t largo = std::min(kTajada, bytes.size() - desde);
    escrito = gdk_pixbuf_loader_write(loader.get(), bytes.data() + desde, largo, &error);
  }
  // The loader must be closed on every path; a failed close means a broken image.
  const bool cerrado = gdk_pixbuf_loader_close(loader.get(), escrito ? &error : nullptr);
  g_clear_error(&error);
  if (!escrito || !cerrado || cabecera.demasiadoGrande) return nullptr;
  return retainGObject(gdk_pixbuf_loader_get_pixbuf(loader.get()));
}

}  // namespace zavilo
