#pragma once
// The board switcher's rules without widgets: the group boards it lists,
// their open-task texts, the search that ignores case and accents, the
// sections (pinned, recent, all) or the one list of a search, the keyboard
// selection over the rows shown, and where the desktop popup sits.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/utils/posicion_menu.h"

namespace zavilo {

// One group board, as the workspace screen builds it from the chat list.
struct GroupBoardSummary {
  std::string id;
  std::string name;
  int openCount = 0;
  std::optional<std::string> avatarUrl;  // absolute
  bool operator==(const GroupBoardSummary&) const = default;
};

// What the switcher answers when a board was chosen: none for "Mi tablero".
struct TableroElegido {
  std::optional<std::string> id;
  bool operator==(const TableroElegido&) const = default;
};

// "Sin abiertas", "1 tuya abierta" / "1 abierta", "<n> tuyas abiertas" / "<n> abiertas".
std::string abiertasDelTablero(int n, bool miTablero);
// A switcher row's shorter form: "Sin abiertas", "<n> tuya(s)" or "<n> abierta(s)".
std::string abiertasDeFila(int n, bool miTablero);

// The search key of a name: lower case, with the Spanish accents and "ñ"
// folded ("Diseño" gives "diseno").
std::string claveDeTablero(std::string_view texto);

// (the first three recent ids that name a board, in their order; every other
// board, sorted by its folded name in UTF-16 code units).
std::pair<std::vector<GroupBoardSummary>, std::vector<GroupBoardSummary>> ordenarTableros(
    const std::vector<GroupBoardSummary>& tableros, const std::vector<std::string>& recientes);

// One row: none for the user's own board.
struct FilaDeTablero {
  std::optional<std::string> id;
  std::string nombre;
  int abiertas = 0;
  std::optional<std::string> avatarUrl;
  bool miTablero() const { return !id; }
  bool operator==(const FilaDeTablero&) const = default;
};

enum class IconoDeSeccion { ninguno, fijo, recientes };

struct SeccionDeTableros {
  std::optional<std::string> titulo;
  IconoDeSeccion icono = IconoDeSeccion::ninguno;
  std::vector<FilaDeTablero> filas;
};

// Without search text (blanks count as none): "Fijo" with my board, then
// "Recientes" and "Todos los tableros" when they have rows. With it, one
// untitled section of the rows whose folded name holds the folded search.
std::vector<SeccionDeTableros> seccionesDeTableros(const std::vector<GroupBoardSummary>& tableros, int misAbiertas,
                                                   const std::vector<std::string>& recientes,
                                                   std::string_view busqueda);

// The switcher's list while it is open: the search text, the rows it shows
// and the keyboard's selection among them (the first row at opening).
class ListaDeTableros {
 public:
  ListaDeTableros(std::vector<GroupBoardSummary> tableros, int misAbiertas, std::vector<std::string> recientes);

  // Typing puts the selection back on the first row.
  void buscar(std::string texto);
  const std::string& busqueda() const { return busqueda_; }
  const std::vector<SeccionDeTableros>& secciones() const { return secciones_; }
  // Every row shown, in order.
  const std::vector<FilaDeTablero>& visibles() const { return visibles_; }
  // Up or down by `paso`, kept on the rows shown; false when no row shows.
  bool mover(int paso);
  // Within the rows shown.
  std::size_t seleccion() const;
  // The row Enter chooses; none when no row shows.
  std::optional<FilaDeTablero> elegida() const;

 private:
  std::vector<GroupBoardSummary> tableros_;
  int misAbiertas_;
  std::vector<std::string> recientes_;
  std::string busqueda_;
  std::vector<SeccionDeTableros> secciones_;
  std::vector<FilaDeTablero> visibles_;
  std::size_t seleccion_ = 0;
};

// The desktop popup's card in a window of `ancho` x `alto`: under the anchor
// (clamped into the window), else centred at 12 % of the height. `alto` of
// the result is the card's maximum height.
Rectangulo lugarDelDesplegable(double ancho, double alto, std::optional<Rectangulo> ancla);

}  // namespace zavilo
