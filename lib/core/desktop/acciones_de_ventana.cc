/*
 * Forwards window actions and state queries to one process-wide window service, a plain pointer
 * that usar sets and this code does not own. Actions go through seguro and queries through
 * consulta. Both get the service from requerido, so a missing service takes the same path as an
 * exception thrown by the service itself. The service must outlive its use here, or be cleared
 * with a null usar first.
 */
#include "core/desktop/acciones_de_ventana.h"

#include "core/runtime/debug_log.h"

#include <gtkmm/widget.h>

#include <exception>
#include <stdexcept>

namespace zavilo {
namespace {

plugins::WindowManager* gServicio = nullptr;

plugins::WindowManager& requerido() {
  if (gServicio == nullptr) throw std::runtime_error("sin servicio de ventana");
  return *gServicio;
}

// Logs prefix, error text and suffix as one line, for example "Ventana: sin servicio de ventana"
// when no service is set.
template <typename Accion>
void seguro(Accion accion, const char* prefijo = "Ventana: ", const char* sufijo = "") {
  try {
    accion(requerido());
  } catch (const std::exception& error) {
    debugLog("", std::string(prefijo) + error.what() + sufijo);
  }
}

// Unlike seguro it logs nothing; the caller's fallback is the only sign of a failure.
template <typename Consulta>
bool consulta(Consulta pregunta, bool siFalla) {
  try {
    return pregunta(requerido());
  } catch (const std::exception&) {
    return siFalla;
  }
}

}  // namespace

void AccionesDeVentana::usar(plugins::WindowManager* ventana) { gServicio = ventana; }
plugins::WindowManager* AccionesDeVentana::servicio() { return gServicio; }

void AccionesDeVentana::minimizar() {
  seguro([](plugins::WindowManager& v) { v.minimize(); });
}

void AccionesDeVentana::alternarMaximizado() {
  seguro(
      [](plugins::WindowManager& v) {
        if (v.isFullScreen()) return;
        if (v.isMaximized()) v.unmaximize();
        else v.maximize();
      },
      "Ventana: no se pudo maximizar (", ")");
}

void AccionesDeVentana::cerrar() {
  seguro([](plugins::WindowManager& v) { v.close(); });
}

void AccionesDeVentana::arrastrar() {
  seguro([](plugins::WindowManager& v) { v.startDragging(); });
}

void AccionesDeVentana::menuDeVentana() {
  seguro([](plugins::WindowManager& v) { v.popUpWindowMenu(); });
}

bool AccionesDeVentana::estaMaximizada() {
  return consulta([](plugins::WindowManager& v) { return v.isMaximized(); }, false);
}

bool AccionesDeVentana::estaEnPantallaCompleta() {
  return consulta([](plugins::WindowManager& v) { return v.isFullScreen(); }, false);
}

// Falls back to true where the other two queries fall back to false: without a service the window
// counts as focused.
bool AccionesDeVentana::estaEnfocada() {
  return consulta([](plugins::WindowManager& v) { return v.isFocused(); }, true);
}

void sinArrastreDeVentana(Gtk::Widget& widget, bool soloBajoLaFranja) {
  // The number is stored in the pointer itself, so nothing has to be freed. Both values are
  // non-zero because a widget without the mark reads back as null.
  widget.set_data("zavilo-sin-arrastre", GINT_TO_POINTER(soloBajoLaFranja ? 2 : 1));
}

}  // namespace zavilo
