#pragma once
// The views of a task's place on a board by state: its state and column on
// one line or two, and the line of the three states with the current one
// marked. Both read as the place's description.

#include <functional>
#include <optional>

#include <gtkmm/box.h>

#include "core/utils/zavilo_colors.h"
#include "features/workspace/domain/models/ubicacion_de_tarea.h"

namespace zavilo {

// The state (icon and label in its colour) and the column's line: under the
// state, or after it on one row when `compacta` ("estado-y-columna").
class EstadoYColumna : public Gtk::Box {
 public:
  struct Opciones {
    bool mostrarTablero = false;  // the board's name joins the column's
    bool compacta = false;
    std::optional<Argb> fondo;  // what it sits on; the theme's surface when none
  };
  EstadoYColumna(const UbicacionDeTarea& ubicacion, Opciones opciones);
};

// Pendiente → Activa → Realizada, past states ticked, the current one in its
// colour with its column under it ("linea-de-estados"); with `onTap` the
// line is a button that reads "Estado: <place>. Cambiar".
class LineaDeEstados : public Gtk::Box {
 public:
  LineaDeEstados(const UbicacionDeTarea& ubicacion, std::function<void()> onTap);
};

}  // namespace zavilo
