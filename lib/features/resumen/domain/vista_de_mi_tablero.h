#pragma once
// Which view shows "Mi tablero", from the layout, whether the server sends
// the board by state, the window's width and the saved view. Both hosts (the
// phone and tablet home, the desktop section) ask it on every rebuild and
// swap their body only when its answer changes.

#include "features/resumen/presentation/controllers/preferencias_de_mi_tablero.h"

namespace zavilo {

// The personal board's views.
enum class VistaDelTablero {
  porEstadoMovil,       // the pager of the board by state (phones)
  porEstadoEscritorio,  // the board by state, columns side by side
  lista,                // the states and own columns one below the other
  deslizable,           // the swipe board, one column a page
  clasico,              // the desktop board of states and own columns
};

// The pick and how the board by state is laid out in it.
struct EleccionDeVista {
  VistaDelTablero vista = VistaDelTablero::lista;
  // The board by state's margin: 16 on the phone and tablet home, else the
  // desktop board's inset.
  int margen = 16;
  bool panoramico = false;
  // Each column of the board by state ends in its own "Nueva tarea".
  bool nuevaTareaPorColumna = false;

  bool operator==(const EleccionDeVista&) const = default;
};

// What the pick depends on.
struct CondicionesDeVista {
  bool escritorio = false;  // the window is wider than 900
  bool porEstado = false;   // the server sent the board by state
  double ancho = 0;         // the window's width
  VistaMiTablero guardada = VistaMiTablero::lista;
  // The desktop board's inset and panoramic flag.
  int margenDeEscritorio = 24;
  bool panoramico = false;
};

EleccionDeVista vistaDeMiTablero(const CondicionesDeVista& condiciones);

}  // namespace zavilo
