#pragma once
// The application's own time picker "Elegí la hora": an hour column stepping
// by 1 and a minute column stepping by 5, both wrapping round. "Aceptar"
// answers the time of day; "Cancelar" or dismissing answers none.

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <optional>
#include <string>

#include "core/runtime/task.h"
#include "features/workspace/presentation/selectores/hora.h"

namespace zavilo {

// A time of day.
struct HoraDelDia {
  int hora = 0;
  int minuto = 0;
  bool operator==(const HoraDelDia&) const = default;
};

// The texts a form gives the picker.
struct OpcionesDeHora {
  std::string titulo = "Elegí la hora";
  std::string cancelar = "Cancelar";
  std::string aceptar = "Aceptar";
};

// The dialog's content box.
class CustomTimePickerDialog : public Gtk::Box {
 public:
  CustomTimePickerDialog(int initialHour, int initialMinute, const OpcionesDeHora& opciones = {});

  HoraDelDia valor() const { return {hour_, minute_}; }

 private:
  // One column: up arrow, the value, down arrow; `nombre` keys its parts.
  Gtk::Widget& buildTimeColumn(ColumnaDeHora columna, int& valor, Gtk::Label& caja, const std::string& nombre);

  int hour_;
  int minute_;
  Gtk::Label horas_;
  Gtk::Label minutos_;
};

Task<std::optional<HoraDelDia>> mostrarSelectorDeHora(Gtk::Widget& contexto, int initialHour, int initialMinute,
                                                      OpcionesDeHora opciones = {});

}  // namespace zavilo
