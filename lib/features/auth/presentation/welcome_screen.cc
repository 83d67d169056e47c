/*
 * Lays out the invitation page and passes the pasted text on to activation. Enter in the field and
 * the button both reach continuar(), which extracts the code and pushes an ActivationScreen built
 * with it.
 */
#include "features/auth/presentation/welcome_screen.h"

#include "core/navegacion/navegador.h"
#include "features/auth/domain/reglas_de_ingreso.h"
#include "features/auth/presentation/activation_screen.h"

#include <gtkmm/image.h>

namespace zavilo {

WelcomeScreen::WelcomeScreen(AuthRepository& auth, std::string deviceKind, ConstructorDeInicio inicio,
                             std::function<void()> entrarConQr)
    : auth_(auth), deviceKind_(std::move(deviceKind)), inicio_(std::move(inicio)) {
  set_name("pantalla-bienvenida");
  auto* columna = Gtk::make_managed<ColumnaAcotada>(420, 16);
  columna->pack_start(*Gtk::make_managed<ZaviloLogo>(88), Gtk::PACK_SHRINK);
  columna->pack_start(texto("Zavilo", "titulo-grande", "tinta"), Gtk::PACK_SHRINK);
  columna->pack_start(texto("Zavilo es una red por invitación. Para entrar, pegá el link o el código que te mandaron.",
                            "cuerpo", "apagado"),
                      Gtk::PACK_SHRINK);

  campo_ = Gtk::make_managed<Gtk::Entry>();
  campo_->set_name("campo-invitacion");
  campo_->set_placeholder_text("Pegá acá tu link o código de invitación");
  campo_->get_style_context()->add_class("ingreso-campo");
  // A placeholder disappears once there is text, so the accessible name keeps the field
  // identified.
  campo_->get_accessible()->set_name("Pegá acá tu link o código de invitación");
  campo_->signal_activate().connect([this] { continuar(); });
  columna->pack_start(*campo_, Gtk::PACK_SHRINK);

  Gtk::Button& seguir = botonLleno("Continuar", "boton-continuar");
  seguir.signal_clicked().connect([this] { continuar(); });
  columna->pack_start(seguir, Gtk::PACK_SHRINK);

  if (entrarConQr) {
    Gtk::Button& qr = botonDeTexto("Ya uso Zavilo en mi teléfono: entrar con QR", "boton-entrar-con-qr");
    auto* icono = Gtk::make_managed<Gtk::Image>();
    icono->set_from_icon_name("view-grid-symbolic", Gtk::ICON_SIZE_LARGE_TOOLBAR);
    icono->set_pixel_size(20);
    qr.set_image(*icono);
    qr.set_always_show_image(true);
    qr.get_accessible()->set_name("Ya uso Zavilo en mi teléfono: entrar con QR");
    // The callback is moved into the signal, so entrarConQr must not be used after this line.
    qr.signal_clicked().connect(std::move(entrarConQr));
    columna->pack_start(qr, Gtk::PACK_SHRINK);
  }
  add(paginaConColumna(*columna, 24));
  show_all();
}

void WelcomeScreen::continuar() {
  const std::string codigo = extraerCredencial(campo_->get_text().raw());
  // Text that yields no code is ignored without a message, and the field keeps what was typed.
  if (codigo.empty()) return;
  Navegador* navegador = Navegador::de(*this);
  if (navegador == nullptr) return;
  // The code, device kind and home builder are passed by value, so this screen keeps its own and
  // can push again after the user comes back.
  spawn(navegador->push(*Gtk::make_managed<ActivationScreen>(auth_, codigo, deviceKind_, inicio_)), "[inicio] ");
}

}  // namespace zavilo
