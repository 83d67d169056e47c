/*
 * Shows an hour and a minute column and answers the pair through the navigator. The arrows write
 * straight into hour_ and minute_, so the labels are only a display and the accept button reads
 * the members through valor(). mostrarSelectorDeHora creates the dialog, opens it as a modal layer
 * and waits for the value that one of the buttons closes it with.
 */
#include "features/workspace/presentation/widgets/selectores/hora_dialog.h"

#include <gtkmm/button.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/navegacion/navegador.h"
#include "features/workspace/presentation/widgets/selectores/piezas.h"

namespace zavilo {

CustomTimePickerDialog::CustomTimePickerDialog(int initialHour, int initialMinute, const OpcionesDeHora& opciones)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), hour_(initialHour), minute_(initialMinute) {
  selectores::usarEstilos();
  set_name("hora-caja");
  get_style_context()->add_class("zavilo-dialogo");
  set_size_request(260, -1);
  set_border_width(16);
  auto* titulo = Gtk::make_managed<Gtk::Label>(opciones.titulo);
  titulo->set_name("hora-titulo");
  titulo->set_xalign(0);
  titulo->get_style_context()->add_class("selector-hora-titulo");
  pack_start(*titulo, Gtk::PACK_SHRINK);

  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  fila->set_halign(Gtk::ALIGN_CENTER);
  fila->set_margin_top(20);
  // The member itself is passed, not a copy: the column's arrows keep a reference to hour_ and
  // change it on each click.
  fila->pack_start(buildTimeColumn(kColumnaDeHoras, hour_, horas_, "hora-horas"), Gtk::PACK_SHRINK);
  auto* dosPuntos = Gtk::make_managed<Gtk::Label>(":");
  dosPuntos->get_style_context()->add_class("selector-dos-puntos");
  dosPuntos->set_margin_start(10);
  dosPuntos->set_margin_end(10);
  fila->pack_start(*dosPuntos, Gtk::PACK_SHRINK);
  fila->pack_start(buildTimeColumn(kColumnaDeMinutos, minute_, minutos_, "hora-minutos"), Gtk::PACK_SHRINK);
  pack_start(*fila, Gtk::PACK_SHRINK);

  auto* botones = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  botones->set_halign(Gtk::ALIGN_END);
  botones->set_margin_top(24);
  // Captures the `botones` pointer by value and packs in call order, so cancel stands to the left
  // of accept in a left-to-right layout.
  const auto boton = [botones](const std::string& texto, const char* nombre, bool acento) -> Gtk::Button& {
    auto* b = Gtk::make_managed<Gtk::Button>(texto);
    b->set_name(nombre);
    b->get_style_context()->add_class("selector-boton-chico");
    if (acento) b->get_style_context()->add_class("selector-acento");
    botones->pack_start(*b, Gtk::PACK_SHRINK);
    return *b;
  };
  boton(opciones.cancelar, "hora-cancelar", false).signal_clicked().connect([this] { cerrarSiSigueAbierta(*this); });
  // valor() runs at the click, not here, so it answers the time as the arrows left it. Its type
  // has to match the one given to `abrir` below.
  boton(opciones.aceptar, "hora-aceptar", true).signal_clicked().connect([this] { cerrarSiSigueAbierta(*this, valor()); });
  pack_start(*botones, Gtk::PACK_SHRINK);
  show_all();
}

// `valor` and `caja` must outlive the buttons, because the click handlers hold references to them;
// the constructor passes members of the dialog, which owns the buttons too. `columna` is copied
// into each handler. One click updates number and label together: with the minute at 10, the up
// arrow stores 15 and then writes it to the label.
Gtk::Widget& CustomTimePickerDialog::buildTimeColumn(ColumnaDeHora columna, int& valor, Gtk::Label& caja,
                                                     const std::string& nombre) {
  auto* columnaCaja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  const auto flecha = [&](const char* icono, const std::string& sufijo, const std::string& ayuda, bool subir) {
    auto* boton = Gtk::make_managed<Gtk::Button>();
    boton->set_name(nombre + sufijo);
    boton->set_image_from_icon_name(icono);
    boton->get_style_context()->add_class("selector-flecha");
    // The button shows only an icon, so this name is what a screen reader has to announce.
    boton->get_accessible()->set_name(ayuda);
    boton->signal_clicked().connect([&valor, &caja, columna, subir] {
      valor = subir ? columna.arriba(valor) : columna.abajo(valor);
      caja.set_text(dosDigitos(valor));
    });
    return boton;
  };
  caja.set_name(nombre);
  caja.set_text(dosDigitos(valor));
  caja.get_style_context()->add_class("selector-valor-de-hora");
  // The column's key ends in what it counts: "horas" or "minutos".
  const std::string unidad = nombre.substr(nombre.rfind('-') + 1);
  columnaCaja->pack_start(*flecha("pan-up-symbolic", "-subir", "Subir " + unidad, true), Gtk::PACK_SHRINK);
  columnaCaja->pack_start(caja, Gtk::PACK_SHRINK);
  columnaCaja->pack_start(*flecha("pan-down-symbolic", "-bajar", "Bajar " + unidad, false), Gtk::PACK_SHRINK);
  return *columnaCaja;
}

Task<std::optional<HoraDelDia>> mostrarSelectorDeHora(Gtk::Widget& contexto, int initialHour, int initialMinute,
                                                      OpcionesDeHora opciones) {
  Navegador* navegador = Navegador::de(contexto);
  // Without a navigator around `contexto` nothing can be opened, and the caller gets the same
  // empty answer as for a cancel.
  if (!navegador) co_return std::nullopt;
  auto& dialogo = *Gtk::make_managed<CustomTimePickerDialog>(initialHour, initialMinute, opciones);
  co_return co_await navegador->abrir<HoraDelDia>(Capa::dialogo, dialogo);
}

}  // namespace zavilo
