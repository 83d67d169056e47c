#pragma once
// The pieces every picker and new-chat page is built from: the stand-in for a
// person's picture, the search field, the rows of people and chats with their
// chosen mark, the notices of an empty or loading list, the page's top bar,
// and the look these views share (accent texts, marks, day circles).

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/searchentry.h>
#include <gtkmm/stack.h>

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/widgets/lista_bajo_demanda.h"
#include "core/widgets/vida_de_widgets.h"

namespace zavilo::selectores {

// Loads the views' own style rules once per screen.
void usarEstilos();

// The round picture of a person (their photo over their letter) or a group at
// radius `radio`; `foto` is the stored photo path, made absolute inside.
Gtk::Widget& avatarDeFila(const std::string& nombre, const std::optional<std::string>& foto, bool esGrupo,
                          int radio = 20);

// A dense search field with a search icon and `pista` as its hint.
Gtk::SearchEntry& campoDeBusqueda(const std::string& pista, const std::string& nombre = {});

// A muted text, centred, with an optional button 8 px below.
Gtk::Widget& aviso(const std::string& texto, const std::optional<std::string>& boton = {},
                   std::function<void()> alPulsar = {});
// A progress circle above a muted text.
Gtk::Widget& cargando(const std::string& texto);

// What a row of a person or chat shows.
struct DatosDeFila {
  std::string nombre;  // the widget's name (its stable key)
  Gtk::Widget* avatar = nullptr;
  std::string titulo;
  std::optional<std::string> subtitulo;
  Gtk::Widget* final = nullptr;  // the trailing mark or icon
  int altoMinimo = 52;
  bool divisor = false;  // a 1 px line in the outline colour below the row
};
// A flat button row of a person or chat; the caller connects its click.
class FilaDeSelector : public Gtk::Button {
 public:
  explicit FilaDeSelector(const DatosDeFila& datos);

  // Swaps the trailing widget (managed; none leaves the end empty).
  void ponerFinal(Gtk::Widget* final);
  // Draws the row as selected and tells assistive technologies so.
  void ponerElegida(bool elegida);

 private:
  Gtk::Box caja_{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::Box final_;
};
FilaDeSelector& fila(const DatosDeFila& datos);

// A list built on demand that gives way to a notice when it has no rows.
class ListaConAviso : public Gtk::Stack {
 public:
  // `etiqueta` names the list for assistive technologies.
  ListaConAviso(ListaBajoDemanda::Fabrica fabrica, const std::string& etiqueta);

  // The rows by key in order, with what each one shows (`contenidos[i]` for
  // `claves[i]`, none when the rows never change): a row kept on screen
  // whose content changed (a chat renamed) is built again in its place, the
  // others are left as they are.
  void mostrarFilas(std::vector<std::string> claves, std::vector<std::string> contenidos = {});
  // Shows `aviso` (managed) in place of the rows.
  void mostrarAviso(Gtk::Widget& aviso);
  // Calls `cambiar` on every row alive now (the row its factory built).
  void paraCadaViva(const std::function<void(const std::string&, Gtk::Widget&)>& cambiar);
  ListaBajoDemanda& lista() { return lista_; }

 private:
  class Envoltura;
  Gtk::Widget& envolver(const std::string& clave);

  ListaBajoDemanda::Fabrica fabrica_;
  ListaBajoDemanda lista_;
  Gtk::Box aviso_;
  std::vector<std::string> claves_;
  std::unordered_map<std::string, std::string> contenidos_;  // by key, as last shown
};

// A filled check circle in the accent colour (with `etiqueta` as its
// accessible name) when chosen, else an empty circle in the muted colour.
Gtk::Widget& marcaDeElegido(bool elegido, const std::optional<std::string>& etiqueta = {});

// A page's top bar: a back arrow with `ayuda` as tooltip, then the title.
Gtk::Box& barraSuperior(const std::string& titulo, const std::string& ayuda, std::function<void()> atras);

// A button with an icon and a label.
Gtk::Button& botonConIcono(const std::string& texto, const std::string& icono, const std::string& nombre);

}  // namespace zavilo::selectores
