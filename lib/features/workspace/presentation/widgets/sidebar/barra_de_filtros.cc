/*
 * Draws the controller's filter keys as a strip of chips and runs the menus that change them.
 * actualizar compares the keys and names with those last built, builds the chips again if they
 * differ, and then has marcarElegido move the mark and mostrarElegido scroll to it. A click on a
 * chip only sets the controller's filter. The menu flows are coroutines that wait for a dialog and
 * then pass its result to the controller; the bar may be gone by then, so they keep what they need
 * in locals or check the token of vida_.
 */
#include "features/workspace/presentation/widgets/sidebar/barra_de_filtros.h"

#include <gtkmm/adjustment.h>
#include <gtkmm/gesturelongpress.h>
#include <gtkmm/gesturemultipress.h>

#include "core/widgets/adaptativo.h"
#include "core/widgets/foco_y_toque.h"
#include "core/widgets/menu_de_opciones.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/widgets/sidebar/dialogos_de_filtros.h"
#include "features/workspace/presentation/widgets/sidebar/piezas_del_panel.h"

namespace zavilo {
namespace {

// The view key of a bar chip: the built-in key, or the custom filter's id.
std::string claveDeChip(const std::string& clave) {
  // The prefix "filtro:" is 7 characters long, so "filtro:42" gives "filtro-chip-42", while a
  // built-in key is appended whole.
  return "filtro-chip-" + (clave.starts_with("filtro:") ? clave.substr(7) : clave);
}

}  // namespace

BarraDeFiltrosDelPanel::BarraDeFiltrosDelPanel(WorkspaceController& controller)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0), controller_(controller) {
  set_name("barra-de-filtros");
  set_margin_start(12);
  set_margin_end(4);
  tira_.set_size_request(-1, 44);
  tira_.get_accessible()->set_name("Filtros de chats");
  tira_.get_accessible()->set_role(Atk::ROLE_SCROLL_PANE);
  // A chip is 30 high; a press anywhere in the 44-high strip over it counts.
  auto* lienzo = Gtk::make_managed<LienzoTactil>(chips_);
  tira_.poner(*lienzo);
  chips_.set_valign(Gtk::ALIGN_CENTER);
  pack_start(tira_, true, true);
  auto& menu = sidebar::botonIcono("filtros-menu", "emblem-system-symbolic", "Filtros: crear, ordenar y borrar");
  menu.set_size_request(44, 44);
  menu.signal_clicked().connect([this, &menu] {
    spawn(
        [](BarraDeFiltrosDelPanel* self, Gtk::Button* boton, AliveToken vivo) -> Task<> {
          const auto elegido = co_await elegirEnMenu(
              *boton,
              {{"nuevo", "filtro-nuevo", "list-add-symbolic", "Nuevo filtro"},
               {"ordenar", "filtros-ordenar", "view-sort-ascending-symbolic", "Ordenar y borrar filtros"}},
              std::nullopt);
          // The bar may have been destroyed while the menu was open, so the token is checked
          // before self is touched. A dismissed menu gives no value and matches neither key.
          if (!vivo) co_return;
          if (elegido == "nuevo") co_await self->nuevoFiltro();
          if (elegido == "ordenar") co_await self->ordenarFiltros();
        }(this, &menu, vida_.token()),
        "[panel] ");
  });
  pack_start(menu, false, false);
  // The position and width of a chip are known only after layout, so the scroll that marcarElegido
  // tries right after a rebuild is tried again here.
  chips_.signal_size_allocate().connect([this](Gtk::Allocation&) { mostrarElegido(); });
  actualizar();
}

// Creates one chip and records it in chipsPorClave_, the list marcarElegido walks to move the
// mark. The click handler keeps its own copy of the key.
Gtk::Button& BarraDeFiltrosDelPanel::chip(const std::string& clave, const std::string& texto) {
  auto* boton = Gtk::make_managed<Gtk::Button>(texto);
  boton->get_style_context()->add_class("panel-chip");
  chipsPorClave_.emplace_back(clave, boton);
  boton->set_valign(Gtk::ALIGN_CENTER);
  boton->signal_clicked().connect([this, clave] { controller_.setChatFilter(clave); });
  if (clave == "todos") return *boton;
  boton->set_name(claveDeChip(clave));
  // A right click opens the chip's menu at the pointer when released; a long
  // press at the chip's bottom-left corner.
  auto derecho = Gtk::GestureMultiPress::create(*boton);
  derecho->set_button(3);
  derecho->signal_released().connect([this, boton, clave](int, double x, double y) {
    if (auto punto = sidebar::enNavegador(*boton, x, y)) spawn(menuDeChip(*boton, *punto, clave), "[panel] ");
  });
  auto largo = Gtk::GestureLongPress::create(*boton);
  largo->signal_pressed().connect([this, boton, clave](double, double) {
    if (auto punto = sidebar::enNavegador(*boton, 0, boton->get_allocated_height())) {
      spawn(menuDeChip(*boton, *punto, clave), "[panel] ");
    }
  });
  // In GTK 3 a widget holds no reference to a gesture made for it, so these local references,
  // which end on return, must not be the only ones.
  mantenerConElWidget(*boton, derecho);
  mantenerConElWidget(*boton, largo);
  return *boton;
}

void BarraDeFiltrosDelPanel::actualizar() {
  // Keys and names alternate, as in {"a", "A", "b", "B"}, so a renamed filter differs from
  // mostradas_ just as a moved or new one does.
  std::vector<std::string> ahora;
  const std::vector<std::string> claves = controller_.clavesDeLaBarra();
  for (const std::string& clave : claves) {
    ahora.push_back(clave);
    ahora.push_back(controller_.nombreDeFiltro(clave));
  }
  if (ahora != mostradas_) {
    mostradas_ = std::move(ahora);
    vaciar(chips_);
    // These are plain pointers to the buttons just removed, so they go together with them.
    // Clearing elegida_ stops marcarElegido from returning early, which makes it replace elegido_
    // too: that one still points at an old chip.
    chipsPorClave_.clear();
    elegida_.reset();
    auto poner = [this](Gtk::Button& boton) {
      // menuDeChip later finds a chip as the child of a Gtk::Bin in chips_, so it depends on this
      // wrapper.
      chips_.pack_start(*Gtk::make_managed<AreaTactil>(boton, 44, /*soloAlto=*/true, /*desborda=*/true), false, false);
    };
    poner(chip("todos", "Todos"));
    for (const std::string& clave : claves) poner(chip(clave, controller_.nombreDeFiltro(clave)));
    chips_.show_all();
  }
  marcarElegido();
}

void BarraDeFiltrosDelPanel::marcarElegido() {
  // Choosing a filter only moves the mark: the chips stay as they are.
  const std::string& elegida = controller_.chatFilter();
  if (elegida_ == elegida) return;
  elegida_ = elegida;
  elegido_ = nullptr;
  for (auto& [clave, boton] : chipsPorClave_) {
    if (clave != elegida) {
      boton->get_style_context()->remove_class("elegido");
      continue;
    }
    boton->get_style_context()->add_class("elegido");
    if (clave != "todos") elegido_ = boton;
  }
  mostrarElegido();
}

// Scrolls just far enough to bring the right edge of the chosen chip into view. With a page 300
// wide at value 0, a chip ending at 420 moves the value to 120; one ending at 250 moves nothing,
// so calling this at each layout does not disturb the strip.
void BarraDeFiltrosDelPanel::mostrarElegido() {
  if (!elegido_ || !elegido_->get_mapped()) return;
  const auto& ajuste = tira_.horizontal();
  int x = 0, y = 0;
  if (!elegido_->translate_coordinates(chips_, 0, 0, x, y)) return;
  const double fin = x + elegido_->get_allocated_width();
  const double visible = ajuste->get_value() + ajuste->get_page_size();
  if (fin > visible) ajuste->set_value(fin - ajuste->get_page_size());
}

std::vector<Json> BarraDeFiltrosDelPanel::contactosParaFiltro() const {
  return std::vector<Json>(controller_.contacts().begin(), controller_.contacts().end());
}

Task<> BarraDeFiltrosDelPanel::menuDeChip(Gtk::Widget& chip, Punto punto, std::string clave) {
  // A copy, because the controller's list may change while the menu is open. It stays empty when
  // no filter has this id, and then editing and deleting do nothing.
  std::optional<Json> filtro;
  if (clave.starts_with("filtro:")) {
    for (const Json& f : controller_.chatFilters()) {
      if ("filtro:" + json::text(f, "id") == clave) filtro = f;
    }
  }
  std::vector<OpcionDeMenu> opciones;
  if (!clave.starts_with("filtro:")) {
    opciones.push_back({"sacar", "filtro-menu-sacar", "list-remove-symbolic", "Sacar de la barra"});
  } else {
    opciones.push_back({"editar", "filtro-menu-editar", "document-edit-symbolic", "Editar filtro"});
    opciones.push_back({"borrar", "filtro-menu-borrar", "user-trash-symbolic", "Borrar filtro"});
  }
  opciones.push_back({"ordenar", "filtro-menu-ordenar", "object-flip-horizontal-symbolic", "Ordenar filtros"});
  // The name is read before the wait because a rebuild may destroy chip meanwhile; the reference
  // is not used afterwards.
  const std::string nombre = chip.get_name();
  const AliveToken vivo = vida_.token();
  const auto elegido = co_await elegirEnMenu(chip, std::move(opciones), Rectangulo{punto.x, punto.y, 1, 1});
  // The chip must still be on screen (the bar may have been built again).
  if (!vivo) co_return;
  bool sigue = false;
  for (Gtk::Widget* hijo : chips_.get_children()) {
    auto* area = dynamic_cast<Gtk::Bin*>(hijo);
    // Comparing names, not pointers, lets a chip that was built again for the same key count as
    // still there.
    sigue = sigue || (area && area->get_child() && area->get_child()->get_name() == nombre);
  }
  if (!elegido || !sigue) co_return;
  if (*elegido == "editar" && filtro) co_await editarFiltro(*filtro);
  if (*elegido == "borrar" && filtro) co_await borrarFiltro(*filtro);
  if (*elegido == "ordenar") co_await ordenarFiltros();
  if (*elegido == "sacar") {
    // The bar is built again once the keys change: only the toaster is used after.
    const auto toaster = Toaster::maybeOf(*this);
    // The keys are read now and not before the menu opened, so a change made in the meantime is
    // kept.
    std::vector<std::string> claves = controller_.clavesDeLaBarra();
    std::erase(claves, clave);
    if (auto error = co_await controller_.guardarBarraDeFiltros(std::move(claves)))
      sidebar::avisarError(toaster, "No se pudieron guardar los filtros", *error);
  }
}

Task<> BarraDeFiltrosDelPanel::nuevoFiltro() {
  // The toaster and the controller are taken before the first wait, since the bar may be gone when
  // the dialog answers. The controller itself must outlive the flow.
  const auto toaster = Toaster::maybeOf(*this);
  WorkspaceController& controller = controller_;
  const auto datos = co_await mostrarFiltroDeChats(*this, contactosParaFiltro());
  if (!datos) co_return;
  if (auto error = co_await controller.crearFiltroDeChats(datos->nombre, datos->ids)) {
    sidebar::avisarError(toaster, "No se pudo crear el filtro", *error);
  }
}

Task<> BarraDeFiltrosDelPanel::editarFiltro(Json filtro) {
  const auto toaster = Toaster::maybeOf(*this);
  WorkspaceController& controller = controller_;
  std::vector<std::string> ids;
  if (const Json* miembros = json::find(filtro, "memberIds"); miembros && miembros->is_array()) {
    // An id that is not a string is turned into its JSON text, so the number 42 becomes "42" and
    // can be compared with text keys.
    for (const Json& id : *miembros) ids.push_back(id.is_string() ? id.get<std::string>() : json::dump(id));
  }
  const auto datos =
      co_await mostrarFiltroDeChats(*this, contactosParaFiltro(), true, std::move(ids), json::text(filtro, "name"));
  if (!datos) co_return;
  if (auto error = co_await controller.editarFiltroDeChats(json::text(filtro, "id"), datos->nombre, datos->ids)) {
    sidebar::avisarError(toaster, "No se pudo guardar el filtro", *error);
  }
}

Task<> BarraDeFiltrosDelPanel::borrarFiltro(Json filtro) {
  const auto toaster = Toaster::maybeOf(*this);
  WorkspaceController& controller = controller_;
  const bool confirmado =
      co_await confirmarAdaptativo(*this, "¿Borrar el filtro «" + json::text(filtro, "name") + "»?",
                                   "Tus chats no se tocan.", "Borrar", true, "filtro-borrar-confirmar");
  if (!confirmado) co_return;
  if (auto error = co_await controller.borrarFiltroDeChats(json::text(filtro, "id"))) {
    sidebar::avisarError(toaster, "No se pudo borrar el filtro", *error);
  }
}

Task<> BarraDeFiltrosDelPanel::ordenarFiltros() {
  const auto toaster = Toaster::maybeOf(*this);
  WorkspaceController& controller = controller_;
  const auto barra = co_await mostrarOrdenarFiltros(*this, controller);
  if (!barra) co_return;
  // The new order and the filters to delete go to the controller in a single call, as they were
  // left together in the dialog.
  std::set<std::string> borrar(barra->borrados.begin(), barra->borrados.end());
  if (auto error = co_await controller.guardarBarraDeFiltros(barra->orden, std::move(borrar))) {
    sidebar::avisarError(toaster, "No se pudieron guardar los filtros", *error);
  }
}

}  // namespace zavilo
