/*
 * Draws SVG bytes into a pixbuf with librsvg and shows the result clipped to a circle.
 * `construirAvatarSvg` makes the widget, which is tied to the one loader that `avataresSvg` shares
 * among them all. That loader is built with `dibujarAvatarSvg` as its drawing function, and the
 * widget paints only once it has an image.
 */
#include "core/widgets/avatar_svg_impl.h"

#include <librsvg/rsvg.h>

#include <gdk/gdk.h>

#include <algorithm>
#include <cmath>

#include "core/media/superficie_de_imagen.h"
#include "core/widgets/imagen_de_red.h"

namespace zavilo {
namespace {

// Larger than any avatar is ever shown, so a hostile size cannot ask for a
// huge canvas.
constexpr int kLadoMaximo = 1024;

// The SVG square; empty until its picture is there.
class DibujoSvg : public ImagenDeRed {
 public:
  DibujoSvg(std::string url, int lado, AlmacenDeImagenes& almacen)
      : ImagenDeRed(Opciones{.url = std::move(url), .almacen = &almacen, .ancho = lado, .alto = lado},
                    avataresSvg()) {
    set_name("avatar-svg-dibujo");
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    // Nothing but the raised circle under it until the picture arrives.
    if (!tieneImagen()) return true;
    const double w = get_allocated_width(), h = get_allocated_height();
    // Drops any current point, which `arc` would otherwise join to the circle with a line.
    cr->begin_new_sub_path();
    cr->arc(w / 2, h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
    cr->clip();
    return ImagenDeRed::on_draw(cr);
  }
};

}  // namespace

Gtk::Widget& construirAvatarSvg(const std::string& url, double lado, AlmacenDeImagenes& almacen) {
  return *Gtk::make_managed<DibujoSvg>(url, static_cast<int>(std::lround(lado)), almacen);
}

std::optional<ImagenDecodificada> dibujarAvatarSvg(std::span<const std::uint8_t> bytes, int ancho,
                                                   std::optional<int> alto) {
  // Each side is clamped by itself: 2000 with no height gives 1024 x 1024, and 0 becomes 1.
  const int w = std::clamp(ancho, 1, kLadoMaximo), h = std::clamp(alto.value_or(ancho), 1, kLadoMaximo);
  if (bytes.empty()) return std::nullopt;
  GError* error = nullptr;
  auto svg = adoptGObject(rsvg_handle_new_from_data(bytes.data(), bytes.size(), &error));
  // Also sets `error` back to null, as the render call below needs before it can reuse it.
  g_clear_error(&error);
  if (!svg) return std::nullopt;
  double propioAncho = 0, propioAlto = 0;
  // A drawing with no pixel size of its own, or an empty one, takes the canvas size. The scale is
  // then 1, and the divisions below never meet a zero.
  if (!rsvg_handle_get_intrinsic_size_in_pixels(svg.get(), &propioAncho, &propioAlto) || propioAncho <= 0 ||
      propioAlto <= 0) {
    propioAncho = w;
    propioAlto = h;
  }
  Superficie lienzo = superficieNueva(w, h);
  if (!lienzo) return std::nullopt;
  {
    Contexto cr(cairo_create(lienzo.get()));
    // Covers the canvas, centred.
    const double escala = std::max(w / propioAncho, h / propioAlto);
    // A 200 x 100 drawing on a 50 x 50 canvas scales by max(0.25, 0.5) = 0.5 to 100 x 50 and
    // starts at x = -25, so the canvas edges cut 25 px from each side.
    const RsvgRectangle caja{(w - propioAncho * escala) / 2, (h - propioAlto * escala) / 2, propioAncho * escala,
                             propioAlto * escala};
    const bool dibujado = rsvg_handle_render_document(svg.get(), cr.get(), &caja, &error);
    g_clear_error(&error);
    if (!dibujado) return std::nullopt;
  }
  cairo_surface_flush(lienzo.get());
  ImagenDecodificada dibujo;
  dibujo.imagen = adoptGObject(gdk_pixbuf_get_from_surface(lienzo.get(), 0, 0, w, h));
  if (!dibujo.imagen) return std::nullopt;
  dibujo.original = {propioAncho, propioAlto};
  return dibujo;
}

CargadorDeImagenes& avataresSvg() {
  // The loader is built from the two objects declared before it, so this order also makes them
  // outlive it at exit.
  static MemoriaDeImagenes memoria(kBytesDeAvataresSvg);
  static OriginalesDeImagenes originales;
  static CargadorDeImagenes cargador(memoria, originales, dibujarAvatarSvg);
  return cargador;
}

}  // namespace zavilo
