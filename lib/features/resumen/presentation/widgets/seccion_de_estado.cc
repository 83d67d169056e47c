/*
 * Builds the body of the status section by choosing along two lines: teams enabled or not, and
 * desktop or smaller layout. The people view is wrapped in a factory that is either called at once
 * or handed to the teams view, which shows the people inside it.
 */
#include "features/resumen/presentation/widgets/seccion_de_estado.h"

#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/resumen/presentation/widgets/equipo_views.h"
#include "features/resumen/presentation/widgets/pantalla_de_persona.h"
#include "features/resumen/presentation/widgets/vistas_de_personas.h"

namespace zavilo {

Gtk::Widget& cuerpoDeEstado(MobileWorkspaceController& controller, const EntradasDelResumen& entradas, bool escritorio) {
  MobileWorkspaceController* c = &controller;
  const auto onOpenChat = entradas.salidas.onOpenChat;
  const auto onNewChat = entradas.onNewChat;
  // Captures copies of the callbacks and a pointer to the controller, not `entradas`, since the
  // teams view keeps this factory after the function has returned. The controller must therefore
  // outlive the view.
  VistaDePersonas personas = [c, onOpenChat, onNewChat, escritorio]() -> Gtk::Widget& {
    if (escritorio) return *Gtk::make_managed<DesktopPeoplePanel>(*c, onOpenChat, onNewChat);
    return *Gtk::make_managed<PeopleGrid>(*c, onOpenChat, onNewChat);
  };
  // Read once, when the view is made: a later change of the flag needs a new call.
  if (!controller.equipos().habilitado) return personas();
  AccionesDeEquipos acciones;
  acciones.onOpenChat = onOpenChat;
  acciones.onOpenGroupBoard = entradas.salidas.onOpenGroupBoard;
  // A person opens as a page over the teams view, on every layout.
  acciones.onOpenPerson = [c, onOpenChat](const Gtk::Widget& contexto, const AvailabilityPerson& persona) {
    abrirPersona(contexto, *c, persona, onOpenChat);
  };
  if (escritorio) return *Gtk::make_managed<EquipoEscritorio>(controller, acciones, std::move(personas));
  return *Gtk::make_managed<EquipoInicio>(controller, acciones, std::move(personas));
}

}  // namespace zavilo
