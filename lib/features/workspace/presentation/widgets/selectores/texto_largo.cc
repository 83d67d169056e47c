/*
 * Checks an outgoing text against the length limit. confirmarLargoDelTexto returns a text that
 * fits untouched; otherwise it waits for mostrarTextoDemasiadoLargo and turns the answer into a
 * cut text or into nothing. The dialog only reports which button was pressed: cutting and erasing
 * happen after it has answered.
 */
#include "features/workspace/presentation/widgets/selectores/texto_largo.h"

#include <gtkmm/button.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/utils/utf16.h"
#include "core/widgets/adaptativo.h"
#include "features/workspace/domain/models/limite_de_texto.h"

namespace zavilo {

Task<AccionTextoLargo> mostrarTextoDemasiadoLargo(const Gtk::Widget& contexto) {
  Navegador* navegador = Navegador::de(contexto);
  // With no navigator there is nowhere to show the dialog, and answering cancelar means the long
  // text is not sent.
  if (!navegador) co_return AccionTextoLargo::cancelar;
  TarjetaDeDialogo dialogo =
      armarDialogo("texto-demasiado-largo", "El texto es demasiado largo",
                   "Solo se van a enviar los primeros " + conMiles() + " caracteres. ¿Querés continuar?");
  const auto boton = [&](const char* texto, const char* nombre, const char* clase, AccionTextoLargo accion) {
    auto* b = Gtk::make_managed<Gtk::Button>(texto);
    b->set_name(nombre);
    b->get_style_context()->add_class(clase);
    // The handler copies b and accion, because it runs long after this call of the lambda has
    // returned.
    b->signal_clicked().connect([b, accion] { cerrarSiSigueAbierta(*b, accion); });
    dialogo.botones->pack_start(*b, Gtk::PACK_SHRINK);
    return b;
  };
  boton("Cancelar", "texto-largo-cancelar", "zavilo-texto", AccionTextoLargo::cancelar)
      ->get_style_context()
      ->add_class("zavilo-apagado");
  boton("Borrar el texto", "texto-largo-borrar", "zavilo-texto", AccionTextoLargo::borrarTexto)
      ->get_style_context()
      ->add_class("zavilo-destructivo");
  boton("Enviar", "texto-largo-enviar", "zavilo-lleno", AccionTextoLargo::enviar);
  dialogo.botones->show_all();
  const auto accion = co_await navegador->abrir<AccionTextoLargo>(Capa::dialogo, *dialogo.tarjeta);
  co_return accion.value_or(AccionTextoLargo::cancelar);
}

Task<std::optional<std::string>> confirmarLargoDelTexto(const Gtk::Widget& contexto, std::string texto,
                                                        std::function<void()> onBorrar) {
  // The limit counts UTF-16 units, not bytes, and a text exactly at the limit still fits.
  if (utf16::length(texto) <= kMaximoDeTexto) co_return texto;
  switch (co_await mostrarTextoDemasiadoLargo(contexto)) {
    case AccionTextoLargo::enviar:
      co_return recortarAlMaximo(texto);
    case AccionTextoLargo::borrarTexto:
      if (onBorrar) onBorrar();
      co_return std::nullopt;
    case AccionTextoLargo::cancelar:
      break;
  }
  co_return std::nullopt;
}

}  // namespace zavilo
