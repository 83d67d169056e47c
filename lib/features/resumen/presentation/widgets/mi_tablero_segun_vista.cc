/*
 * Keeps one view of the user's board on show and swaps it when the choice changes. Notifications,
 * preference changes, the panoramic switch and new allocations lead to the same method, which
 * gathers the inputs, asks the view table and compares the answer with the last one. Only a
 * different answer empties the box and builds another view.
 */
#include "features/resumen/presentation/widgets/mi_tablero_segun_vista.h"

#include <glibmm/main.h>

#include "core/widgets/vida_de_widgets.h"
#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/resumen/presentation/controllers/preferencias_de_mi_tablero.h"
#include "features/resumen/presentation/widgets/barra_de_vista.h"
#include "features/resumen/presentation/widgets/mi_tablero_de_escritorio.h"
#include "features/resumen/presentation/widgets/piezas_del_resumen.h"
#include "features/resumen/presentation/widgets/tablero_deslizable.h"

namespace zavilo {

// The context is built from the entries, the options and, when the host gives no notifier, this
// widget's own one. Those members must therefore stay declared before it, as members are
// initialised in declaration order.
MiTableroSegunVista::MiTableroSegunVista(MobileWorkspaceController& controller, EntradasDelResumen entradas,
                                         Opciones opciones)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      controller_(controller),
      entradas_(std::move(entradas)),
      opciones_(opciones),
      contexto_{controller_, entradas_, opciones_.estadoVisible ? *opciones_.estadoVisible : estadoPropio_, [this](const MobileTask& tarea) {
                  spawn(openTask(*this, controller_, tarea, entradas_.salidas), "[resumen] ");
                }} {
  set_name("mi-tablero");
  set_vexpand(true);
  escucha_ = controller_.addListener([this] { elegir(); });
  escuchaDeVista_ = PreferenciaVistaMiTablero::instancia().addListener([this] { elegir(); });
  if (opciones_.panoramico) escuchaPanoramica_ = opciones_.panoramico->addListener([this] { elegir(); });
  // The phone's line at 600 pixels is known once the window is laid out;
  // the swap waits for the allocation to end.
  signal_size_allocate().connect([this](Gtk::Allocation&) {
    // Several allocations may come before the idle call runs; they share the one already waiting.
    if (eleccionEnEspera_) return;
    eleccionEnEspera_ = true;
    // Tracking the widget drops the pending call if the widget is destroyed first, so the lambda
    // does not run on a dead object.
    Glib::signal_idle().connect_once(sigc::track_obj(
        [this] {
          eleccionEnEspera_ = false;
          elegir();
        },
        *this));
  });
  elegir();
}

void MiTableroSegunVista::elegir() {
  const bool porEstado = controller_.tableroPorEstado().has_value();
  // The phone and tablet views of the classic board follow the saved view
  // and order; the desktop's board never reads them.
  if (!opciones_.escritorio && !porEstado) {
    PreferenciaVistaMiTablero::instancia().cargar();
    OrdenMiTablero::instancia().cargar();
  }
  const bool panoramico = opciones_.panoramico && opciones_.panoramico->value();
  // The width is read afresh on each pass, and the desktop inset is 12 in panoramic mode and 24
  // otherwise.
  const EleccionDeVista eleccion = vistaDeMiTablero({.escritorio = opciones_.escritorio,
                                                     .porEstado = porEstado,
                                                     .ancho = static_cast<double>(anchoDeLaPantalla(*this)),
                                                     .guardada = PreferenciaVistaMiTablero::instancia().value(),
                                                     .margenDeEscritorio = panoramico ? 12 : 24,
                                                     .panoramico = panoramico});
  // Empty before the first pass, so the constructor's call does build a view. This test also ends
  // a cycle: a swap brings a new allocation, which asks again, gets the same answer and stops
  // here.
  if (eleccion_ == eleccion) return;
  eleccion_ = eleccion;
  vaciar(*this);
  Gtk::Widget& vista = construir(eleccion);
  vista.set_vexpand(true);
  pack_start(vista, Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

// Returns a widget for the caller to pack. The switch has no default, so a compiler can warn when
// a view is added to the enumeration; the list leaves the switch and is built by the last return.
Gtk::Widget& MiTableroSegunVista::construir(const EleccionDeVista& eleccion) {
  switch (eleccion.vista) {
    case VistaDelTablero::porEstadoMovil:
    case VistaDelTablero::porEstadoEscritorio:
      return vistaPorEstado(contexto_, eleccion);
    case VistaDelTablero::clasico:
      return *Gtk::make_managed<DesktopTaskBoard>(contexto_, eleccion.margen, eleccion.panoramico);
    case VistaDelTablero::deslizable:
      return vistaTablero(contexto_);
    case VistaDelTablero::lista:
      break;
  }
  return vistaLista(controller_, entradas_, [this]() -> Gtk::Widget* { return &barraDeLaLista(controller_); });
}

}  // namespace zavilo
