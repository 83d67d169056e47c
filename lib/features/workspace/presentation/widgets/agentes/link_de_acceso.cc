/*
 * Builds a dialog card with one text field and two buttons, opens it through the navigator found
 * from the caller's widget, and suspends until it closes. Each button closes the dialog through
 * cerrarSiSigueAbierta, with the field's text or with nothing, and that outcome becomes the
 * coroutine's answer.
 */
#include "features/workspace/presentation/widgets/agentes/link_de_acceso.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/widgets/adaptativo.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"

namespace zavilo {

Task<std::optional<std::string>> pedirNombreDeAcceso(Gtk::Widget& contexto) {
  Navegador* navegador = Navegador::de(contexto);
  // With no navigator nothing can be opened, so the caller gets the same empty answer as on a
  // cancel.
  if (!navegador) co_return std::nullopt;
  TarjetaDeDialogo dialogo = armarDialogo(
      "dialogo-link-de-acceso", "Crear link de acceso",
      "Genera un link para conectar algo de afuera (un agente, un script, otra compu). El chat se abre recién cuando "
      "alguien usa el link.");
  auto* campo = Gtk::make_managed<Gtk::Entry>();
  campo->set_name("link-de-acceso-nombre");
  campo->set_placeholder_text("Nombre del chat (ej: Mi Claude)");
  campo->get_accessible()->set_name("Nombre del chat");
  campo->set_input_hints(Gtk::INPUT_HINT_UPPERCASE_SENTENCES);
  dialogo.tarjeta->pack_start(*campo, Gtk::PACK_SHRINK);
  // Above the buttons.
  dialogo.tarjeta->reorder_child(*campo, 2);
  Gtk::Button& cancelar = boton("Cancelar", "link-de-acceso-cancelar", {"zavilo-texto", "zavilo-apagado"});
  Gtk::Button& generar = boton("Generar link", "link-de-acceso-generar", {"zavilo-texto", "zavilo-acento", "zavilo-negrita"});
  cancelar.signal_clicked().connect([&cancelar] { cerrarSiSigueAbierta(cancelar); });
  // The text is read at the press and handed on as typed; an untouched field answers an empty
  // string, which is a value and not none.
  generar.signal_clicked().connect([&generar, campo] { cerrarSiSigueAbierta(generar, campo->get_text().raw()); });
  dialogo.botones->pack_start(cancelar, Gtk::PACK_SHRINK);
  dialogo.botones->pack_start(generar, Gtk::PACK_SHRINK);
  dialogo.tarjeta->show_all();
  // Opening and awaiting are split so that the field can take the focus in between; awaiting at
  // once would suspend here until the dialog had closed.
  auto respuesta = navegador->abrir<std::string>(Capa::dialogo, *dialogo.tarjeta);
  campo->grab_focus();
  co_return co_await std::move(respuesta);
}

}  // namespace zavilo
