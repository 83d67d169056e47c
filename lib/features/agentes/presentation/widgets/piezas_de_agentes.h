#pragma once
// What the agent and access screens share: their style rules, the surface
// of their bottom sheets, section titles, copy fields, the failure text of
// a call and the notice rule ("No se pudo ..." is an error toast).

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include "core/navegacion/navegador.h"
#include "core/runtime/task.h"
#include "core/widgets/toaster.h"

namespace zavilo::agentes {

// Loads the screens' own style rules once per screen.
void usarEstilos();

// The text a failed call shows: the server's message, else a fixed text
// (an exception's own text never reaches the screen).
std::string mensajeDe(const std::exception_ptr& error);

// A toast through `toaster` while its root is there; error style exactly
// for a text that begins with "No se pudo".
void avisar(const std::optional<Toaster>& toaster, const std::string& texto);

// A wrapped label with the given style classes.
Gtk::Label& texto(const std::string& contenido, std::initializer_list<const char*> clases = {});
// A section title in small bold letter-spaced capitals.
Gtk::Label& tituloDeSeccion(const std::string& titulo);
// A selectable monospace box holding `valor` (named `nombre` when given).
Gtk::Widget& cajaMonoespaciada(const std::string& valor, const std::string& nombre = {}, bool unaLinea = false);
// A caption with a "Copiar" button (named `clave`) above the value's box;
// the button writes the value to the clipboard and shows `aviso`.
Gtk::Widget& campoDeCopia(const std::string& titulo, const std::string& valor, const std::string& clave,
                          const std::string& aviso);
// Writes `valor` to the clipboard; false when the clipboard refused.
bool copiar(const std::string& valor);
// A button whose label gives way to a small spinner while `ocupado`.
void ponerOcupado(Gtk::Button& boton, const std::string& texto, bool ocupado);
// A centred spinner.
Gtk::Spinner& ruedita(const std::string& nombre = {});
// An icon with a style class (its colour).
Gtk::Widget& icono(const std::string& nombre, const char* clase = nullptr, int tamano = 18);

// The sheet surface: a rounded card with its drag handle over `contenido`,
// scrolling inside, at most `fraccion` of the window's height.
Gtk::Widget& superficieDeHoja(Gtk::Widget& contenido, double fraccion);
// Opens `contenido` (managed) as a bottom sheet; completes when it closes.
Task<> abrirHoja(Gtk::Widget& contexto, Gtk::Widget& contenido, double fraccion);

}  // namespace zavilo::agentes
