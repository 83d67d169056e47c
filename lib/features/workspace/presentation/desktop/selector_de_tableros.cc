/*
 * Shows a dialog with one button per board and waits for the choice. Two parallel lists, ids and
 * labels, are filled in the same order, and a button closes the dialog with its index, which is
 * then turned back into an id.
 */
#include "features/workspace/presentation/desktop/selector_de_tableros.h"

#include "core/navegacion/navegacion_segura.h"
#include "core/navegacion/navegador.h"
#include "core/widgets/adaptativo.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>

namespace zavilo {
namespace {

// The singular is for exactly 1; zero reads "0 abiertas".
std::string abiertas(int n) { return n == 1 ? "1 abierta" : std::to_string(n) + " abiertas"; }

}  // namespace

// The data comes in by value, so the coroutine owns it while suspended. `contexto` is a reference
// and is not touched after the co_await.
Task<TableroElegido> mostrarSelectorDeTableros(Gtk::Widget& contexto, std::optional<std::string> actual,
                                               std::vector<pantalla::GroupBoardSummary> tableros, int misAbiertas) {
  Navegador* navegador = Navegador::de(contexto);
  if (navegador == nullptr) co_return std::nullopt;
  TarjetaDeDialogo dialogo = armarDialogo("selector-de-tableros", "Cambiar de tablero", "");
  auto* filas = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  filas->set_size_request(360, -1);
  // The answer is the index in `opciones`: 0 the user's own board.
  std::vector<std::optional<std::string>> opciones{std::nullopt};
  std::vector<std::string> rotulos{"Mi tablero · " + abiertas(misAbiertas)};
  for (const auto& tablero : tableros) {
    opciones.emplace_back(tablero.id);
    rotulos.push_back((tablero.name.empty() ? "Grupo" : tablero.name) + " · " + abiertas(tablero.openTasks));
  }
  for (std::size_t i = 0; i < opciones.size(); ++i) {
    auto* boton = Gtk::make_managed<Gtk::Button>(rotulos[i]);
    boton->set_name("tablero-opcion");
    boton->set_relief(Gtk::RELIEF_NONE);
    boton->get_style_context()->add_class("zavilo-plano");
    // With no current id, entry 0 matches, because two empty optionals compare equal.
    if (opciones[i] == actual) boton->get_style_context()->add_class("zavilo-seleccionado");
    if (auto* rotulo = dynamic_cast<Gtk::Label*>(boton->get_child())) rotulo->set_xalign(0);
    boton->signal_clicked().connect([boton, i] { cerrarSiSigueAbierta(*boton, static_cast<int>(i)); });
    filas->pack_start(*boton, Gtk::PACK_SHRINK);
  }
  dialogo.tarjeta->pack_start(*filas, Gtk::PACK_SHRINK);
  dialogo.tarjeta->reorder_child(*filas, 1);
  dialogo.tarjeta->show_all();
  const std::optional<int> elegido = co_await navegador->abrir<int>(Capa::dialogo, *dialogo.tarjeta);
  // A dialog closed without an index counts as dismissed.
  if (!elegido || *elegido < 0 || static_cast<std::size_t>(*elegido) >= opciones.size()) co_return std::nullopt;
  // Index 0 gives a present answer holding no id, which callers must tell apart from the absent
  // answer above.
  co_return TableroElegido(opciones[static_cast<std::size_t>(*elegido)]);
}

}  // namespace zavilo
