/*
 * Builds a fixed notice page: a title and, below it, an icon with a text on why the camera cannot
 * be used. textoDe() picks the text from the failure, and ScanQrScreen passes the missing-camera
 * one without using its repository.
 */
#include "features/auth/presentation/scan_qr_screen.h"
#include "core/desktop/marco_de_ventana.h"

#include "features/auth/presentation/piezas_de_ingreso.h"

#include <gtkmm/image.h>

namespace zavilo {
namespace {

// The switch has no default, so compilers that warn about unhandled enumerators can point out a
// newly added cause. The general cause leaves the switch and gets the text after it.
const char* textoDe(FalloDeCamara fallo) {
  switch (fallo) {
    case FalloDeCamara::sinPermiso:
      return "Zavilo no tiene permiso para usar la cámara. Activalo en Ajustes, en Zavilo > Cámara, y volvé a abrir "
             "esta pantalla.";
    case FalloDeCamara::sinCamara:
      return "Este dispositivo no tiene una cámara disponible para escanear el código.";
    case FalloDeCamara::otro:
      break;
  }
  return "No se pudo abrir la cámara. Cerrá esta pantalla y volvé a intentar.";
}

}  // namespace

LectorQrError::LectorQrError(FalloDeCamara fallo) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12) {
  set_name("lector-qr-error");
  set_valign(Gtk::ALIGN_CENTER);
  auto* icono = Gtk::make_managed<Gtk::Image>();
  icono->set_from_icon_name("camera-disabled-symbolic", Gtk::ICON_SIZE_DIALOG);
  icono->set_pixel_size(48);
  icono->get_style_context()->add_class("zavilo-apagado");
  pack_start(*icono, Gtk::PACK_SHRINK);
  pack_start(texto(textoDe(fallo), "cuerpo", "tinta"), Gtk::PACK_SHRINK);
}

ScanQrScreen::ScanQrScreen(AuthRepository&) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("pantalla-escanear-qr");
  get_style_context()->add_class("zavilo-fondo");
  Gtk::Label& titulo = texto("Escanear código QR", "subtitulo", "tinta");
  titulo.property_margin() = 12;
  titulo.set_halign(Gtk::ALIGN_START);
  pack_start(*Gtk::make_managed<EspacioDeFranja>(), Gtk::PACK_SHRINK);
  pack_start(titulo, Gtk::PACK_SHRINK);
  // Expanding hands the notice the remaining height, and its own centre alignment then places it
  // in the middle.
  pack_start(*Gtk::make_managed<LectorQrError>(FalloDeCamara::sinCamara), Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

}  // namespace zavilo
