#pragma once
// The board switcher: the title control of a board that opens it, and the
// switcher itself, a popup under that title on the desktop layout (driven by
// the keyboard: type to search, arrows, Enter, Esc) and a bottom sheet on
// narrower ones. Choosing a group board records it among the recent ones.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "core/runtime/task.h"
#include "core/utils/posicion_menu.h"
#include "features/tableros/domain/selector_de_tableros.h"

namespace zavilo {

// The title text's look: the overview's large title (20) or the compact one (17).
struct EstiloDeTitulo {
  int tamano = 17;
  int peso = 700;
  double espaciado = -0.2;
};

// One tap target (key "selector-de-tableros-titulo") with the board icon,
// the title on one line and a down arrow, then the optional subtitle (key
// "selector-de-tableros-abiertas"). `clave` names the whole control, so the
// switcher can open under it.
class TituloSelectorDeTablero : public Gtk::Box {
 public:
  struct Opciones {
    std::string titulo;
    std::function<void()> onTap;
    std::optional<std::string> subtitulo;
    bool esMiTablero = false;
    std::optional<std::string> avatarUrl;
    EstiloDeTitulo estilo;
    std::optional<std::string> ayuda;  // a second tooltip line
    std::string clave;
    bool escritorio = true;  // the tooltip names Ctrl K
  };
  explicit TituloSelectorDeTablero(Opciones opciones);
};

// The rectangle, in the navigator's coordinates, of the first widget named
// `clave` on screen under `contexto`'s navigator; none when none is laid out.
std::optional<Rectangulo> rectDe(const Gtk::Widget& contexto, const std::string& clave);

// `actual`: the board on screen, none for "Mi tablero" (a text matching no
// board marks none). Answers the board chosen, or none when closed.
Task<std::optional<TableroElegido>> mostrarSelectorDeTableros(const Gtk::Widget& contexto,
                                                              std::optional<std::string> actual,
                                                              std::optional<Rectangulo> ancla,
                                                              std::vector<GroupBoardSummary> tableros,
                                                              int misAbiertas);

}  // namespace zavilo
