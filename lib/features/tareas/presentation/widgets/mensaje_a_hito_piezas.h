#pragma once
// The pieces the task sheet is built from: the pill chip of every choice,
// the section label, a wrap of chips, the row with a radio mark of the
// destination and team lists, the framed selector that opens such a list,
// text fields held to a length in UTF-16 units, and rebuilding a box in
// place without losing the keyboard's focus.

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>
#include <gtkmm/textbuffer.h>

namespace zavilo::hoja_de_hito {

// Loads the sheet's style rules once.
void usarEstilos();

// A pill chip: optional icon, one line of text; selected chips wear the
// accent. `etiqueta` replaces the text for assistive technologies.
class Opcion : public Gtk::Button {
 public:
  struct Datos {
    std::string texto;
    std::string icono;  // empty: none
    bool elegida = false;
    std::string nombre;  // the key, may be empty
    std::optional<std::string> etiqueta;
    bool compacta = true;
  };
  Opcion(const Datos& datos, std::function<void()> alPulsar);
};
Opcion& opcion(const Opcion::Datos& datos, std::function<void()> alPulsar);

// A section label in the muted colour.
Gtk::Label& etiqueta(const std::string& texto, bool compacta);

// A wrap of chips: spacing 6 without run spacing when compact, 8 and 8 otherwise.
Gtk::FlowBox& filaDeOpciones(bool compacta, int espacio = -1);

// A list row with a radio mark, an optional icon, the name and a detail.
struct DatosDeFilaConMarca {
  std::string nombre;
  std::optional<std::string> detalle;
  std::string icono;               // empty: none
  std::string colorDeCuadro;       // a team's colour square instead of an icon
  bool elegida = false;
  std::string clave;
};
Gtk::Button& filaConMarca(const DatosDeFilaConMarca& datos, std::function<void()> alPulsar);

// A frame with rounded corners whose border is the accent while open.
struct DatosDeSelector {
  std::string icono;          // may be empty
  std::string colorDeCuadro;  // a team's square instead of an icon
  std::string texto;
  std::optional<std::string> detalle;
  std::string accion;         // a word before the chevron ("Cambiar"), may be empty
  bool abierto = false;
  bool bloqueado = false;
  bool compacta = true;
  std::string clave;
  std::string etiquetaAccesible;
};
Gtk::Widget& selector(const DatosDeSelector& datos, std::function<void()> alPulsar);

// A scrolling list box under a selector, at most `altoMaximo` high, named
// `etiqueta` for assistive technologies.
Gtk::Widget& listaDesplegada(Gtk::Box& filas, int altoMaximo, const std::string& clave, const std::string& etiqueta);

// Keeps the text at most `maximo` UTF-16 units (never splitting a character).
void limitar(const Glib::RefPtr<Gtk::TextBuffer>& buffer, std::size_t maximo);
void limitar(Gtk::Entry& campo, std::size_t maximo);

// Empties `caja` (its children are destroyed after this event), lets
// `llenar` fill it again, and gives the focus back to the new child of the
// same name when an old child had it.
void rehacer(Gtk::Box& caja, const std::function<void(Gtk::Box&)>& llenar);

// A filled button in the accent colour with an icon and a text on one line.
Gtk::Button& botonPrincipal(const std::string& texto, const std::string& icono, const std::string& nombre);
// A text button ("Cancelar").
Gtk::Button& botonDeTexto(const std::string& texto, const std::string& nombre);

}  // namespace zavilo::hoja_de_hito
