#include "core/theme/aplicador_de_tema.h"

#include <algorithm>

#include <gtkmm/settings.h>
#include <gtkmm/stylecontext.h>

#include "core/utils/css_de_tema.h"
#include "core/widgets/animaciones.h"

namespace zavilo {
namespace {

constexpr double kDuracionMs = 200;
constexpr Millis kPaso{16};

}  // namespace

AplicadorDeTema::AplicadorDeTema(ThemeController& controlador, PreferenciaOscuraDelSistema& sistema, Clock& reloj,
                                 Glib::RefPtr<Gdk::Screen> pantalla)
    : controlador_(controlador),
      sistema_(sistema),
      reloj_(reloj),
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
  if (!hayAnimaciones(pantalla_)) {
    aplicar(destino);
    return;
  }
  const ZaviloColors origen = actuales_;
  const std::int64_t inicio = reloj_.monotonicMs();
  animacion_ = reloj_.startPeriodic(kPaso, [this, origen, destino, inicio] {
    const double t = std::min(1.0, (reloj_.monotonicMs() - inicio) / kDuracionMs);
    aplicar(t < 1 ? origen.lerp(destino, t) : destino);
    if (t >= 1) animacion_.cancel();
  });
}

void AplicadorDeTema::aplicar(const ZaviloColors& colores) {
  actuales_ = colores;
  proveedor_->load_from_data(cssDeTema(colores));
  // Standard controls follow the brightness of our background.
  if (auto ajustes = Gtk::Settings::get_for_screen(pantalla_)) {
    const bool oscuro = ZaviloColors::contrast(colores.background, 0xFF000000) <
                        ZaviloColors::contrast(colores.background, 0xFFFFFFFF);
    ajustes->property_gtk_application_prefer_dark_theme() = oscuro;
  }
}

}  // namespace zavilo
