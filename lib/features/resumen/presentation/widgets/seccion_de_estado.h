#pragma once
// Section 2's body, as the overview's hosts ask for it: the teams views with
// the people inside them when the organisation has teams, else the people
// alone; the desktop's panel and list, or the phone and tablet's grid and
// home.

#include <gtkmm/widget.h>

#include "features/resumen/presentation/widgets/inicio_del_resumen.h"

namespace zavilo {

// A new managed view.
Gtk::Widget& cuerpoDeEstado(MobileWorkspaceController& controller, const EntradasDelResumen& entradas, bool escritorio);

}  // namespace zavilo
