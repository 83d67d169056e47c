/*
 * Guards navigation and screen building against late answers, an empty stack and builders that
 * throw. GuardiaDePilaVacia keeps its own page count from the navigator's stack signal and checks
 * it again when idle before calling its recovery function. construirSeguro() replaces a failed
 * part with ErrorAmable only after instalarErrorAmable() has run.
 */
#include "core/navegacion/navegacion_segura.h"

#include <glibmm/main.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"

namespace zavilo {

bool cerrarSiSigueAbierta(const Gtk::Widget& widget, std::any resultado) {
  Navegador* navegador = Navegador::de(widget);
  // An answer that arrives after something opened on top, or after the widget left the navigator,
  // closes nothing.
  if (!navegador || !navegador->esTope(widget)) return false;
  return navegador->cerrar(widget, std::move(resultado));
}

GuardiaDePilaVacia::GuardiaDePilaVacia(Navegador& navegador, std::function<void(Navegador&)> volver)
    : navegador_(navegador), volver_(std::move(volver)), rutas_(static_cast<int>(navegador.cantidadDeRutas())) {
  navegador.signal_pila().connect(sigc::mem_fun(*this, &GuardiaDePilaVacia::alCambiar));
}

void GuardiaDePilaVacia::alCambiar(CambioDePila cambio) {
  if (cambio == CambioDePila::replace) return;
  if (cambio == CambioDePila::push) {
    ++rutas_;
    return;
  }
  rutas_ = std::max(0, rutas_ - 1);
  // One pending check is enough, however often the stack empties before it runs.
  if (rutas_ >= 1 || revisionPendiente_) return;
  revisionPendiente_ = true;
  // After the frame: a stack that is empty only within one frame is fine.
  Glib::signal_idle().connect_once(sigc::mem_fun(*this, &GuardiaDePilaVacia::revisar), Glib::PRIORITY_DEFAULT_IDLE);
  // Redraws have a higher priority than this idle call, so the requested frame goes ahead of the
  // check.
  navegador_.queue_draw();
}

void GuardiaDePilaVacia::revisar() {
  revisionPendiente_ = false;
  // A push in the meantime has raised the count, as when reemplazarTodo() removes every page and
  // then adds the new root. A navigator outside a window is left alone.
  if (rutas_ != 0 || !navegador_.get_toplevel()->get_is_toplevel()) return;
  debugLog("", "GuardiaDePilaVacia: la pila quedó vacía; se vuelve al inicio.");
  volver_(navegador_);
}

ErrorAmable::ErrorAmable() : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8) {
  set_name("error-amable");
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
  auto* icono = Gtk::make_managed<Gtk::Image>();
  icono->set_from_icon_name("dialog-error-symbolic", Gtk::ICON_SIZE_BUTTON);
  icono->set_pixel_size(18);
  auto* texto = Gtk::make_managed<Gtk::Label>("No se pudo mostrar esta parte");
  texto->get_style_context()->add_class("zavilo-error-amable");
  // The line limit works only on a label that both wraps and ellipsizes, hence the two calls
  // below.
  texto->set_lines(2);
  texto->set_line_wrap(true);
  texto->set_ellipsize(Pango::ELLIPSIZE_END);
  pack_start(*icono, Gtk::PACK_SHRINK);
  pack_start(*texto, Gtk::PACK_SHRINK);
  show_all();
}

namespace {
bool& errorAmableInstalado() {
  static bool instalado = false;
  return instalado;
}
}  // namespace

void instalarErrorAmable() { errorAmableInstalado() = true; }

Gtk::Widget& construirSeguro(const std::function<Gtk::Widget&()>& construir) {
  // Until the notice is installed, exceptions reach the caller unchanged.
  if (!errorAmableInstalado()) return construir();
  try {
    return construir();
  } catch (...) {
    debugLog("[ui] ", "no se pudo construir una parte de la pantalla: " + describeError(std::current_exception()));
    // Managed, so the container that receives it takes ownership.
    return *Gtk::make_managed<ErrorAmable>();
  }
}

}  // namespace zavilo
