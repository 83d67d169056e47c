// "/tiles/16/<x>/<y>.png": stand-in map tiles drawn on the spot, so a shared
// location shows a map with no internet. Each tile is a patch of land with a
// street across it at a place taken from its column and row, and a park on
// some; neighbouring tiles meet at their edges like a plain city map.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <charconv>
#include <string>

#include "core/runtime/gobject_ptr.h"
#include "fake_server/fake_workspace_server.h"
#include "fake_server/routes.h"

namespace zavilo::fake {
namespace {

constexpr int kLado = 256;
constexpr long kTeselasPorLado = 1L << 16;

void pintar(GdkPixbuf* imagen, int x0, int y0, int ancho, int alto, guint32 rgb) {
  if (ancho <= 0 || alto <= 0) return;
  auto parte = adoptGObject(gdk_pixbuf_new_subpixbuf(imagen, x0, y0, ancho, alto));
  gdk_pixbuf_fill(parte.get(), (rgb << 8) | 0xffu);
}

std::string tesela(long x, long y) {
  auto imagen = adoptGObject(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, kLado, kLado));
  pintar(imagen.get(), 0, 0, kLado, kLado, 0xF2EFE9);
  if ((x + 2 * y) % 3 == 0) pintar(imagen.get(), 40, 40, 120, 90, 0xC8E6C0);
  // The streets along the tile's edges join the neighbours'; one more
  // crosses each tile at a place of its own.
  const int calle = 60 + static_cast<int>((x * 37 + y * 11) % 130);
  pintar(imagen.get(), 0, 0, kLado, 8, 0xFFFFFF);
  pintar(imagen.get(), 0, 0, 8, kLado, 0xFFFFFF);
  pintar(imagen.get(), calle, 0, 6, kLado, 0xFFFFFF);
  pintar(imagen.get(), 0, calle, kLado, 6, 0xFBE3A6);
  gchar* buffer = nullptr;
  gsize largo = 0;
  if (!gdk_pixbuf_save_to_buffer(imagen.get(), &buffer, &largo, "png", nullptr, nullptr)) return {};
  std::string bytes(buffer, largo);
  g_free(buffer);
  return bytes;
}

// A tile number from its path segment ("123" or "123.png"), inside the zoom's range.
std::optional<long> numero(std::string_view texto) {
  if (texto.ends_with(".png")) texto.remove_suffix(4);
  long valor = -1;
  const auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  if (error != std::errc() || fin != texto.data() + texto.size() || valor < 0 || valor >= kTeselasPorLado)
    return std::nullopt;
  return valor;
}

}  // namespace

void registerTileRoutes(FakeWorkspaceServer& server) {
  server.routes().add("GET", "/tiles/16/{x}/{y}", Access::open, [](FakeRequest& request) {
    const auto x = numero(request.params.at("x"));
    const auto y = numero(request.params.at("y"));
    if (!x || !y || !request.params.at("y").ends_with(".png")) return FakeResponse::error(404, "No hay esa tesela");
    FakeResponse respuesta;
    respuesta.text = tesela(*x, *y);
    respuesta.headers["Content-Type"] = "image/png";
    return respuesta;
  });
}

}  // namespace zavilo::fake
