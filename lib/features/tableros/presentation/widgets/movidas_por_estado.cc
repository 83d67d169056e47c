/*
 * Builds the rows of a "move to" sheet and runs what follows the choice: move the task to the
 * chosen column, or ask for a new column, create it and move the task there. The rows know nothing
 * of moves: a tapped one closes the sheet with a string, and the coroutine waiting on the sheet
 * reads it as a column id or as kMarcaNuevaColumna. While the sheet is open a controller listener
 * refills it, so its rows follow the board. Tasks and columns are looked up again by id after a
 * wait, since either may have gone meanwhile.
 */
#include "features/tableros/presentation/widgets/movidas_por_estado.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/switch.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/tableros/domain/estado_de_tablero.h"
#include "features/tableros/domain/reglas_de_columnas.h"
#include "features/tableros/domain/marcas_de_movida.h"
#include "features/tableros/presentation/widgets/dialogos_de_columnas.h"
#include "features/tableros/presentation/widgets/estilos_de_tablero.h"
#include "features/tableros/presentation/widgets/movidas.h"
#include "features/tableros/presentation/widgets/task_card.h"
#include "features/tareas/presentation/widgets/mensaje_a_hito.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"

namespace zavilo {
namespace {

// Returned by value, so the caller does not depend on the controller's list staying as it was.
// Empty when no active milestone has the id.
std::optional<Json> tareaActiva(const WorkspaceController& controller, const std::string& id) {
  for (const Json& tarea : controller.tareas().activeMilestones())
    if (json::optionalText(tarea, "id") == id) return tarea;
  return std::nullopt;
}

// Runs once before the sheet opens and again on each controller notification, so it rebuilds the
// whole content from the controller's present state instead of patching rows.
void llenarHoja(Gtk::Box& caja, WorkspaceController& controller, const std::string& id, const std::string& titulo,
                std::optional<Toaster> toaster) {
  // Emptied before the lookup: a task that stopped being active while the sheet was open leaves a
  // blank sheet, not rows that would act on it.
  vaciar(caja);
  const std::optional<Json> tarea = tareaActiva(controller, id);
  if (!tarea) return;
  const ZaviloColors colores = coloresDelTema(caja);
  const TableroPorEstado tablero = controller.tareas().tableroPorEstado();
  // The board read just above is passed in, so the task's column and the rows below come from the
  // same reading and their ids can be compared.
  const ColumnaDeEstado actual = controller.tareas().columnaDeTareaEnGrupo(*tarea, tablero);
  const bool realizada = actual.estado == TaskWorkflow::completed;

  cabezaDeHoja(caja, titulo, json::text(*tarea, "title"));

  for (TaskWorkflow estado : kTaskWorkflows) {
    const Argb color = workflowColor(colores, estado);
    caja.pack_start(cabeceraDeEstadoEnHoja(estado, colores), Gtk::PACK_SHRINK);
    const std::vector<ColumnaDeEstado>& columnas = tablero.de(estado);
    for (const ColumnaDeEstado& columna : columnas) {
      // With one column in a state there is nothing to tell apart, so the entry is marked from two
      // up: for an entry "a" and another "b", the row of "a" gets "Entrada" and the jump icon and
      // "b" gets neither.
      const bool entrada = columna.entrada && columnas.size() > 1;
      caja.pack_start(filaDeColumnaEnHoja(columna, columna.id == actual.id,
                                          entrada ? std::optional<std::string>("Entrada") : std::nullopt, entrada,
                                          color, colores.primary, "mover-a-" + columna.id),
                      Gtk::PACK_SHRINK);
    }
  }

  auto& importante = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  importante.set_margin_start(16);
  importante.set_margin_end(16);
  importante.set_margin_top(8);
  importante.pack_start(iconoDeTablero("dialog-warning-symbolic", 20, colores.red), Gtk::PACK_SHRINK);
  auto& textos = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  textos.pack_start(etiqueta("Importante", {"zavilo-tinta"}), Gtk::PACK_SHRINK);
  textos.pack_start(etiqueta(realizada ? "Una tarea realizada no lleva prioridad"
                                       : "Va arriba en su columna: no cambia el estado",
                             {"zavilo-apagado"}),
                    Gtk::PACK_SHRINK);
  importante.pack_start(textos, Gtk::PACK_EXPAND_WIDGET);
  auto& interruptor = *Gtk::make_managed<Gtk::Switch>();
  interruptor.set_name("mover-a-importante");
  interruptor.get_accessible()->set_name("Importante");
  interruptor.set_valign(Gtk::ALIGN_CENTER);
  // Set before the handler is connected. The other way round, each refill for a critical task
  // would turn the switch from off to on and send a change nobody asked for.
  interruptor.set_active(json::text(*tarea, "status") == "critical");
  // A completed task takes no priority, so its switch stays visible but inert, with the reason
  // given in the line beside it.
  interruptor.set_sensitive(!realizada);
  // The switch acts at once and leaves the sheet open. The handler belongs to the switch, so its
  // reference to it holds while it can run; `id` and `toaster` are copied because this call's
  // arguments are gone by then.
  interruptor.property_active().signal_changed().connect([&interruptor, &controller, id, toaster] {
    spawn(setMilestoneCriticalWithNotice(toaster, controller, id, interruptor.get_active()), "[tablero] ");
  });
  importante.pack_end(interruptor, Gtk::PACK_SHRINK);
  caja.pack_start(importante, Gtk::PACK_SHRINK);

  if (controller.tareas().puedoArmarColumnas()) {
    caja.pack_start(filaNuevaColumnaEnHoja("mover-a-nueva-columna", colores), Gtk::PACK_SHRINK);
  }
  // Has to come last: GTK 3 widgets start hidden, and a refill of a sheet already on screen
  // depends on this call to show the new rows.
  pieDeHoja(caja);
}

}  // namespace

void cabezaDeHoja(Gtk::Box& caja, const std::string& titulo, const std::string& deLaTarea) {
  Gtk::Label& cabeza = etiqueta(titulo, {"zavilo-titulo"});
  cabeza.set_margin_start(20);
  caja.pack_start(cabeza, Gtk::PACK_SHRINK);
  Gtk::Label& tarea = etiqueta(deLaTarea, {"zavilo-apagado"});
  tarea.set_margin_start(20);
  tarea.set_margin_end(20);
  // One line with an ellipsis, so a long task title neither widens the sheet nor pushes the
  // columns down.
  tarea.set_line_wrap(false);
  tarea.set_ellipsize(Pango::ELLIPSIZE_END);
  caja.pack_start(tarea, Gtk::PACK_SHRINK);
}

void pieDeHoja(Gtk::Box& caja) {
  auto& espacio = *Gtk::make_managed<Gtk::Box>();
  espacio.set_size_request(-1, 8);
  caja.pack_start(espacio, Gtk::PACK_SHRINK);
  caja.show_all();
}

Gtk::Widget& filaDeColumnaEnHoja(const ColumnaDeEstado& columna, bool actual, std::optional<std::string> subtitulo,
                                 bool conSalto, Argb color, Argb acento, const std::string& clave) {
  auto& fila = *Gtk::make_managed<Gtk::Button>();
  fila.set_name(clave);
  fila.get_style_context()->add_class("zavilo-plano");
  fila.set_size_request(-1, 48);
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  caja.set_margin_start(8);
  caja.pack_start(iconoDeTablero("media-record-symbolic", 12, color), Gtk::PACK_SHRINK);
  auto& textos = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  Gtk::Label& nombre = etiqueta(columna.nombre, {"zavilo-tinta"});
  nombre.set_line_wrap(false);
  nombre.set_ellipsize(Pango::ELLIPSIZE_END);
  textos.pack_start(nombre, Gtk::PACK_SHRINK);
  if (subtitulo) textos.pack_start(etiqueta(*subtitulo, {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  caja.pack_start(textos, Gtk::PACK_EXPAND_WIDGET);
  // The check wins over the jump icon: when the entry is the task's own column, its row keeps the
  // "Entrada" subtitle but ends with the check.
  if (actual) caja.pack_end(iconoDeTablero("object-select-symbolic", 18, acento), Gtk::PACK_SHRINK);
  else if (conSalto) caja.pack_end(iconoDeTablero("go-jump-symbolic", 16), Gtk::PACK_SHRINK);
  fila.add(caja);
  // The button's content is a box, so the spoken name is set by hand: a column "Hoy" with the
  // subtitle "Entrada" is read as "Hoy, entrada".
  fila.get_accessible()->set_name(columna.nombre + (subtitulo ? ", " + Glib::ustring(*subtitulo).lowercase() : ""));
  if (actual) {
    fila.get_style_context()->add_class("tablero-fila-elegida");
    // An insensitive button emits no click, so the sheet cannot answer with the column the task is
    // already in.
    fila.set_sensitive(false);
  }
  // The id is copied because `columna` refers into the caller's board, a local that is gone by the
  // time of a click.
  fila.signal_clicked().connect([&fila, id = columna.id] { cerrarSiSigueAbierta(fila, id); });
  return fila;
}

Gtk::Widget& cabeceraDeEstadoEnHoja(TaskWorkflow estado, const ZaviloColors& colores) {
  // Icon and label use the legible form of the state's colour, as they must be read against the
  // background; the dots that llenarHoja passes to the rows keep the plain one.
  const Argb legible = colores.legible(workflowColor(colores, estado));
  auto& seccion = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  seccion.set_margin_start(20);
  seccion.set_margin_end(20);
  seccion.set_margin_top(12);
  seccion.set_margin_bottom(4);
  seccion.pack_start(iconoDeTablero(iconoDeEstado(estado), 16, legible), Gtk::PACK_SHRINK);
  Gtk::Label& rotulo = etiqueta(Glib::ustring(std::string(nombre(estado))).uppercase(), {"tablero-seccion-de-estado"});
  rotulo.override_color(Gdk::RGBA(hexDe(legible)));
  seccion.pack_start(rotulo, Gtk::PACK_SHRINK);
  return seccion;
}

Gtk::Widget& filaNuevaColumnaEnHoja(const std::string& clave, const ZaviloColors& colores) {
  auto& nueva = *Gtk::make_managed<Gtk::Button>();
  nueva.set_name(clave);
  nueva.get_style_context()->add_class("zavilo-plano");
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  fila.set_margin_start(8);
  fila.pack_start(iconoDeTablero("list-add-symbolic", 20, colores.primary), Gtk::PACK_SHRINK);
  Gtk::Label& texto = etiqueta("Nueva columna…", {"zavilo-acento", "zavilo-negrita"});
  fila.pack_start(texto, Gtk::PACK_SHRINK);
  nueva.add(fila);
  nueva.get_accessible()->set_name("Nueva columna…");
  // The mark travels by the same string result as the column ids, so whoever awaits the sheet has
  // to compare with it before looking for a column.
  nueva.signal_clicked().connect([&nueva] { cerrarSiSigueAbierta(nueva, std::string(kMarcaNuevaColumna)); });
  return nueva;
}

// Texts, column and order are taken by value because the coroutine keeps them across its wait;
// `controller` is a reference and must outlive the move.
Task<bool> moverTareaPorEstadoConAviso(std::optional<Toaster> toaster, WorkspaceController& controller,
                                       std::string taskId, ColumnaDeEstado columna,
                                       std::optional<std::vector<std::string>> orderedIds) {
  const std::optional<Json> tarea = tareaActiva(controller, taskId);
  if (!tarea) co_return false;
  // Marked before the request, so the mark is already there when the board shows the card in its
  // new column. A reorder inside the same column is not marked.
  if (controller.tareas().columnaDeTareaEnGrupo(*tarea).id != columna.id) markTaskMoved(taskId);
  if (co_await controller.tareas().moverTareaAColumnaPorEstado(taskId, columna, std::move(orderedIds))) co_return true;
  clearTaskMoved(taskId);
  // The toaster is tested after the wait, as the view it belongs to may have been taken down in
  // the meantime.
  if (toaster && toaster->mounted()) showTaskErrorNotice(*toaster, "No se pudo mover la tarea. Probá de nuevo.");
  co_return false;
}

Task<> mostrarMoverAPorEstado(Gtk::Widget& contexto, WorkspaceController& controller, std::string taskId,
                              std::string titulo) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return;
  instalarEstilosDeTablero();
  // Toaster and life token are taken from `contexto` before the first wait. After it the widget
  // may be destroyed, so it is used again only once `vivo` has been tested.
  const std::optional<Toaster> toaster = Toaster::maybeOf(contexto);
  AliveToken vivo = vidaDelWidget(contexto);
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  caja.set_name("mover-a-por-estado");
  // Holds `caja` by reference, so the listener that calls it must not outlast the sheet; the texts
  // and the toaster are copies.
  auto llenar = [&caja, &controller, taskId, titulo, toaster] { llenarHoja(caja, controller, taskId, titulo, toaster); };
  llenar();
  ScopedConnection escucha = controller.addListener(llenar);
  auto& contenido = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  contenido.pack_start(conDesplazamiento(caja), Gtk::PACK_EXPAND_WIDGET);
  contenido.show_all();
  const std::optional<std::string> elegido =
      co_await navegador->abrir<std::string>(Capa::hoja, hojaInferior(contenido), opcionesDeHoja());
  // Cut here and not left to the end of the scope: the coroutine goes on through more waits after
  // the sheet has closed, and a notification in between would refill a box that is no longer
  // shown.
  escucha.disconnect();
  if (!elegido) co_return;
  if (*elegido != kMarcaNuevaColumna) {
    // Searched in the board as it is now, because the column may have been removed while the sheet
    // was open; an id no longer found ends the flow without a move.
    if (std::optional<ColumnaDeEstado> columna = controller.tareas().tableroPorEstado().columna(*elegido))
      co_await moverTareaPorEstadoConAviso(toaster, controller, taskId, *columna);
    co_return;
  }
  // This branch alone needs `contexto` again, to open the next dialog over it; a plain move above
  // works without the widget.
  if (!vivo) co_return;
  const auto pedida = co_await pedirNuevaColumna(contexto);
  if (!pedida) co_return;
  auto [error, nuevaId] = co_await controller.tareas().crearColumnaPorEstado(pedida->first, pedida->second);
  if (error) {
    if (toaster && toaster->mounted()) toaster->mostrar("No se creó la columna", {.descripcion = *error, .error = true});
    co_return;
  }
  // Without an id, or with one the board does not list, the new column stays and the task keeps
  // its place.
  if (std::optional<ColumnaDeEstado> nueva = nuevaId ? controller.tareas().tableroDelChat().columna(*nuevaId) : std::nullopt)
    spawn(moverTareaPorEstadoConAviso(toaster, controller, taskId, *nueva), "[tablero] ");
}

Task<bool> crearTareaEnColumnaPorEstado(Gtk::Widget& contexto, WorkspaceController& controller,
                                        ColumnaDeEstado columna) {
  // The whole column is replaced, not just its state, so the id, the name and the state passed on
  // below agree with one another.
  if (columna.estado == TaskWorkflow::completed) columna = controller.tareas().tableroDelChat().entrada(TaskWorkflow::pending);
  co_return co_await crearTareaEnTableroDeGrupo(contexto, controller.activeChatId, columna.nombre, controller,
                                                columna.id, columna.estado);
}

}  // namespace zavilo
