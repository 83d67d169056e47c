#pragma once
// The desktop's own save dialog (the portal when there is one) behind the
// saving path of media files: the proposed name filled in, overwriting asked
// first, the chosen path or none when cancelled.

namespace Gtk {
class Window;
}

namespace zavilo {

// Installs the native dialog as `GuardarMedio::dialogoGuardarComo`, on top
// of `padre` (the main window; may be null).
void usarDialogoGuardarComoNativo(Gtk::Window* padre);

}  // namespace zavilo
