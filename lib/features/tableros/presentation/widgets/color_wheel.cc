/*
 * Shows a colour disc with a marker and turns presses, drags and the accessible increase and
 * decrease actions into a colour. Those paths store the colour through `ponerValor` and then call
 * `alCambiar_`; a caller that uses `ponerValor` directly gets no callback, so it can mirror a
 * value without a loop. The disc is computed pixel by pixel and reused until its side or the
 * colour's value component changes.
 */
#include "features/tableros/presentation/widgets/color_wheel.h"

#include <algorithm>
#include <cmath>

#include "core/widgets/deslizador_accesible.h"

namespace zavilo {
namespace {

constexpr double kPasoDeTono = 15;

}  // namespace

ColorWheel::ColorWheel(Hsv valor, AlCambiar alCambiar, int lado)
    : Glib::ObjectBase("ZaviloColorWheel"), valor_(valor), alCambiar_(std::move(alCambiar)) {
  // Reads `valor_` when called, so the text follows the current colour.
  const auto codigo = [this] { return colorToHex(hsvARgb(valor_)); };
  comoDeslizador(*this, "Ruleta de colores",
                 {.valor = [this] { return valor_.hue; },
                  .texto = [codigo](double) { return codigo(); },
                  .paso = kPasoDeTono,
                  .conRango = false,
                  .acciones = {{"increase", "Aumentar", codigo, [this] { girar(kPasoDeTono); }},
                               {"decrease", "Disminuir", codigo, [this] { girar(-kPasoDeTono); }}}});
  get_accessible()->set_description("Tocá o arrastrá para elegir un color");
  set_size_request(lado, lado);
  set_halign(Gtk::ALIGN_CENTER);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK);
  arrastre_ = Gtk::GestureDrag::create(*this);
  arrastre_->set_button(GDK_BUTTON_PRIMARY);
  // A press picks a colour at once, before there is movement.
  arrastre_->signal_drag_begin().connect([this](double x, double y) { elegirEn(x, y); });
  arrastre_->signal_drag_update().connect([this](double dx, double dy) {
    double x = 0, y = 0;
    // Updates give offsets from the press: pressed at (40, 50) and moved by (10, -5), the pick is
    // at (50, 45).
    if (arrastre_->get_start_point(x, y)) elegirEn(x + dx, y + dy);
  });
}

void ColorWheel::ponerValor(const Hsv& valor) {
  if (valor == valor_) return;
  valor_ = valor;
  avisarValor(*this);
  queue_draw();
}

void ColorWheel::elegirEn(double x, double y) {
  const double lado = std::min(get_allocated_width(), get_allocated_height());
  // Centres the square: in 200 by 160 the side is 160 and the margins are 20 and 0.
  const double margenX = (get_allocated_width() - lado) / 2, margenY = (get_allocated_height() - lado) / 2;
  const Hsv elegido = colorEnRueda({x - margenX, y - margenY}, lado, valor_);
  ponerValor(elegido);
  // Runs even if the colour didn't change, so a drag can report repeats.
  if (alCambiar_) alCambiar_(elegido);
}

void ColorWheel::girar(double grados) {
  Hsv nuevo = valor_;
  // The second `fmod` brings negative hues into range: 5 turned by -15 gives -10, then 350.
  nuevo.hue = std::fmod(std::fmod(nuevo.hue + grados, 360) + 360, 360);
  ponerValor(nuevo);
  if (alCambiar_) alCambiar_(nuevo);
}

Cairo::RefPtr<Cairo::ImageSurface> ColorWheel::disco(int lado) {
  // Hue and saturation aren't compared, so moving the marker reuses the surface.
  if (disco_ && ladoDelDisco_ == lado && valorDelDisco_ == valor_.value) return disco_;
  disco_ = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, lado, lado);
  ladoDelDisco_ = lado;
  valorDelDisco_ = valor_.value;
  // The 12-pixel rim has room for a marker centred on the edge, which reaches 10.5 pixels out:
  // radius 9 plus half its 3-pixel stroke.
  const double radio = lado / 2.0 - 12;
  unsigned char* datos = disco_->get_data();
  const int paso = disco_->get_stride();
  for (int y = 0; y < lado; ++y) {
    auto* fila = reinterpret_cast<std::uint32_t*>(datos + y * paso);
    for (int x = 0; x < lado; ++x) {
      const double dx = x + 0.5 - lado / 2.0, dy = y + 0.5 - lado / 2.0;
      const double r = std::hypot(dx, dy);
      // One pixel of soft edge, premultiplied as cairo wants it.
      const double cubre = std::clamp(radio + 0.5 - r, 0.0, 1.0);
      if (cubre <= 0) {
        fila[x] = 0;
        continue;
      }
      const Hsv color = colorEnRueda({x + 0.5, y + 0.5}, lado, {0, 0, valor_.value, 1});
      const Argb rgb = hsvARgb(color);
      const auto canal = [&](int shift) { return static_cast<std::uint32_t>(std::lround(((rgb >> shift) & 0xFF) * cubre)); };
      // At coverage 0.5 a channel of 200 is stored as 100 and alpha as 128.
      fila[x] = static_cast<std::uint32_t>(std::lround(cubre * 255)) << 24 | canal(16) << 16 | canal(8) << 8 | canal(0);
    }
  }
  // Cairo has to be told that the pixels were written directly.
  disco_->mark_dirty();
  return disco_;
}

bool ColorWheel::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const int lado = std::min(get_allocated_width(), get_allocated_height());
  if (lado <= 0) return true;
  const double x0 = (get_allocated_width() - lado) / 2.0, y0 = (get_allocated_height() - lado) / 2.0;
  cr->set_source(disco(lado), x0, y0);
  cr->paint();
  const PuntoDeRueda punto = posicionEnRueda(valor_, lado);
  const Argb color = hsvARgb(valor_);
  cr->arc(x0 + punto.x, y0 + punto.y, 9, 0, 2 * M_PI);
  cr->set_source_rgb(((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0);
  // Keeping the path lets the white ring and the thin dark line follow the same circle, so the
  // marker stands out on light and dark colours.
  cr->fill_preserve();
  cr->set_line_width(3);
  cr->set_source_rgb(1, 1, 1);
  cr->stroke_preserve();
  cr->set_line_width(1);
  cr->set_source_rgba(0, 0, 0, 0.45);
  cr->stroke();
  return true;
}

}  // namespace zavilo
