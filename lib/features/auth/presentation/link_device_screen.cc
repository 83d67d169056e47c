/*
 * Runs the pairing as a coroutine whose progress lives in token_ and error_, from which
 * mostrarAreaQr() rebuilds the changing part of the page. Each run stops the renewal timer and the
 * previous waiter, asks for a pairing, shows its token, arms the timer again and waits. The timer
 * and the retry button both start a further run. A confirmed wait replaces the navigation stack
 * with the home page, while a failure leaves a message and the retry button.
 */
#include "features/auth/presentation/link_device_screen.h"
#include "core/desktop/marco_de_ventana.h"

#include "core/navegacion/navegador.h"
#include "core/network/api_exception.h"
#include "core/widgets/boton_de_icono.h"
#include "features/auth/data/auth_repository.h"
#include "features/auth/domain/reglas_de_ingreso.h"
#include "features/auth/presentation/codigo_qr.h"

#include <gtkmm/headerbar.h>
#include <gtkmm/image.h>
#include <gtkmm/spinner.h>

namespace zavilo {
namespace {

Gtk::Spinner& girando(int lado) {
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->set_size_request(lado, lado);
  spinner->get_style_context()->add_class("ingreso-acento");
  spinner->start();
  return *spinner;
}

}  // namespace

LinkDeviceScreen::LinkDeviceScreen(AuthRepository& auth, std::string deviceKind, ConstructorDeInicio inicio,
                                   std::function<void()> tengoInvitacion, Clock& reloj)
    : auth_(auth), deviceKind_(std::move(deviceKind)), inicio_(std::move(inicio)), reloj_(reloj) {
  set_name("pantalla-vincular");
  auto* pagina = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  pagina->get_style_context()->add_class("zavilo-fondo");

  auto* barra = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  barra->property_margin() = 8;
  Gtk::Button* atras = &botonDeIcono("boton-atras", "go-previous-symbolic", "Atrás");
  // The navigator is looked up at the click, since the screen has no parent yet while its
  // constructor runs.
  atras->signal_clicked().connect([this] {
    if (Navegador* navegador = Navegador::de(*this)) navegador->atras();
  });
  barra->pack_start(*atras, Gtk::PACK_SHRINK);
  Gtk::Label& titulo = texto("Vincular dispositivo", "subtitulo", "tinta");
  barra->pack_start(titulo, Gtk::PACK_SHRINK);
  pagina->pack_start(*Gtk::make_managed<EspacioDeFranja>(), Gtk::PACK_SHRINK);
  pagina->pack_start(*barra, Gtk::PACK_SHRINK);

  auto* columna = Gtk::make_managed<ColumnaAcotada>(420, 14);
  columna->pack_start(*Gtk::make_managed<ZaviloLogo>(64), Gtk::PACK_SHRINK);
  columna->pack_start(texto("Escaneá este código con Zavilo en tu teléfono", "subtitulo", "tinta"), Gtk::PACK_SHRINK);
  columna->pack_start(texto("Es para quien ya tiene su cuenta abierta en el teléfono. Abrí Zavilo allá, tocá el menú ⋮ "
                            "y elegí «Vincular dispositivo».",
                            "chico", "apagado"),
                      Gtk::PACK_SHRINK);
  areaQr_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  areaQr_->set_name("area-qr");
  columna->pack_start(*areaQr_, Gtk::PACK_SHRINK);

  areaError_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  textoDeError_ = &texto("", "chico", "error");
  textoDeError_->set_name("error-vinculacion");
  areaError_->pack_start(*textoDeError_, Gtk::PACK_SHRINK);
  Gtk::Button& reintentar = botonDeTexto("Reintentar", "boton-reintentar");
  reintentar.set_halign(Gtk::ALIGN_CENTER);
  reintentar.signal_clicked().connect([this] { this->reintentar(); });
  areaError_->pack_start(reintentar, Gtk::PACK_SHRINK);
  columna->pack_start(*areaError_, Gtk::PACK_SHRINK);

  Gtk::Button& invitacion = botonDeTexto("Tengo un link o código de invitación", "boton-tengo-invitacion", true);
  invitacion.set_halign(Gtk::ALIGN_CENTER);
  // The callback moves into the handler because the constructor's parameter is gone by the time of
  // a click.
  invitacion.signal_clicked().connect([accion = std::move(tengoInvitacion)] {
    if (accion) accion();
  });
  columna->pack_start(invitacion, Gtk::PACK_SHRINK);

  pagina->pack_start(paginaConColumna(*columna, 32), Gtk::PACK_EXPAND_WIDGET);
  add(*pagina);
  show_all();
  // Has to follow show_all(), which also reveals the error area; this call hides it again while
  // there is no error.
  mostrarAreaQr();
  spawn(iniciarVinculacion(), "[vincular] ");
}

LinkDeviceScreen::~LinkDeviceScreen() {
  // Comes first, so that a coroutine or timer that still wakes up finds its token false and leaves
  // the members alone.
  vida_.dispose();
  renovacion_.cancel();
  // Closes the pairing socket; nobody waits for it.
  if (espera_) spawn(espera_->cancel(), "[vincular] ");
}

void LinkDeviceScreen::reintentar() { spawn(iniciarVinculacion(), "[vincular] "); }

// Empties the area and fills it for one of three states: an error wins over a token, and neither
// of them means the request is still under way.
void LinkDeviceScreen::mostrarAreaQr() {
  for (Gtk::Widget* hijo : areaQr_->get_children()) {
    areaQr_->remove(*hijo);
    destruirLuego(*hijo);
  }
  if (error_) {
    auto* apagado = Gtk::make_managed<Gtk::Image>();
    apagado->set_from_icon_name("view-grid-symbolic", Gtk::ICON_SIZE_DIALOG);
    apagado->set_pixel_size(80);
    apagado->set_size_request(-1, 240);
    // A dimmed stand-in where the code would be: drawn in the raised surface.
    apagado->get_style_context()->add_class("ingreso-qr-apagado");
    areaQr_->pack_start(*apagado, Gtk::PACK_SHRINK);
  } else if (token_) {
    auto* marco = Gtk::make_managed<Gtk::Box>();
    marco->set_halign(Gtk::ALIGN_CENTER);
    marco->get_style_context()->add_class("ingreso-qr");
    marco->pack_start(*Gtk::make_managed<CodigoQr>(*token_, 220), Gtk::PACK_SHRINK);
    areaQr_->pack_start(*marco, Gtk::PACK_SHRINK);
    auto* esperando = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    esperando->set_halign(Gtk::ALIGN_CENTER);
    esperando->pack_start(girando(14), Gtk::PACK_SHRINK);
    esperando->pack_start(texto("Esperando confirmación…", "chico", "apagado"), Gtk::PACK_SHRINK);
    areaQr_->pack_start(*esperando, Gtk::PACK_SHRINK);
  } else {
    Gtk::Spinner& pidiendo = girando(36);
    auto* caja = Gtk::make_managed<Gtk::Box>();
    caja->set_size_request(-1, 240);
    pidiendo.set_halign(Gtk::ALIGN_CENTER);
    pidiendo.set_valign(Gtk::ALIGN_CENTER);
    caja->pack_start(pidiendo, Gtk::PACK_EXPAND_WIDGET);
    areaQr_->pack_start(*caja, Gtk::PACK_SHRINK);
  }
  // GTK 3 widgets start hidden, and the constructor's show_all() does not reach children added
  // after it.
  areaQr_->show_all();
  textoDeError_->set_text(error_.value_or(""));
  areaError_->set_visible(error_.has_value());
  if (error_) areaError_->show_all();
}

// One attempt, from request to confirmation. The screen may be destroyed during any co_await, so
// vivo lives in the coroutine's frame and is tested after each wait, and in both error handlers,
// before a member is touched.
Task<> LinkDeviceScreen::iniciarVinculacion() {
  AliveToken vivo = vida_.token();
  // Stopped before the first wait, so the old timer cannot start another run while this one is
  // still closing the old waiter.
  renovacion_.cancel();
  // Moving the waiter out leaves espera_ empty, so neither the destructor nor another run cancels
  // it twice, and the local pointer keeps it alive until its cancel() has finished.
  if (std::unique_ptr<PairingWaiter> anterior = std::move(espera_)) {
    co_await anterior->cancel();
    if (!vivo) co_return;
  }
  error_.reset();
  token_.reset();
  mostrarAreaQr();
  try {
    const Pairing pairing = co_await auth_.startPairing(deviceKind_);
    if (!vivo) co_return;
    token_ = pairing.pairingToken;
    mostrarAreaQr();
    // The renewal fires while this run is still waiting below; the run it starts cancels that
    // wait. The lambda holds its own copy of vivo and tests it before using the screen.
    renovacion_ = reloj_.startTimer(esperaDeRenovacion(pairing.expiresAt, reloj_.nowMs()), [this, vivo] {
      if (vivo) reintentar();
    });
    espera_ = auth_.waitForPairing(pairing);
    PairingWaiter* esta = espera_.get();
    co_await esta->future();
    if (!vivo) co_return;
    renovacion_.cancel();
    // Kept as the last step, because replacing the whole stack may destroy this screen.
    volverAlInicio(Navegador::de(*this), inicio_);
  } catch (const TaskCancelled&) {
    // A newer pairing or the screen's close called this one off.
  } catch (const ApiException& error) {
    if (!vivo) co_return;
    // The token may still be set if the wait was what failed; mostrarAreaQr() tests the error
    // first, so the old code is not shown.
    error_ = error.message;
    mostrarAreaQr();
  } catch (const std::exception&) {
    if (!vivo) co_return;
    error_ = "No se pudo iniciar la vinculación";
    mostrarAreaQr();
  }
}

}  // namespace zavilo
