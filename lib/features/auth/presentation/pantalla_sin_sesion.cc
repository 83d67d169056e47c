/*
 * Holds the welcome screen as its only child and, unless the device kind is "mobile", hands it a
 * callback that pushes the linking screen. Leaving that callback empty is what removes the QR
 * button.
 */
#include "features/auth/presentation/pantalla_sin_sesion.h"

#include "core/navegacion/navegacion_segura.h"
#include "features/auth/presentation/link_device_screen.h"
#include "features/auth/presentation/welcome_screen.h"

namespace zavilo {

PantallaSinSesion::PantallaSinSesion(AuthRepository& auth, std::string deviceKind, ConstructorDeInicio inicio,
                                     Clock& reloj) {
  set_name("pantalla-sin-sesion");
  std::function<void()> entrarConQr;
  if (deviceKind != "mobile") {
    entrarConQr = [this, &auth, &reloj, deviceKind, inicio] {
      Navegador* navegador = Navegador::de(*this);
      if (navegador == nullptr) return;
      // "I have an invitation instead" closes the linking page again.
      auto pagina = std::make_shared<Gtk::Widget*>(nullptr);
      // The page's address is known only after the constructor that takes this callback, so both
      // sides share a pointer that is filled in right afterwards.
      auto* vincular = Gtk::make_managed<LinkDeviceScreen>(auth, deviceKind, inicio, [pagina] {
        if (*pagina != nullptr) cerrarSiSigueAbierta(**pagina);
      }, reloj);
      *pagina = vincular;
      spawn(navegador->push(*vincular), "[inicio] ");
    };
  }
  add(*Gtk::make_managed<WelcomeScreen>(auth, deviceKind, inicio, std::move(entrarConQr)));
  show_all();
}

}  // namespace zavilo
