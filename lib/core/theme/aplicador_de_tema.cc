#include "core/theme/aplicador_de_tema.h"

#include <algorithm>

#include <gtkmm/settings.h>
#include <gtkmm/stylecontext.h>

#include "core/utils/css_de_tema.h"
#include "core/widgets/animaciones.h"

namespace zavilo {
namespace {

constexpr double kDuracionMs = 200;

}  // namespace

AplicadorDeTema::AplicadorDeTema(ThemeController& controlador, PreferenciaOscuraDelSistema& sistema,
                                 Cuadros& cuadros, Glib::RefPtr<Gdk::Screen> pantalla)
    : controlador_(controlador),
      sistema_(sistema),
      cuadros_(cuadros),
      pantalla_(std::move(pantalla)),
      actuales_(controlador.colores(sistema.value())) {
  Gtk::StyleContext::add_provider_for_screen(pantalla_, proveedor_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  aplicar(actuales_);
  alElegir_ = controlador_.addListener([this] { alCambiar(); });
  alCambiarSistema_ = sistema_.addListener([this] { alCambiar(); });
}

AplicadorDeTema::~AplicadorDeTema() { Gtk::StyleContext::remove_provider_for_screen(pantalla_, proveedor_); }

void AplicadorDeTema::alCambiar() {
  const ZaviloColors destino = controlador_.colores(sistema_.value());
  animacion_.cancel();
  if (!hayAnimaciones(pantalla_) || !cuadros_.dibujando()) {
    aplicar(destino);
    return;
  }
  inicio_.reset();
  animacion_ = cuadros_.cadaCuadro(
      [this, origen = actuales_, destino](std::int64_t ms) { alCuadro(origen, destino, ms); });
  if (!animacion_.isActive()) aplicar(destino);
}

void AplicadorDeTema::alCuadro(const ZaviloColors& origen, const ZaviloColors& destino, std::int64_t ms) {
  // The switch starts with the first frame it gets, which still shows where
  // it starts from.
  if (!inicio_) inicio_ = ms;
  const double t = std::clamp((ms - *inicio_) / kDuracionMs, 0.0, 1.0);
  if (t <= 0) return;
  if (t >= 1) {
    animacion_.cancel();
    aplicar(destino);
  } else {
    aplicar(origen.lerp(destino, t));
  }
}

void AplicadorDeTema::aplicar(const ZaviloColors& colores) {
  actuales_ = colores;
  proveedor_->load_from_data(cssDeTema(colores));
  // Standard controls follow the brightness of our background. Setting it,
  // even to the value it has, makes GTK load its whole theme again (about
  // 10 ms), so only when the settings hold the other one: at start-up the
  // light theme finds them light already.
  const bool oscuro = ZaviloColors::contrast(colores.background, 0xFF000000) <
                      ZaviloColors::contrast(colores.background, 0xFFFFFFFF);
  auto ajustes = Gtk::Settings::get_for_screen(pantalla_);
  if (!ajustes || ajustes->property_gtk_application_prefer_dark_theme().get_value() == oscuro) return;
  ajustes->property_gtk_application_prefer_dark_theme() = oscuro;
}

}  // namespace zavilo
