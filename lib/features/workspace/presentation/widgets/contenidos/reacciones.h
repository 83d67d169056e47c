#pragma once
// The reactions under a bubble and the parts of the reactions panel: the
// pill with up to five emoji and the total, a filter chip with its text and
// count, and the row of one person who reacted.

#include <functional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>

#include "core/widgets/boton_accesible.h"
#include "features/workspace/domain/models/reacciones_de_mensaje.h"
#include "features/workspace/presentation/widgets/contenidos/acciones_de_contenido.h"

namespace zavilo {

// Nothing (no size) without groups; a tap, or Enter or Space while it has the
// focus, hands the pill to anchor the panel at.
class PastillaDeReacciones : public ConAccesibleDeBoton, public Gtk::EventBox {
 public:
  PastillaDeReacciones(const ReaccionesDeMensaje& reacciones, std::function<void(Gtk::Widget&)> alTocar);
};

// A chip's content: the emoji (or word), a 6 gap and the count.
Gtk::Widget& textoDeFiltro(const std::string& texto, std::int64_t cuenta, bool elegido, bool esEmoji);

// A filter chip of the panel, announced with its label and selected state.
class FiltroDeReaccion : public Gtk::Button {
 public:
  FiltroDeReaccion(bool elegido, const std::string& etiqueta, Gtk::Widget& contenido,
                   std::function<void()> accion, const std::optional<std::string>& tooltip = std::nullopt);
};

// One person who reacted; only with `quitar` can it be tapped.
Gtk::Widget& filaDePersonaQueReacciono(const PersonaQueReacciono& persona, const AccionesDeContenido& acciones,
                                       std::function<void()> quitar);

}  // namespace zavilo
