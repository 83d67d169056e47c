#pragma once
// The parts the poll and event forms share: a section heading, a row with a
// switch, a field cut at a length, and the send button that is enabled only
// while the form is valid.

#include <functional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include "features/workspace/presentation/formularios/fechas_de_formulario.h"
#include "features/workspace/presentation/widgets/selectores/calendario_dialog.h"

namespace zavilo::formularios {

// A heading in the muted colour.
Gtk::Label& encabezado(const std::string& texto);
// A row of `titulo` and a switch named `nombre`; every change reaches `alCambiar`.
Gtk::Widget& filaConInterruptor(const std::string& titulo, const std::string& nombre, bool inicial,
                                std::function<void(bool)> alCambiar);
// A one-line field named `nombre` that takes at most `maximo` UTF-16 units,
// the unit the forms' validity counts.
Gtk::Entry& campo(const std::string& pista, const std::string& nombre, int maximo);
// The form's scrolling body: `columna` under the floating send button
// `enviar`, named `nombre`, that runs `alEnviar`; centred at most
// `anchoMaximo` wide when one is given.
Gtk::Widget& cuerpo(Gtk::Box& columna, Gtk::Button& enviar, const std::string& nombre, std::function<void()> alEnviar,
                    int anchoMaximo = -1);
// The date picker of a form: its help line, "Cancelar" and "Listo", and the
// days allowed.
OpcionesDeCalendario opcionesDeFecha(const std::string& ayuda, const RangoDeDias& dias);

// Gives `campo` the focus once the form is on screen.
void enfocarAlAbrir(Gtk::Widget& campo);
// Enables the send button and gives it the tooltip of its state.
void ponerEnviable(Gtk::Button& boton, bool enviable, const std::string& listo, const std::string& falta);

}  // namespace zavilo::formularios
