#include "core/widgets/avatar_svg_impl.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

#include <gtkmm/drawingarea.h>

#include "core/runtime/alive.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"
#include "features/multimedia/services/almacen_de_imagenes.h"

namespace zavilo {
namespace {

struct LiberarRsvg {
  void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};

// The SVG square; empty until the file is there and parses.
class DibujoSvg : public Gtk::DrawingArea {
 public:
  DibujoSvg(std::string url, double lado, AlmacenDeImagenes& almacen) : url_(std::move(url)), almacen_(almacen) {
    set_name("avatar-svg-dibujo");
    const int pixeles = static_cast<int>(std::lround(lado));
    set_size_request(pixeles, pixeles);
    spawn(traer(), "[media] ");
  }
  ~DibujoSvg() override { vida_.dispose(); }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    if (!svg_) return true;
    const double w = get_allocated_width(), h = get_allocated_height();
    cr->begin_new_sub_path();
    cr->arc(w / 2, h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
    cr->clip();
    double ancho = 0, alto = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(svg_.get(), &ancho, &alto) || ancho <= 0 || alto <= 0) {
      ancho = w;
      alto = h;
    }
    // Covers the square, centred.
    const double escala = std::max(w / ancho, h / alto);
    const RsvgRectangle caja{(w - ancho * escala) / 2, (h - alto * escala) / 2, ancho * escala, alto * escala};
    rsvg_handle_render_document(svg_.get(), cr->cobj(), &caja, nullptr);
    return true;
  }

 private:
  Task<> traer() {
    auto vivo = vida_.token();
    std::filesystem::path archivo;
    try {
      archivo = co_await almacen_.archivo(url_);
    } catch (...) {
      debugLog("[media] ", "no se pudo traer el avatar: " + describeError(std::current_exception()));
      co_return;
    }
    if (!vivo) co_return;
    std::ifstream entrada(archivo, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(entrada)), std::istreambuf_iterator<char>());
    // From bytes, without a base file: references to other files or
    // addresses inside the SVG are not followed.
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &error);
    if (!handle) {
      debugLog("[media] ", std::string("avatar SVG ilegible: ") + (error ? error->message : "?"));
      if (error) g_error_free(error);
      co_return;
    }
    svg_.reset(handle);
    queue_draw();
  }

  std::string url_;
  AlmacenDeImagenes& almacen_;
  std::unique_ptr<RsvgHandle, LiberarRsvg> svg_;
  Alive vida_;
};

}  // namespace

Gtk::Widget& construirAvatarSvg(const std::string& url, double lado, AlmacenDeImagenes& almacen) {
  return *Gtk::make_managed<DibujoSvg>(url, lado, almacen);
}

}  // namespace zavilo
