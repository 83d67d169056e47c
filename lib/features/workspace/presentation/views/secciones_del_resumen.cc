/*
 * Fills and empties the two overview hosts by comparing the form each should have with the form it
 * last got, so a repeated call with the same section and layout leaves the live screen untouched.
 */
#include "features/workspace/presentation/views/secciones_del_resumen.h"

#include "core/widgets/vida_de_widgets.h"
#include "features/resumen/presentation/widgets/resumen_de_escritorio.h"
#include "features/workspace/presentation/views/paneles_del_workspace.h"

namespace zavilo {

// Only the addresses of the two boxes are kept, so they and the controller must outlive this
// object.
SeccionesDelResumen::SeccionesDelResumen(MobileWorkspaceController& resumen, Gtk::Box& miTablero, Gtk::Box& equipo,
                                         Opciones opciones)
    : resumen_(resumen), ranuras_{&miTablero, &equipo}, opciones_(std::move(opciones)) {}

void SeccionesDelResumen::mostrar(int seccion, bool escritorio) {
  for (int i = 0; i < 2; ++i) {
    const bool aLaVista = seccion == i + 1;
    // Section 2 on the desktop gives "" for host 0 and "escritorio" for host 1; section 0 gives ""
    // for both, which empties them.
    const std::string forma = !aLaVista ? "" : escritorio ? "escritorio" : "movil";
    if (forma == formas_[i]) continue;
    formas_[i] = forma;
    vaciar(*ranuras_[i]);
    if (forma.empty()) continue;
    const bool estado = i == 1;
    Gtk::Widget* vista = nullptr;
    if (escritorio) {
      DesktopWorkspaceOverview::Opciones o;
      // Copied, not moved, from the stored options, since a later change of section or form builds
      // the screen again from them.
      o.entradas = opciones_.entradas;
      o.embeddedBoardBuilder = opciones_.tableroEmbebido;
      o.embeddedBoardId = opciones_.grupoEnMiTablero;
      o.onOpenBoardSwitcher = opciones_.abrirSelectorDeTableros;
      o.switcherKey = kTituloDelTablero;
      o.panoramic = opciones_.panoramico;
      vista = Gtk::make_managed<DesktopWorkspaceOverview>(resumen_, estado, std::move(o));
    } else {
      vista = Gtk::make_managed<MobileWorkspaceHome>(resumen_, estado, opciones_.entradas);
    }
    vista->set_vexpand(true);
    ranuras_[i]->pack_start(*vista, Gtk::PACK_EXPAND_WIDGET);
    vista->show();
  }
}

}  // namespace zavilo
