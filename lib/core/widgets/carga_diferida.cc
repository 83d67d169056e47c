/*
 * Shows one child at a time, picked by `mostrarEstado` from the library's state and `fallo_`. The
 * constructor shows the first state and starts `cargar` unless the library is already loaded.
 * `cargar` records how the load went and calls `mostrarEstado` again; the retry button clears the
 * failure and repeats that round.
 */
#include "core/widgets/carga_diferida.h"

#include <gtkmm/button.h>
#include <gtkmm/spinner.h>

#include "core/navegacion/navegador.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"

namespace zavilo {

Gtk::Widget& indicadorDeCarga() {
  auto* circulo = Gtk::make_managed<Gtk::Spinner>();
  circulo->set_name("indicador-de-carga");
  circulo->set_size_request(22, 22);
  circulo->set_halign(Gtk::ALIGN_CENTER);
  circulo->set_valign(Gtk::ALIGN_CENTER);
  circulo->start();
  return *circulo;
}

CargaDiferida::CargaDiferida(BibliotecaDiferida& biblioteca, Constructor constructor,
                             std::function<Gtk::Widget&()> marcador)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      biblioteca_(biblioteca),
      constructor_(std::move(constructor)),
      marcador_(std::move(marcador)) {
  set_name("carga-diferida");
  mostrarEstado();
  if (!biblioteca_.cargada()) spawn(cargar(), "[carga] ");
}

void CargaDiferida::mostrarEstado() {
  for (Gtk::Widget* hijo : get_children()) {
    remove(*hijo);
    // The retry button's own click leads here, so the child being removed may still be emitting
    // its signal.
    destruirLuego(*hijo);
  }
  Gtk::Widget* vista = nullptr;
  // Asked before `fallo_`, so a loaded library shows its content even after an earlier failure.
  if (biblioteca_.cargada()) {
    vista = &constructor_();
  } else if (fallo_) {
    auto* reintentar = Gtk::make_managed<Gtk::Button>();
    reintentar->set_name("reintentar");
    reintentar->set_image_from_icon_name("view-refresh-symbolic");
    reintentar->set_tooltip_text("Reintentar");
    reintentar->get_accessible()->set_name("Reintentar");
    reintentar->set_halign(Gtk::ALIGN_CENTER);
    reintentar->set_valign(Gtk::ALIGN_CENTER);
    reintentar->signal_clicked().connect([this] {
      // Cleared first so that `mostrarEstado` swaps the button for the placeholder, leaving
      // nothing to click while the new load runs.
      fallo_ = false;
      mostrarEstado();
      spawn(cargar(), "[carga] ");
    });
    vista = reintentar;
  } else {
    vista = marcador_ ? &marcador_() : &indicadorDeCarga();
  }
  pack_start(*vista, Gtk::PACK_EXPAND_WIDGET);
  vista->show();
}

Task<> CargaDiferida::cargar() {
  // Taken before the wait, during which this view may be destroyed. Both outcomes check it before
  // touching a member; the log line uses none, so a failure is logged even when the view is gone.
  const AliveToken vivo = vida_.token();
  try {
    co_await biblioteca_.cargar();
    if (!vivo) co_return;
    fallo_ = false;
  } catch (...) {
    debugLog("[carga] ", "no se pudo bajar una parte de la app: " + describeError(std::current_exception()));
    if (!vivo) co_return;
    fallo_ = true;
  }
  mostrarEstado();
}

}  // namespace zavilo
