/*
 * Draws a fixed map around a point and puts the attribution over it. The canvas works out which
 * tiles cover its box and starts one load for each; every arrival fills its slot and asks for a
 * redraw. Drawing therefore works with whatever tiles are present. The overlay class owns the
 * canvas through GTK and adds the licence link on top.
 */
#include "features/workspace/presentation/widgets/contenidos/mapa_de_ubicacion.h"

#include <gdkmm/general.h>

#include <algorithm>
#include <cmath>

#include "core/runtime/alive.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"
#include "core/runtime/task.h"
#include "core/utils/links.h"
#include "core/widgets/lienzo.h"
#include "features/multimedia/services/almacen_de_imagenes.h"
#include "features/multimedia/services/cargador_de_imagenes.h"
#include "features/workspace/presentation/contenidos/mapa.h"
#include "features/workspace/presentation/widgets/contenidos/piezas.h"

namespace zavilo {

using namespace contenidos;

// The map of a location: the raised surface where a tile is missing, the
// zoom-16 tiles around the point, the accuracy circle when it fits, and the
// pin whose tip is the centre; all clipped to the box's rounded corners.
class LienzoDelMapa : public Lienzo {
 public:
  LienzoDelMapa(const Ubicacion& ubicacion, int ancho, int alto, AlmacenDeImagenes* teselas)
      : ubicacion_(ubicacion) {
    get_style_context()->add_class("zc-mapa");
    set_size_request(ancho, alto);
    // Without a tile server no slots are created, and drawing still gives the surface, the pin
    // and, where it applies, the circle.
    if (!hayServidorDeTeselas()) return;
    for (const auto& colocacion : teselasParaCubrir(ancho, alto, ubicacion.lat, ubicacion.lng)) {
      // The slot is added before its load starts, so the index handed over is valid. An index is
      // used because the vector may move its elements as it grows, which would break a pointer to
      // a slot.
      teselas_.push_back({colocacion, nullptr});
      PedidoDeImagen pedido;
      pedido.url = urlDeTesela(colocacion.x, colocacion.y);
      pedido.almacen = teselas ? teselas : &MediaCache::teselas();
      spawn(cargar(std::move(pedido), teselas_.size() - 1), "[mapa] ");
    }
  }

  // How many tiles arrived, for the screen's tests.
  int teselasListas() const {
    // A slot's image is null until its tile arrives, so counting the non-null ones gives the
    // loaded tiles.
    return static_cast<int>(std::count_if(teselas_.begin(), teselas_.end(), [](const auto& t) { return t.imagen; }));
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const double w = get_allocated_width(), h = get_allocated_height();
    get_style_context()->render_background(cr, 0, 0, w, h);
    cr->save();
    // The box's rounded corners, clockwise from the top right.
    const double r = 14;
    // Each entry is a corner's centre and starting angle, and each arc turns a quarter from there.
    // The first goes from -90 to 0 degrees around (w - r, r); close_path and arc join the corners
    // with straight sides.
    const double esquinas[4][3] = {{w - r, r, -M_PI / 2}, {w - r, h - r, 0}, {r, h - r, M_PI / 2}, {r, r, M_PI}};
    cr->begin_new_sub_path();
    for (const auto& e : esquinas) cr->arc(e[0], e[1], r, e[2], e[2] + M_PI / 2);
    cr->close_path();
    cr->clip();
    for (const auto& tesela : teselas_) {
      if (!tesela.imagen) continue;
      cr->save();
      cr->translate(tesela.colocacion.izquierda, tesela.colocacion.arriba);
      // The tile is scaled by its real pixel size, so one delivered at a higher resolution still
      // fills the same square.
      cr->scale(kLadoDeTesela / gdk_pixbuf_get_width(tesela.imagen.get()),
                kLadoDeTesela / gdk_pixbuf_get_height(tesela.imagen.get()));
      // The true takes an extra reference: the wrapper releases its own when it ends, and the slot
      // keeps the image for the next drawing.
      Gdk::Cairo::set_source_pixbuf(cr, Glib::wrap(tesela.imagen.get(), true), 0, 0);
      cr->paint();
      cr->restore();
    }
    // Ends the rounded clip, which applies to the tiles; the circle and the pin are drawn without
    // it.
    cr->restore();
    const auto acento = rgbaDelTema(*this, "primary", kGrisSinTema);
    const double radio = radioDePrecision(ubicacion_.accuracy, ubicacion_.lat, w, h);
    // A circle under 6 pixels in radius is skipped, as the pin marks the point well enough.
    if (radio >= 6) {
      cr->arc(w / 2, h / 2, radio, 0, 2 * M_PI);
      cr->set_source_rgba(acento.get_red(), acento.get_green(), acento.get_blue(), 0.16);
      // Keeps the path after filling, so the stroke below outlines the same circle.
      cr->fill_preserve();
      cr->set_source_rgba(acento.get_red(), acento.get_green(), acento.get_blue(), 0.5);
      cr->set_line_width(1);
      cr->stroke();
    }
    pintarPin(cr, w / 2, h / 2, rgbaDelTema(*this, "error", kGrisSinTema));
    return true;
  }

 private:
  struct Tesela {
    ColocacionDeTesela colocacion;
    ImagenCompartida imagen;
  };

  // A drop whose tip sits on (cx, tip), with a light dot in its head.
  static void pintarPin(const Cairo::RefPtr<Cairo::Context>& cr, double cx, double tip, const Gdk::RGBA& color) {
    cr->move_to(cx, tip);
    cr->curve_to(cx - 4, tip - 10, cx - 11, tip - 16, cx - 11, tip - 24);
    // The head is centred 24 above the tip with radius 11, so the pin reaches 35 above the point.
    // Cairo raises the end angle from 0 to a full turn, which takes the arc over the top.
    cr->arc(cx, tip - 24, 11, M_PI, 0);
    cr->curve_to(cx + 11, tip - 16, cx + 4, tip - 10, cx, tip);
    cr->close_path();
    cr->set_source_rgba(color.get_red(), color.get_green(), color.get_blue(), 1);
    cr->fill();
    cr->arc(cx, tip - 24, 4, 0, 2 * M_PI);
    cr->set_source_rgba(1, 1, 1, 1);
    cr->fill();
  }

  // The token is taken before the wait and checked after it, so a finished load does not write
  // into a canvas already destroyed. A failed load is logged and leaves the image null, which ends
  // the coroutine without a redraw.
  Task<> cargar(PedidoDeImagen pedido, std::size_t cual) {
    auto vivo = alive_.token();
    ImagenCompartida imagen;
    try {
      imagen = co_await CargadorDeImagenes::compartido().cargar(std::move(pedido));
    } catch (...) {
      // A missing tile leaves its square in the surface colour.
      debugLog("[mapa] ", "sin tesela: " + describeError(std::current_exception()));
    }
    if (!vivo || !imagen) co_return;
    teselas_[cual].imagen = std::move(imagen);
    queue_draw();
  }

  Ubicacion ubicacion_;
  std::vector<Tesela> teselas_;
  Alive alive_;
};


MapaDeUbicacion::MapaDeUbicacion(const Ubicacion& ubicacion, int ancho, int alto, AlmacenDeImagenes* teselas)
    : lienzo_(Gtk::make_managed<LienzoDelMapa>(ubicacion, ancho, alto, teselas)) {
  instalarEstiloDeContenidos();
  set_name("mapa-de-ubicacion");
  add(*lienzo_);
  // The attribution is a second layer, aligned to the bottom right corner, with its own tap action
  // and announced to assistive tools as a link.
  auto& atribucion = zonaTocable(rotulo("© OpenStreetMap", {"zc-atribucion"}), "mapa-atribucion",
                                 "Mapa de OpenStreetMap. Ver licencia",
                                 [] { abrirUrl(std::string(ZAVILO_MAP_BASE_URL) + "/copyright"); });
  atribucion.get_accessible()->set_role(Atk::ROLE_LINK);
  atribucion.set_halign(Gtk::ALIGN_END);
  atribucion.set_valign(Gtk::ALIGN_END);
  add_overlay(atribucion);
}

int MapaDeUbicacion::teselasListas() const { return lienzo_->teselasListas(); }

}  // namespace zavilo
