#pragma once
// "Mi tablero" in the view the view table picks: both hosts (the phone and
// tablet home, the desktop section) show this one widget, which asks the
// table again whenever the controller, the saved view, the window's width or
// the panoramic mode change, and swaps its view only when the answer does,
// so a notification keeps the view's scroll.

#include <optional>

#include <gtkmm/box.h>

#include "core/runtime/notifier.h"
#include "features/resumen/domain/vista_de_mi_tablero.h"
#include "features/resumen/presentation/widgets/inicio_del_resumen.h"
#include "features/resumen/presentation/widgets/vista_por_estado.h"

namespace zavilo {

class MobileWorkspaceController;

class MiTableroSegunVista : public Gtk::Box {
 public:
  struct Opciones {
    bool escritorio = false;
    // The desktop's panoramic mode; none: never panoramic.
    ValueNotifier<bool>* panoramico = nullptr;
    // Where the views write the state of the column in view (the new-task
    // button's); none: a notifier of its own.
    ValueNotifier<TaskWorkflow>* estadoVisible = nullptr;
  };
  MiTableroSegunVista(MobileWorkspaceController& controller, EntradasDelResumen entradas, Opciones opciones);

  // The state of the column in view (pending until a view says otherwise).
  ValueNotifier<TaskWorkflow>& estadoVisible() { return contexto_.estadoVisible; }
  // What shows now.
  const std::optional<EleccionDeVista>& eleccion() const { return eleccion_; }

 private:
  void elegir();
  Gtk::Widget& construir(const EleccionDeVista& eleccion);

  MobileWorkspaceController& controller_;
  EntradasDelResumen entradas_;
  Opciones opciones_;
  ValueNotifier<TaskWorkflow> estadoPropio_{TaskWorkflow::pending};
  ContextoDeMiTablero contexto_;
  std::optional<EleccionDeVista> eleccion_;
  bool eleccionEnEspera_ = false;
  ScopedConnection escucha_;
  ScopedConnection escuchaDeVista_;
  ScopedConnection escuchaPanoramica_;
};

}  // namespace zavilo
