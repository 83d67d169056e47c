/*
 * Runs the column operations of the board by state: create, rename, move, pass to another state
 * and delete. `menuDeColumnaPorEstado` shows the options and gives the chosen one to
 * `correrAccionDeColumna`, which picks the coroutine that asks what it must in a dialog, calls
 * `acciones` and reports the outcome in a toast. These coroutines are suspended while a dialog or
 * a request is open, and the widget they started from may go away meanwhile. So they fetch the
 * toaster before the first wait, check that it is still mounted before showing anything, and hold
 * an `AliveToken` where they need the widget again.
 */
#include "features/tableros/presentation/widgets/dialogos_de_columnas.h"

#include <gtkmm/entry.h>
#include <gtkmm/radiobutton.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/togglebutton.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/runtime/clock.h"
#include "core/utils/utf16.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/limite_utf16.h"
#include "core/widgets/menu_de_opciones.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/tableros/domain/estado_de_tablero.h"
#include "features/tableros/domain/reglas_de_columnas.h"
#include "features/tableros/presentation/widgets/estilos_de_tablero.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"

namespace zavilo {
namespace {

// Counted in UTF-16 units, so a character outside the basic plane, such as most emoji, takes two
// of the 40.
constexpr std::size_t kLargoDeNombre = 40;

std::string etiquetaDe(TaskWorkflow estado) { return std::string(nombre(estado)); }

// Does nothing when there is no error, so callers can pass an action's result straight in. The
// toaster is checked at this point because it may have been unmounted during the wait.
void avisarFallo(const std::optional<Toaster>& toaster, const ErrorDeColumna& error, const std::string& titulo) {
  if (!error || !toaster || !toaster->mounted()) return;
  toaster->mostrar(titulo, {.descripcion = *error, .error = true});
}

// A name field of at most 40 characters with its counter, under its label.
Gtk::Entry& campoDeNombre(Gtk::Box& tarjeta, const std::string& clave, const std::string& texto,
                          const std::string& pista) {
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  caja.pack_start(etiqueta("Nombre", {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  auto& campo = *Gtk::make_managed<Gtk::Entry>();
  campo.set_name(clave);
  campo.set_text(texto);
  campo.set_placeholder_text(pista);
  campo.get_accessible()->set_name("Nombre");
  campo.set_input_hints(Gtk::INPUT_HINT_UPPERCASE_SENTENCES);
  limitarEnUtf16(campo, kLargoDeNombre);
  caja.pack_start(campo, Gtk::PACK_SHRINK);
  Gtk::Label& contador = contadorUtf16(campo, kLargoDeNombre);
  contador.set_halign(Gtk::ALIGN_END);
  caja.pack_start(contador, Gtk::PACK_SHRINK);
  tarjeta.pack_start(caja, Gtk::PACK_SHRINK);
  return campo;
}

// The dialog's "Cancelar" (answering `no`) and its filled confirm button.
template <typename T>
Gtk::Button& botonesDe(TarjetaDeDialogo& dialogo, const std::string& confirmar, const std::string& clave, T no) {
  Gtk::Button& cancelar = boton("Cancelar", "cancelar", {"zavilo-texto"});
  Gtk::Button& si = boton(confirmar, clave, {"zavilo-lleno"});
  // `no` is the answer that Cancelar gives: an empty `std::any` for dialogs that ask for a value,
  // which then end without one, and false for those that ask yes or no.
  cancelar.signal_clicked().connect([&cancelar, no] { cerrarSiSigueAbierta(cancelar, no); });
  dialogo.botones->pack_start(cancelar, Gtk::PACK_SHRINK);
  dialogo.botones->pack_start(si, Gtk::PACK_SHRINK);
  // Moves the buttons to the end of the card, so a dialog's content has to be packed before
  // `botonesDe` is called; anything packed later would land below them.
  dialogo.tarjeta->reorder_child(*dialogo.botones, -1);
  return si;
}

Task<std::optional<std::string>> pedirNombreDeColumna(Gtk::Widget& contexto, std::string nombreActual) {
  Navegador* navegador = Navegador::de(contexto);
  // Without a navigator there is nowhere to show the dialog, and the result is the same as a
  // cancelled one.
  if (!navegador) co_return std::nullopt;
  TarjetaDeDialogo dialogo = armarDialogo("dialogo-renombrar-columna", "Renombrar columna", "");
  Gtk::Entry& campo = campoDeNombre(*dialogo.tarjeta, "renombrar-columna-nombre", nombreActual, "");
  Gtk::Button& guardar = botonesDe(dialogo, "Guardar", "renombrar-columna-guardar", std::any());
  // Guardar and Enter both answer with the text as typed. Trimming it and refusing an empty name
  // is left to `accionRenombrarColumna`.
  guardar.signal_clicked().connect([&guardar, &campo] { cerrarSiSigueAbierta(guardar, campo.get_text().raw()); });
  campo.signal_activate().connect([&campo] { cerrarSiSigueAbierta(campo, campo.get_text().raw()); });
  dialogo.tarjeta->show_all();
  campo.grab_focus();
  co_return co_await navegador->abrir<std::string>(Capa::dialogo, *dialogo.tarjeta);
}

// `textos` is a reference read inside a coroutine, so the caller must keep it alive until this
// ends; `accionPasarColumna` holds it in a local across its `co_await`.
Task<bool> confirmarPaso(Gtk::Widget& contexto, const TextosDePaso& textos) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return false;
  TarjetaDeDialogo dialogo = armarDialogo("dialogo-pasar-columna", textos.titulo, "");
  Gtk::Label& cuerpo = etiqueta(textos.cuerpo, {"zavilo-tinta"});
  dialogo.tarjeta->pack_start(cuerpo, Gtk::PACK_SHRINK);
  Gtk::Button& si = botonesDe(dialogo, textos.confirmar, "pasar-columna-confirmar", false);
  si.signal_clicked().connect([&si] { cerrarSiSigueAbierta(si, true); });
  dialogo.tarjeta->show_all();
  // A dialog closed without an answer counts as a no.
  co_return (co_await navegador->abrir<bool>(Capa::dialogo, *dialogo.tarjeta)).value_or(false);
}

// The confirmation of a delete and where its tasks go: (confirmed, the
// destination to send or none).
Task<std::pair<bool, std::optional<std::string>>> elegirDestinoAlBorrar(Gtk::Widget& contexto,
                                                                        const TableroPorEstado& tablero,
                                                                        const ColumnaDeEstado& columna, int tareas) {
  Navegador* navegador = Navegador::de(contexto);
  const std::pair<bool, std::optional<std::string>> no{false, std::nullopt};
  if (!navegador) co_return no;
  const std::optional<ColumnaDeEstado> propuesto = destinoPropuesto(tablero, columna);
  // Shared because the radio buttons' handlers write the choice while this coroutine is suspended,
  // and it reads the choice once the dialog has closed. It starts at the proposed column, if there
  // is one.
  auto elegido = std::make_shared<std::optional<std::string>>(propuesto ? std::optional(propuesto->id) : std::nullopt);
  TarjetaDeDialogo dialogo = armarDialogo("dialogo-borrar-columna", "¿Borrar la columna «" + columna.nombre + "»?", "");
  dialogo.tarjeta->set_size_request(380, -1);
  // With no tasks there is nothing to send anywhere: the dialog just asks, and the choice keeps
  // its starting value.
  if (tareas <= 0) {
    dialogo.tarjeta->pack_start(etiqueta(preguntaDeBorrado(0), {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  } else {
    auto& lista = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    lista.pack_start(etiqueta(preguntaDeBorrado(tareas), {"zavilo-tinta"}), Gtk::PACK_SHRINK);
    Gtk::Label& aviso = etiqueta("", {"tablero-aviso-de-estado"});
    // Keeps the `show_all` at the end from revealing the empty notice; it appears when a chosen
    // destination has something to warn about.
    aviso.set_no_show_all(true);
    Gtk::RadioButton::Group grupo;
    for (TaskWorkflow estado : kTaskWorkflows) {
      Gtk::Label& titulo = etiqueta(etiquetaDe(estado), {"tablero-seccion-de-estado"});
      titulo.set_text(Glib::ustring(etiquetaDe(estado)).uppercase());
      titulo.override_color(Gdk::RGBA(hexDe(colorDeEstadoLegible(contexto, estado))));
      titulo.set_margin_top(12);
      lista.pack_start(titulo, Gtk::PACK_SHRINK);
      for (const ColumnaDeEstado& otra : tablero.de(estado)) {
        // The column being deleted can't receive its own tasks.
        if (otra.id == columna.id) continue;
        // One group runs through the sections of all the states, so a single destination is active
        // in the whole dialog.
        auto& radio = *Gtk::make_managed<Gtk::RadioButton>(grupo);
        radio.set_name("destino-" + otra.id);
        auto& textos = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
        textos.pack_start(etiqueta(otra.nombre, {"zavilo-tinta"}), Gtk::PACK_SHRINK);
        if (propuesto && otra.id == propuesto->id)
          textos.pack_start(etiqueta("Entrada de " + etiquetaDe(otra.estado), {"zavilo-apagado"}), Gtk::PACK_SHRINK);
        radio.add(textos);
        radio.get_accessible()->set_name(otra.nombre);
        // Set before the handler below is connected, so preselecting the proposal doesn't count as
        // a choice by the user.
        radio.set_active(*elegido == otra.id);
        // The handler holds its own copies of the board and the column, since both are references
        // in this function.
        radio.signal_toggled().connect([&radio, &aviso, elegido, tablero, columna, id = otra.id] {
          // Changing the choice toggles two buttons, the one going off and the one coming on; just
          // the latter may write the choice.
          if (!radio.get_active()) return;
          *elegido = id;
          const std::optional<std::string> texto = avisoDeOtroEstado(tablero, columna, id);
          aviso.set_text(texto.value_or(""));
          aviso.set_visible(texto.has_value());
        });
        lista.pack_start(radio, Gtk::PACK_SHRINK);
      }
    }
    aviso.set_margin_top(8);
    lista.pack_start(aviso, Gtk::PACK_SHRINK);
    auto& scroll = *Gtk::make_managed<Gtk::ScrolledWindow>();
    scroll.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroll.set_propagate_natural_height(true);
    // The list takes its natural height up to 420 px and scrolls beyond that, so a board with many
    // columns doesn't stretch the dialog further.
    scroll.set_max_content_height(420);
    scroll.add(lista);
    dialogo.tarjeta->pack_start(scroll, Gtk::PACK_SHRINK);
  }
  Gtk::Button& borrar = botonesDe(dialogo, "Borrar", "borrar-columna-confirmar", false);
  borrar.get_style_context()->add_class("zavilo-destructivo");
  borrar.signal_clicked().connect([&borrar] { cerrarSiSigueAbierta(borrar, true); });
  dialogo.tarjeta->show_all();
  const bool si = (co_await navegador->abrir<bool>(Capa::dialogo, *dialogo.tarjeta)).value_or(false);
  if (!si) co_return no;
  // `destinoAlBorrar` gets both the proposal and the choice, and decides from the two whether a
  // destination is sent at all.
  co_return std::pair{true, destinoAlBorrar(propuesto, *elegido)};
}

Task<> accionRenombrarColumna(Gtk::Widget& contexto, AccionesDeColumnas acciones, ColumnaDeEstado columna) {
  // Base columns keep their name. The check stands here too, so it holds however the action is
  // reached.
  if (columna.base) co_return;
  const std::optional<Toaster> toaster = Toaster::maybeOf(contexto);
  const std::optional<std::string> respuesta = co_await pedirNombreDeColumna(contexto, columna.nombre);
  if (!respuesta) co_return;
  const std::string limpio(trim(*respuesta));
  // An empty name, or one that differs only in outer spaces, sends nothing: "Hecho " for a column
  // called "Hecho" ends here without a message.
  if (limpio.empty() || limpio == trim(columna.nombre)) co_return;
  avisarFallo(toaster, co_await acciones.renombrar(columna.id, limpio), "No se renombró la columna");
}

Task<> accionMoverColumna(Gtk::Widget& contexto, AccionesDeColumnas acciones, ColumnaDeEstado columna, int paso,
                          TableroPorEstado tablero) {
  const std::optional<Toaster> toaster = Toaster::maybeOf(contexto);
  // `paso` is -1 for one place to the left and 1 for one to the right.
  const ErrorDeColumna error = co_await acciones.mover(columna.id, paso);
  if (error) {
    avisarFallo(toaster, error, "No se movió la columna");
    co_return;
  }
  // `tablero` is the board as it was before the move, held by value; the new order is worked out
  // from it, so the notice doesn't depend on the board having been refreshed.
  avisarSiCambiaLaEntrada(toaster, tablero, columna.estado, ordenTrasMover(tablero, columna, paso));
}

Task<> accionPasarColumna(Gtk::Widget& contexto, AccionesDeColumnas acciones, ColumnaDeEstado columna,
                          TaskWorkflow estado) {
  // A base column stays in its state, and passing a column to the state it already has would
  // change nothing.
  if (columna.base || columna.estado == estado) co_return;
  const std::optional<Toaster> toaster = Toaster::maybeOf(contexto);
  const int tareas = acciones.tareasDe(columna.id);
  // Made before the change, from the old state and the task count of that moment; the same texts
  // serve the question and the toast.
  const TextosDePaso textos = textosDePaso(columna, estado, tareas);
  if (tareas > 0) {
    // The token is taken before the dialog opens, so it can tell afterwards whether `contexto`
    // went away in the meantime. An empty column is passed without asking.
    AliveToken vivo = vidaDelWidget(contexto);
    if (!co_await confirmarPaso(contexto, textos) || !vivo) co_return;
  }
  auto [error, deshacer] = co_await acciones.pasar(columna.id, estado);
  if (error) {
    avisarFallo(toaster, error, "No se pasó la columna");
    co_return;
  }
  if (!toaster || !toaster->mounted()) co_return;
  OpcionesDeToast opciones{.descripcion = textos.detalle};
  // The undo button is offered only when the action returned a way to undo it.
  if (deshacer) {
    opciones.accion = "Deshacer";
    opciones.onAccion = [toaster, deshacer = *deshacer] {
      // The inner lambda captures nothing and takes its values as parameters: a coroutine copies
      // its parameters into its own frame, whereas captures would be gone once the lambda object
      // was destroyed, with the undo still running.
      spawn([](std::optional<Toaster> toaster, DeshacerDeColumna deshacer) -> Task<> {
        const ErrorDeColumna error = co_await deshacer();
        avisarFallo(toaster, error, "No se pudo deshacer");
      }(toaster, deshacer),
            "[tablero] ");
    };
  }
  toaster->mostrar(textos.hecho, std::move(opciones));
}

Task<> accionBorrarColumna(Gtk::Widget& contexto, AccionesDeColumnas acciones, TableroPorEstado tablero,
                           ColumnaDeEstado columna) {
  if (columna.base) co_return;
  const std::optional<Toaster> toaster = Toaster::maybeOf(contexto);
  // Read before the dialog opens; a count of zero or less makes it ask without offering
  // destinations.
  const int tareas = acciones.tareasDe(columna.id);
  auto [confirmado, destino] = co_await elegirDestinoAlBorrar(contexto, tablero, columna, tareas);
  if (!confirmado) co_return;
  // `destino` may be empty even after a yes; it is passed on as it is.
  avisarFallo(toaster, co_await acciones.borrar(columna.id, destino), "No se borró la columna");
}

}  // namespace

SelectorDeEstado::SelectorDeEstado(TaskWorkflow estado, std::function<void(TaskWorkflow)> alElegir) {
  instalarEstilosDeTablero();
  set_name("selector-de-estado");
  set_selection_mode(Gtk::SELECTION_NONE);
  set_row_spacing(8);
  set_column_spacing(8);
  set_max_children_per_line(3);
  // Each chip's handler shares this list, so a press can reach the other chips without going
  // through the selector.
  auto botones = std::make_shared<std::vector<Gtk::ToggleButton*>>();
  // Setting the chips' states toggles them again; those toggles choose nothing.
  auto eligiendo = std::make_shared<bool>(false);
  for (TaskWorkflow e : kTaskWorkflows) {
    auto& chip = *Gtk::make_managed<Gtk::ToggleButton>();
    chip.set_name("selector-estado-" + std::string(wireCode(e)));
    chip.get_style_context()->add_class("tablero-chip-de-estado");
    auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    fila.pack_start(iconoDeTablero(iconoDeEstado(e), 16, colorDeEstadoLegible(*this, e)), Gtk::PACK_SHRINK);
    fila.pack_start(*Gtk::make_managed<Gtk::Label>(etiquetaDe(e)), Gtk::PACK_SHRINK);
    chip.add(fila);
    chip.get_accessible()->set_name(etiquetaDe(e));
    // Set before the handler is connected, so the initial choice doesn't call `alElegir`.
    chip.set_active(e == estado);
    botones->push_back(&chip);
    chip.signal_clicked().connect([botones, eligiendo, &chip, e, alElegir] {
      // Setting a chip's state from code emits `clicked` as well; without this check the loop
      // below would call back into itself and report chips nobody pressed.
      if (*eligiendo) return;
      *eligiendo = true;
      // Pressing the chip that is already on would turn it off. The loop switches it back on and
      // the others off, so one chip stays lit.
      for (Gtk::ToggleButton* otro : *botones) otro->set_active(otro == &chip);
      *eligiendo = false;
      // Called on a press of the chosen chip too, with the same state as before.
      if (alElegir) alElegir(e);
    });
    add(chip);
  }
}

Task<std::optional<std::pair<std::string, TaskWorkflow>>> pedirNuevaColumna(Gtk::Widget& contexto,
                                                                           TaskWorkflow estado) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return std::nullopt;
  instalarEstilosDeTablero();
  TarjetaDeDialogo dialogo = armarDialogo("dialogo-nueva-columna", "Nueva columna", "");
  dialogo.tarjeta->set_spacing(8);
  Gtk::Entry& campo =
      campoDeNombre(*dialogo.tarjeta, "nueva-columna-nombre", "", "Ej. En revisión, Por revisar, Archivada…");
  // Shared by the selector, which writes it, and the confirm handler, which reads it when the
  // dialog is accepted.
  auto elegido = std::make_shared<TaskWorkflow>(estado);
  dialogo.tarjeta->pack_start(etiqueta("Estado", {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  auto texto = [](TaskWorkflow e) {
    return "Las tareas que pongas en esta columna quedan " + etiquetaDe(e) + " para todos.";
  };
  // Made before the selector because the selector's callback holds a reference to it, though it is
  // packed below.
  Gtk::Label& nota = etiqueta(texto(estado), {"zavilo-apagado"});
  nota.set_name("nueva-columna-nota");
  dialogo.tarjeta->pack_start(*Gtk::make_managed<SelectorDeEstado>(estado,
                                                                   [elegido, &nota, texto](TaskWorkflow e) {
                                                                     *elegido = e;
                                                                     nota.set_text(texto(e));
                                                                   }),
                              Gtk::PACK_SHRINK);
  dialogo.tarjeta->pack_start(nota, Gtk::PACK_SHRINK);
  Gtk::Button& crear = botonesDe(dialogo, "Crear", "nueva-columna-crear", std::any());
  auto listo = [&campo, elegido] {
    const std::string limpio(trim(campo.get_text().raw()));
    // A blank name leaves the dialog open. Otherwise it answers with the trimmed name and the
    // state chosen: "  Por revisar " becomes "Por revisar".
    if (!limpio.empty()) cerrarSiSigueAbierta(campo, std::pair{limpio, *elegido});
  };
  // The button and Enter share one handler, so the check on the name holds for both.
  crear.signal_clicked().connect(listo);
  campo.signal_activate().connect(listo);
  dialogo.tarjeta->show_all();
  campo.grab_focus();
  co_return co_await navegador->abrir<std::pair<std::string, TaskWorkflow>>(Capa::dialogo, *dialogo.tarjeta);
}

Task<> accionNuevaColumna(Gtk::Widget& contexto, AccionesDeColumnas acciones, TaskWorkflow estado) {
  const std::optional<Toaster> toaster = Toaster::maybeOf(contexto);
  const auto pedida = co_await pedirNuevaColumna(contexto, estado);
  // A cancelled dialog, or no navigator to show it, creates nothing and gives no message.
  if (!pedida) co_return;
  avisarFallo(toaster, co_await acciones.crear(pedida->first, pedida->second), "No se creó la columna");
}

// `ancla` is the widget the menu opens from, `contexto` the one the later dialogs and toasts start
// from; it is `contexto` that has to outlive the menu. The board and the column are held by value,
// so they stay the same while the menu is open.
Task<> menuDeColumnaPorEstado(Gtk::Widget& ancla, Gtk::Widget& contexto, AccionesDeColumnas acciones,
                              TableroPorEstado tablero, ColumnaDeEstado columna) {
  std::vector<OpcionDeMenu> opciones;
  for (const EntradaDeColumna& entrada : opcionesDeColumna(tablero, columna)) {
    OpcionDeMenu opcion;
    opcion.texto = entrada.texto;
    opcion.icono = entrada.icono;
    opcion.destructiva = entrada.destructiva;
    opcion.habilitada = entrada.habilitada;
    opcion.divisor = entrada.divisor;
    // An entry with neither an action nor a divider is just text in the menu, and can't be chosen
    // as an action.
    opcion.nota = !entrada.accion && !entrada.divisor;
    if (entrada.accion) {
      // The action's name is what the menu gives back, and the loop after the menu finds the
      // action again by it.
      opcion.valor = std::string(nombreDeAccion(*entrada.accion));
      opcion.clave = "menu-columna-" + opcion.valor;
    } else if (opcion.nota) {
      opcion.clave = "menu-columna-motivo";
    }
    opciones.push_back(std::move(opcion));
  }
  AliveToken vivo = vidaDelWidget(contexto);
  const std::optional<std::string> elegido = co_await elegirEnMenu(ancla, std::move(opciones), std::nullopt, 260);
  if (!elegido || !vivo) co_return;
  // Worked out again from the same board and column, so the entries match the ones shown. Dividers
  // and notes have no action and are passed over.
  for (const EntradaDeColumna& entrada : opcionesDeColumna(tablero, columna)) {
    if (!entrada.accion || nombreDeAccion(*entrada.accion) != *elegido) continue;
    // An option that opens a dialog waits for the menu to be gone.
    const AccionDeColumna accion = *entrada.accion;
    // Moving left or right opens no dialog, so it runs straight away.
    if (accion != AccionDeColumna::izquierda && accion != AccionDeColumna::derecha) {
      co_await sleepFor(Clock::system(), Millis(100));
      // The pause is one more moment in which the widget can go away, so the token is checked
      // again before `contexto` is used.
      if (!vivo) co_return;
    }
    // The arguments can be moved out inside the loop because the coroutine returns right after
    // this call.
    co_await correrAccionDeColumna(contexto, std::move(acciones), std::move(tablero), std::move(columna), accion);
    co_return;
  }
}

Task<> correrAccionDeColumna(Gtk::Widget& contexto, AccionesDeColumnas acciones, TableroPorEstado tablero,
                             ColumnaDeEstado columna, AccionDeColumna accion) {
  switch (accion) {
    case AccionDeColumna::renombrar:
      co_await accionRenombrarColumna(contexto, std::move(acciones), std::move(columna));
      break;
    case AccionDeColumna::izquierda:
    case AccionDeColumna::derecha:
      // The two directions differ only in the sign of the step.
      co_await accionMoverColumna(contexto, std::move(acciones), std::move(columna),
                                  accion == AccionDeColumna::izquierda ? -1 : 1, std::move(tablero));
      break;
    case AccionDeColumna::pasarPendiente:
    case AccionDeColumna::pasarActiva:
    case AccionDeColumna::pasarRealizada:
      // The optional is read without a check: these three cases are the passes to a state, for
      // which `estadoDePaso` has to give one.
      co_await accionPasarColumna(contexto, std::move(acciones), std::move(columna), *estadoDePaso(accion));
      break;
    case AccionDeColumna::borrar:
      co_await accionBorrarColumna(contexto, std::move(acciones), std::move(tablero), std::move(columna));
      break;
  }
}

void avisarSiCambiaLaEntrada(const std::optional<Toaster>& toaster, const TableroPorEstado& tablero,
                             TaskWorkflow estado, const std::vector<std::string>& ids) {
  // `ids` is the new order of the columns of `estado`, while `tablero` still has the old one. No
  // result means there is no new entry column to announce, and nothing is shown.
  const std::optional<ColumnaDeEstado> nueva = nuevaEntrada(tablero, estado, ids);
  if (!nueva || !toaster || !toaster->mounted()) return;
  toaster->mostrar(textoDeNuevaEntrada(*nueva, estado), {.descripcion = std::string("Ahí caen las tareas nuevas.")});
}

}  // namespace zavilo
