/*
 * Asks before an overlong text is sent and turns the answer into the text to send or none. The
 * length check comes first, so the navigator and dialog are touched only above the limit. Each
 * button closes the dialog with its own enum value, which the suspended coroutine then receives
 * and acts on.
 */
#include "features/workspace/presentation/widgets/composer/texto_largo.h"

#include <gtkmm/button.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/widgets/adaptativo.h"
#include "features/workspace/presentation/composer/reglas_del_compositor.h"

namespace zavilo {

Task<std::optional<std::string>> confirmarLargoDelTexto(const Gtk::Widget& contexto, std::function<void()> alBorrar,
                                                        std::string texto) {
  if (!excedeElLimite(texto)) co_return texto;
  Navegador* navegador = Navegador::de(contexto);
  // Without a navigator the question cannot be asked, so an overlong text is held back rather than
  // cut unasked.
  if (!navegador) co_return std::nullopt;
  TarjetaDeDialogo dialogo = armarDialogo("dialogo-texto-largo", "El texto es demasiado largo", avisoDeTextoLargo());
  enum Respuesta { cancelar, borrar, enviar };
  const struct {
    const char* etiqueta;
    const char* nombre;
    const char* clase;
    Respuesta respuesta;
  } botones[] = {{"Cancelar", "cancelar", "zavilo-texto", cancelar},
                 {"Borrar el texto", "borrar-texto", "zavilo-texto", borrar},
                 {"Enviar", "enviar-igual", "zavilo-lleno", enviar}};
  for (const auto& b : botones) {
    auto& boton = *Gtk::make_managed<Gtk::Button>(b.etiqueta);
    boton.set_name(b.nombre);
    boton.get_style_context()->add_class(b.clase);
    // The answer is copied into the handler, which runs after the loop has moved on.
    boton.signal_clicked().connect([&boton, r = b.respuesta] { cerrarSiSigueAbierta(boton, r); });
    dialogo.botones->pack_start(boton, Gtk::PACK_SHRINK);
  }
  dialogo.botones->show_all();
  const auto respuesta = co_await navegador->abrir<Respuesta>(Capa::dialogo, *dialogo.tarjeta);
  if (respuesta == borrar && alBorrar) alBorrar();
  if (respuesta != enviar) co_return std::nullopt;
  co_return cortarAlLimite(texto);
}

}  // namespace zavilo
