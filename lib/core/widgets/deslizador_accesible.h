#pragma once
// How assistive technologies read a hand-drawn control that works as a
// slider (a value in a range, moved by steps): its value, the value's text,
// the range and the step, and "value-changed" when the shown value moves.

#include <functional>
#include <string>
#include <vector>

#include <gtkmm/widget.h>

#include "core/widgets/acciones_accesibles.h"

namespace zavilo {

// What the slider reads; every field is asked again on each read.
struct ValorAccesible {
  std::function<double()> valor;
  std::function<std::string(double)> texto;  // the value as spoken
  double minimo = 0;
  double maximo = 0;
  double paso = 1;
  bool conRango = true;  // false when the bounds are not the control's to know
  std::vector<AccionAccesible> acciones = {};  // steps such as "increase"; none: the slider offers no actions
};

// Makes `control` (a container such as an event box, or a plain widget such
// as a drawing area) read as the slider named `nombre`. Its class must be
// its own (a `Glib::ObjectBase` name), as the slider's reading replaces the
// accessible of that class; call this in the constructor, before anything
// asks for the accessible.
void comoDeslizador(Gtk::Widget& control, const std::string& nombre, ValorAccesible valor);

// Tells assistive technologies the value moved (the text read now).
void avisarValor(Gtk::Widget& control);

}  // namespace zavilo
