/*
 * Asks for a mark's text in a small card and hands it back to the awaiting caller. The coroutine
 * builds the card, opens it as a navigator layer and suspends until that layer closes; the buttons
 * do not resume it themselves but close the layer, with the entry's text or with no value. Without
 * a navigator for the given widget it answers none at once.
 */
#include "features/workspace/presentation/widgets/dialogs/dialogo_de_texto.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/navegacion/navegador.h"
#include "core/widgets/adaptativo.h"

namespace zavilo {
namespace {

constexpr int kLargoMaximo = 200;

}  // namespace

Task<std::optional<std::string>> pedirTextoDeMarca(Gtk::Widget& contexto, std::string inicial) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return std::nullopt;
  TarjetaDeDialogo dialogo = armarDialogo("marca-texto-dialogo", inicial.empty() ? "Agregar texto" : "Editar texto", "");
  auto* campo = Gtk::make_managed<Gtk::Entry>();
  campo->set_name("marca-texto-campo");
  campo->set_text(inicial);
  campo->set_placeholder_text("Escribí acá");
  campo->set_max_length(kLargoMaximo);
  campo->set_input_hints(Gtk::INPUT_HINT_UPPERCASE_SENTENCES);
  campo->get_accessible()->set_name(inicial.empty() ? "Agregar texto" : "Editar texto");
  dialogo.tarjeta->pack_start(*campo, Gtk::PACK_SHRINK);
  // Position 1 puts the entry right after the card's first child instead of at the end, where
  // pack_start left it.
  dialogo.tarjeta->reorder_child(*campo, 1);
  auto* cancelar = Gtk::make_managed<Gtk::Button>("Cancelar");
  cancelar->set_name("marca-texto-cancelar");
  auto* listo = Gtk::make_managed<Gtk::Button>("Listo");
  listo->set_name("marca-texto-listo");
  listo->get_style_context()->add_class("zavilo-lleno");
  cancelar->signal_clicked().connect([cancelar] { cerrarSiSigueAbierta(*cancelar); });
  auto responder = [campo] { cerrarSiSigueAbierta(*campo, std::string(campo->get_text())); };
  listo->signal_clicked().connect(responder);
  campo->signal_activate().connect(responder);
  dialogo.botones->pack_start(*cancelar, Gtk::PACK_SHRINK);
  dialogo.botones->pack_start(*listo, Gtk::PACK_SHRINK);
  dialogo.tarjeta->show_all();
  auto tarea = navegador->abrir<std::string>(Capa::dialogo, *dialogo.tarjeta);
  // Focus is asked for before the await, because nothing below it runs until the dialog is closed.
  campo->grab_focus();
  co_return co_await std::move(tarea);
}

}  // namespace zavilo
