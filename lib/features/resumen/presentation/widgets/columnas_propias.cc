/*
 * Shows the user's own columns and runs the dialogs that create and change them. A section reads
 * its tasks from the controller once, while it is built, and gives its header a factory for the
 * menu button; a click on that button works out the entries for the column's current position,
 * waits for a choice and carries it out. The dialogs are coroutines, and a widget can die while
 * one waits, so a life token is taken before the wait and checked before the next step. The
 * controller is held by reference without such a token, so it has to outlive them.
 */
#include "features/resumen/presentation/widgets/columnas_propias.h"

#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include "core/navegacion/navegador.h"
#include "core/utils/utf16.h"
#include "core/widgets/avisos.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/menu_de_opciones.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/resumen/domain/reglas_de_mi_tablero.h"
#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/resumen/presentation/widgets/barra_de_vista.h"
#include "features/resumen/presentation/widgets/piezas_del_resumen.h"
#include "features/tableros/domain/estado_de_tablero.h"
#include "features/tableros/presentation/widgets/estilos_de_tablero.h"
#include "features/tableros/presentation/widgets/milestone_board_view.h"
#include "features/tableros/presentation/widgets/selector_de_estado.h"
#include "features/tableros/presentation/widgets/task_card.h"

namespace zavilo {
namespace {

// A prompt's answer, trimmed; none when cancelled or blank.
std::optional<std::string> nombreLimpio(const std::optional<std::string>& respuesta) {
  if (!respuesta) return std::nullopt;
  // "  Hoy " gives "Hoy" and "   " gives none, so callers have one test for a cancelled prompt and
  // a blank answer.
  std::string limpio(trim(*respuesta));
  if (limpio.empty()) return std::nullopt;
  return limpio;
}

}  // namespace

Argb colorDeColumna(const Gtk::Widget& tema, const ColumnaPropia& columna) {
  // A text that parseHex rejects falls back without any error. The theme is looked up even when
  // the text parses, since value_or evaluates its argument first.
  return MilestoneState::parseHex(columna.color).value_or(coloresDelTema(tema).blue);
}

Task<> crearColumna(Gtk::Widget& contexto, MobileWorkspaceController& controller) {
  // Taken before the prompt, because `contexto` is only a reference and may be gone when the
  // answer arrives.
  AliveToken vivo = vidaDelWidget(contexto);
  const auto nombre =
      nombreLimpio(co_await showBoardTextPrompt(contexto, "Nueva columna", "Ej. Esta semana, Esperando respuesta…"));
  if (!nombre || !vivo) co_return;
  // Counted after the prompt, so columns that arrived while it was open are included. With three
  // columns the colour asked for is number 3; a list not loaded yet counts as 0.
  const std::size_t cuantas = controller.columnas() ? controller.columnas()->size() : 0;
  co_await avisarSiFalla(contexto, controller.crearColumna(*nombre, colorDeColumnaNueva(cuantas)),
                         "No se creó la columna");
}

BotonNuevaColumna::BotonNuevaColumna(MobileWorkspaceController& controller) {
  set_name("mi-tablero-nueva-columna");
  set_relief(Gtk::RELIEF_NONE);
  set_halign(Gtk::ALIGN_END);
  get_accessible()->set_name("Nueva columna");
  auto& contenido = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  const Argb apagado = coloresDelTema(*this).inkMuted;
  contenido.pack_start(iconoDeTablero("list-add-symbolic", 16, apagado), Gtk::PACK_SHRINK);
  contenido.pack_start(textoDelResumen("Nueva columna", 13, 500, true), Gtk::PACK_SHRINK);
  add(contenido);
  // The button is its own context: if it is destroyed while the prompt is open, the answer is
  // dropped.
  signal_clicked().connect([this, &controller] { spawn(crearColumna(*this, controller), "[resumen] "); });
  show_all();
}

MenuColumnaPropia::MenuColumnaPropia(MobileWorkspaceController& controller, ColumnaPropia columna, Argb color,
                                     bool vertical)
    : controller_(controller), columna_(std::move(columna)), vertical_(vertical) {
  // Reads the member, because the parameter was already moved from. The widget name uses the id,
  // so a rename leaves it unchanged and two columns with the same name stay distinct.
  set_name("mi-columna-menu-" + columna_.id);
  set_relief(Gtk::RELIEF_NONE);
  set_tooltip_text("Opciones de la columna");
  get_accessible()->set_name("Opciones de la columna " + columna_.nombre);
  add(iconoDeTablero("view-more-symbolic", 18, color));
  signal_clicked().connect([this] { spawn(abrir(), "[resumen] "); });
  show_all();
}

Task<> MenuColumnaPropia::abrir() {
  // Computed at each opening, since columns may have been moved or added after this button was
  // built.
  const auto columnas = columnasDeMiTablero(controller_.columnas(), OrdenMiTablero::instancia());
  const std::string clave = "propia-" + columna_.id;
  // Third of four columns gives position 2 of 4. A key that isn't in the list leaves the position
  // equal to the size, one past the last index.
  std::size_t posicion = 0;
  while (posicion < columnas.size() && columnas[posicion].clave() != clave) ++posicion;
  std::vector<OpcionDeMenu> opciones;
  for (const EntradaDeMenuPropio& entrada : entradasDelMenuPropio(posicion, columnas.size(), vertical_)) {
    OpcionDeMenu opcion;
    // This value comes back as the choice, and elegir compares it with its literals.
    opcion.valor = entrada.valor;
    opcion.clave = "mi-columna-opcion-" + entrada.valor;
    opcion.texto = entrada.texto;
    opcion.destructiva = entrada.destructiva;
    opciones.push_back(std::move(opcion));
  }
  AliveToken vivo = vidaDelWidget(*this);
  const auto elegido = co_await elegirEnMenu(*this, std::move(opciones), std::nullopt, 260);
  // A dismissed menu gives no value; a dead button must not reach elegir, which is a member and
  // reads its fields.
  if (!elegido || !vivo) co_return;
  co_await elegir(*elegido);
}

// Takes the text by value so that it lives in the coroutine across the waits. A value that matches
// no branch ends without effect.
Task<> MenuColumnaPropia::elegir(std::string valor) {
  // The column's cards are built again on notifications, this button with
  // them: the entry runs from the screen, so an answer given meanwhile still
  // counts.
  Gtk::Widget* pantalla = Navegador::de(*this);
  if (pantalla == nullptr) co_return;
  Gtk::Widget& contexto = *pantalla;
  AliveToken vivo = vidaDelWidget(contexto);
  // Copied out of the button before the first wait: it may be destroyed from then on, so nothing
  // below may read a member.
  MobileWorkspaceController& controller = controller_;
  const ColumnaPropia columna = columna_;
  if (valor == "antes" || valor == "despues") {
    // The same step serves both layouts: -1 goes toward the start of the order and 1 toward its
    // end.
    co_await moverColumnaDeMiTablero(contexto, controller, "propia-" + columna.id, valor == "antes" ? -1 : 1);
  } else if (valor == "ordenar") {
    co_await mostrarOrdenarColumnas(contexto, controller);
  } else if (valor == "renombrar") {
    const auto nombre =
        nombreLimpio(co_await showBoardTextPrompt(contexto, "Renombrar columna", "Nombre", columna.nombre));
    // The token is the screen's, which the error toast still needs after the prompt.
    if (!nombre || !vivo) co_return;
    co_await avisarSiFalla(contexto, controller.renombrarColumna(columna.id, *nombre), "No se renombró la columna");
  } else if (valor == "color") {
    const auto color = co_await showStateColorPicker(contexto, columna.color);
    if (!color || !vivo) co_return;
    co_await avisarSiFalla(contexto, controller.colorDeColumna(columna.id, *color), "No se cambió el color");
  } else if (valor == "borrar") {
    const bool si = co_await confirmarAccion(contexto, "¿Eliminar la columna «" + columna.nombre + "»?",
                                             "Sus tareas no se pierden: vuelven a la columna de su estado.", "Eliminar");
    if (!si || !vivo) co_return;
    co_await avisarSiFalla(contexto, controller.borrarColumna(columna.id), "No se eliminó la columna");
  }
}

SeccionColumnaPropia::SeccionColumnaPropia(MobileWorkspaceController& controller, const ColumnaPropia& columna,
                                           std::function<void(const MobileTask&)> onOpen, TaskGesture gesture,
                                           ArrastreEnVentana* arrastre)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  instalarEstilosDeSeccion();
  set_name("mi-columna-" + columna.id);
  get_style_context()->add_class("resumen-seccion");
  const std::vector<MobileTask> tareas = controller.tareasDeColumna(columna.id);
  OpcionesDeEncabezado deEncabezado;
  deEncabezado.name = columna.nombre;
  deEncabezado.color = colorDeColumna(*this, columna);
  deEncabezado.count = static_cast<int>(tareas.size());
  // Every gesture other than drag gets the menu for columns stacked vertically.
  const bool vertical = gesture != TaskGesture::drag;
  // The header calls this with its ink colour, so the column is captured by value and doesn't
  // depend on the constructor's reference.
  deEncabezado.trailing = [&controller, columna, vertical](Argb tinta) -> Gtk::Widget* {
    return Gtk::make_managed<MenuColumnaPropia>(controller, columna, tinta, vertical);
  };
  auto& encabezado = *Gtk::make_managed<TaskColumnHeader>(std::move(deEncabezado));
  encabezado.set_name("mi-columna-header-" + columna.id);
  pack_start(encabezado, Gtk::PACK_SHRINK);
  auto& filas = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  filas.property_margin() = 8;
  if (tareas.empty()) {
    Gtk::Label& vacio = textoDelResumen(textoDeColumnaPropiaVacia(gesture == TaskGesture::drag), 13, 400, true);
    vacio.set_name("vacio-columna-" + columna.id);
    vacio.set_line_wrap(true);
    filas.pack_start(vacio, Gtk::PACK_SHRINK);
  }
  for (const MobileTask& tarea : tareas) {
    OpcionesDeFila deFila;
    // Each row keeps its own copy of the task and the callback; with an empty callback a tap does
    // nothing.
    deFila.onTap = [onOpen, tarea] {
      if (onOpen) onOpen(tarea);
    };
    deFila.controller = &controller;
    deFila.gesture = gesture;
    deFila.showState = true;
    // The same "propia-" key the menu uses to find and move the column.
    deFila.lugar = "propia-" + columna.id;
    deFila.arrastre = arrastre;
    filas.pack_start(*Gtk::make_managed<TaskRow>(tarea, std::move(deFila)), Gtk::PACK_SHRINK);
  }
  pack_start(filas, Gtk::PACK_SHRINK);
  show_all();
}

}  // namespace zavilo
