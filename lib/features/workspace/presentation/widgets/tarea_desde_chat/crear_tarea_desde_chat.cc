/*
 * Builds the sheet that asks for a task's title and destination, and drives the creation from
 * opening that sheet to the final toast. The coroutine works out the destinations, hands them to
 * the sheet and waits; the sheet closes with a TareaElegida on confirmation, or with no value on
 * cancel. The same function, eleccion, decides whether the button is enabled and what is returned,
 * so the two cannot disagree. After waiting, the coroutine checks through `vista` that the calling
 * widget is still mounted before it touches the interface.
 */
#include "features/workspace/presentation/widgets/tarea_desde_chat/crear_tarea_desde_chat.h"

#include <gtkmm/button.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/utils/utf16.h"
#include "core/widgets/adaptativo.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"
#include "features/workspace/presentation/widgets/selectores/hojas.h"
#include "features/workspace/presentation/widgets/selectores/piezas.h"

namespace zavilo {

HojaDeNuevaTarea::HojaDeNuevaTarea(std::vector<Json> destinos, bool fijo, const std::string& inicial)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10), destinos_(std::move(destinos)) {
  set_name("hoja-nueva-tarea");
  selectores::usarEstilos();
  set_margin_start(16);
  set_margin_end(16);
  set_margin_bottom(16);
  pack_start(selectores::asaDeHoja(), Gtk::PACK_SHRINK);
  pack_start(etiqueta("Nueva tarea", {"zavilo-titulo", "zavilo-negrita"}), Gtk::PACK_SHRINK);
  if (destinos_.empty()) {
    Gtk::Label& sinGrupos = etiqueta("Todavía no sos parte de ningún grupo de trabajo.", {"zavilo-descripcion"});
    sinGrupos.set_name("tarea-sin-grupos");
    pack_start(sinGrupos, Gtk::PACK_SHRINK);
  } else if (fijo) {
    Gtk::Label& destino = etiqueta("En " + json::text(destinos_.front(), "name"), {"zavilo-descripcion"});
    destino.set_name("tarea-destino");
    pack_start(destino, Gtk::PACK_SHRINK);
  } else {
    grupo_.set_name("tarea-grupo");
    grupo_.get_accessible()->set_name("Grupo de trabajo");
    for (const Json& chat : destinos_) grupo_.append(json::text(chat, "id"), json::text(chat, "name"));
    // set_active_id fails when the open chat is not among the groups listed; the first one is
    // selected instead.
    if (!grupo_.set_active_id(inicial)) grupo_.set_active(0);
    pack_start(grupo_, Gtk::PACK_SHRINK);
  }
  titulo_.set_name("tarea-titulo");
  titulo_.set_placeholder_text("Título de la tarea");
  titulo_.get_accessible()->set_name("Título de la tarea");
  titulo_.set_input_hints(Gtk::INPUT_HINT_UPPERCASE_SENTENCES);
  titulo_.set_sensitive(!destinos_.empty());
  pack_start(titulo_, Gtk::PACK_SHRINK);
  auto* botones = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  botones->set_halign(Gtk::ALIGN_END);
  Gtk::Button& cancelar = boton("Cancelar", "tarea-cancelar", {"zavilo-texto", "zavilo-apagado"});
  cancelar.signal_clicked().connect([this] { cerrarSiSigueAbierta(*this); });
  crear_ = &boton("Crear", "tarea-crear", {"zavilo-lleno"});
  // Enter in the title field arrives here too, without passing through the button and its disabled
  // state, so the choice is checked again.
  auto confirmar = [this] {
    if (auto elegida = eleccion()) cerrarSiSigueAbierta(*this, std::move(*elegida));
  };
  crear_->signal_clicked().connect(confirmar);
  titulo_.signal_activate().connect(confirmar);
  titulo_.signal_changed().connect([this] { actualizar(); });
  botones->pack_start(cancelar, Gtk::PACK_SHRINK);
  botones->pack_start(*crear_, Gtk::PACK_SHRINK);
  pack_start(*botones, Gtk::PACK_SHRINK);
  show_all();
  // No change signal has fired yet: without this call the button would start enabled over an empty
  // title.
  actualizar();
}

// Gives no value while the title is blank after trimming or there is no destination.
std::optional<TareaElegida> HojaDeNuevaTarea::eleccion() const {
  const std::string titulo(trim(titulo_.get_text().raw()));
  if (titulo.empty() || destinos_.empty()) return std::nullopt;
  // With a fixed destination the selector was never filled, so its active id is empty and the
  // first destination is taken.
  const std::string chatId =
      destinos_.size() == 1 || grupo_.get_active_id().empty() ? json::text(destinos_.front(), "id")
                                                              : grupo_.get_active_id().raw();
  return TareaElegida{chatId, titulo};
}

void HojaDeNuevaTarea::actualizar() { crear_->set_sensitive(eleccion().has_value()); }

Task<> crearTareaDesdeChat(Gtk::Widget& contexto, WorkspaceController& controller,
                           std::function<void(const std::string& chatId)> verTablero) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return;
  const Montaje vista(contexto);
  // A reference, read only before the first co_await: the controller's chats may change while the
  // sheet is open.
  const Json& activo = controller.activeChat();
  const bool fijo = WorkspaceController::esPrivadoConTickets(activo);
  std::vector<Json> destinos = fijo ? std::vector<Json>{activo} : controller.gruposDelUsuario();
  auto& hoja = *Gtk::make_managed<HojaDeNuevaTarea>(std::move(destinos), fijo, json::text(activo, "id"));
  const auto elegida = co_await navegador->abrir<TareaElegida>(Capa::hoja, hojaInferior(hoja), opcionesDeHoja());
  if (!elegida || !vista.montado()) co_return;
  WorkspaceController::NuevaTarea tarea;
  tarea.title = elegida->titulo;
  // The failure is kept as text so that one mounted check below covers both outcomes before
  // anything is shown.
  std::optional<std::string> error;
  try {
    // None: a blank title or the same creation already on its way.
    if (!co_await controller.createMilestoneInGroup(elegida->chatId, std::move(tarea))) co_return;
  } catch (...) {
    error = textoParaMostrar(std::current_exception(), "No se pudo crear la tarea");
  }
  if (!vista.montado()) co_return;
  if (error) {
    avisar(vista, *error, true);
    co_return;
  }
  OpcionesDeToast opciones;
  // Looked up by id because the destination may not be the open chat. An id no longer in the list
  // counts as not a group, and the toast then carries no action.
  const bool grupo = [&] {
    for (const Json* chat : controller.chatsEnOrden())
      if (json::text(*chat, "id") == elegida->chatId) return json::flag(*chat, "isGroup");
    return false;
  }();
  if (grupo && verTablero) {
    opciones.accion = "Ver tablero";
    // Captured by copy: the toast's action may run after this coroutine and its locals are gone.
    opciones.onAccion = [verTablero, chatId = elegida->chatId] { verTablero(chatId); };
  }
  vista.toaster()->mostrar("Tarea creada", std::move(opciones));
}

}  // namespace zavilo
