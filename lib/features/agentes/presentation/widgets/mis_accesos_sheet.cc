/*
 * Lists the user's external accesses, both links in use and claims waiting to be redeemed, and
 * lets them be renewed, moved, revoked or cancelled. All data comes through cargar(), which sets
 * the state fields and has dibujar() rebuild the body from them; nothing edits a card in place.
 * The actions wait on dialogs and on the controller, then call cargar() so the list shows what the
 * server holds. Since the sheet can close during any wait, the methods that use it afterwards hold
 * a token of vida_ and test it first.
 */
#include "features/agentes/presentation/widgets/mis_accesos_sheet.h"

#include <gtkmm/scrolledwindow.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/boton_accesible.h"
#include "core/widgets/menu_de_opciones.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/agentes/domain/reglas_de_accesos.h"
#include "features/agentes/presentation/widgets/piezas_de_agentes.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"

namespace zavilo {

// Lays out the fixed part, header and note, and leaves cuerpo_ as the only part that is redrawn.
MisAccesosSheet::MisAccesosSheet(WorkspaceController& controller)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10), controller_(controller) {
  agentes::usarEstilos();
  set_name("mis-accesos");
  set_border_width(16);
  set_size_request(420, -1);
  auto* cabecera = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  cabecera->pack_start(agentes::texto("Bots en un chat", {"zavilo-titulo"}), Gtk::PACK_EXPAND_WIDGET);
  Gtk::Button& actualizar = botonDeIcono("actualizar-accesos", "view-refresh-symbolic", "Actualizar");
  actualizar.signal_clicked().connect([this] { spawn(cargar(), "[enlaces] "); });
  cabecera->pack_end(actualizar, Gtk::PACK_SHRINK);
  pack_start(*cabecera, Gtk::PACK_SHRINK);
  pack_start(agentes::texto("Los enlaces son tuyos: los ves y los revocás vos, sin depender de quién administre el chat.",
                            {"zavilo-apagado"}),
             Gtk::PACK_SHRINK);
  pack_start(cuerpo_, Gtk::PACK_SHRINK);
  show_all();
  // Comes last, once cuerpo_ is in place, because cargar() draws the spinner into it. It also
  // makes the first drawing a loading one, when there is no answer to read yet.
  spawn(cargar(), "[enlaces] ");
}

// Fetches the list and redraws twice: with the spinner before the wait and with the outcome after
// it. Refresh, retry and finished actions can overlap, so each call takes a ticket from cargas_
// and an answer that is no longer accepted changes nothing.
Task<> MisAccesosSheet::cargar() {
  auto vivo = vida_.token();
  const auto pedido = cargas_.pedir();
  cargando_ = true;
  error_ = false;
  dibujar();
  std::optional<Json> respuesta = co_await controller_.cargarMisEnlaces();
  // The order matters: cargas_ is a member, so the token must be tested before it is touched. An
  // answer that is turned away also leaves cargando_ as it is, for the call that is still awaited.
  if (!vivo || !cargas_.aceptar(pedido)) co_return;
  error_ = !respuesta;
  // A failed load keeps the previous answer in respuesta_, but error_ makes dibujar() show the
  // failure instead of the old list.
  if (respuesta) respuesta_ = std::move(respuesta);
  cargando_ = false;
  dibujar();
}

// The body for a failed load. Its text says the links are still there because a failed read
// changes none of them; the button simply starts another cargar().
Gtk::Widget& MisAccesosSheet::noPude() {
  auto* caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  caja->set_name("accesos-error");
  caja->pack_start(agentes::icono("network-offline-symbolic", "agentes-apagado", 32), Gtk::PACK_SHRINK);
  caja->pack_start(agentes::texto("No pude traer tus accesos.", {"zavilo-negrita"}), Gtk::PACK_SHRINK);
  caja->pack_start(agentes::texto("Puede ser la conexión, o un server que todavía no tiene esta función. Tus enlaces "
                                  "siguen donde estaban.",
                                  {"zavilo-apagado"}),
                   Gtk::PACK_SHRINK);
  Gtk::Button& reintentar = boton("Reintentar", "reintentar-accesos", {"zavilo-texto", "zavilo-acento"});
  reintentar.set_image_from_icon_name("view-refresh-symbolic", Gtk::ICON_SIZE_BUTTON);
  reintentar.set_always_show_image(true);
  reintentar.signal_clicked().connect([this] { spawn(cargar(), "[enlaces] "); });
  caja->pack_start(reintentar, Gtk::PACK_SHRINK);
  return *caja;
}

// One link's card. The id goes into the widget names, which tell equal labels apart, and the
// handler keeps a copy of the link because the JSON it was drawn from belongs to dibujar().
Gtk::Widget& MisAccesosSheet::tarjetaDeEnlace(const Json& link) {
  const std::string id = json::text(link, "id");
  const bool activo = agentes::enlaceActivo(link);
  auto* tarjeta = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  tarjeta->set_name("enlace-" + id);
  tarjeta->get_style_context()->add_class("agentes-tarjeta");
  // Being inactive wins over being online: an inactive link is muted, an active one gets the
  // success colour when online and the accent colour when not. The icon is chosen separately, by
  // whether the link is orphaned.
  const char* color = !activo ? "agentes-apagado" : (agentes::enLinea(link) ? "agentes-exito" : "agentes-acento");
  tarjeta->pack_start(agentes::icono(agentes::enlaceHuerfano(link) ? "action-unavailable-symbolic" : "insert-link-symbolic",
                                     color, 20),
                      Gtk::PACK_SHRINK);
  auto* textos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  const std::string label = json::text(link, "label");
  textos->pack_start(agentes::texto(label, {activo ? "zavilo-negrita" : "zavilo-apagado"}), Gtk::PACK_SHRINK);
  Gtk::Label& subtitulo = agentes::texto(agentes::subtituloDeEnlace(link), {"zavilo-apagado"});
  subtitulo.set_name("estado-enlace-" + id);
  textos->pack_start(subtitulo, Gtk::PACK_SHRINK);
  tarjeta->pack_start(*textos, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Button& opciones = botonDeIcono("opciones-enlace-" + id, "view-more-symbolic", "Opciones de " + label);
  opciones.signal_clicked().connect([this, link, &opciones] {
    // The coroutine is a lambda without captures that gets everything as parameters. Parameters
    // are kept in the coroutine's frame across waits, while captures would live in the closure,
    // which is gone once this statement ends.
    spawn(
        [](MisAccesosSheet* hoja, Json enlace, Gtk::Widget* ancla) -> Task<> {
          std::vector<AccionAdaptativa<std::string>> acciones;
          // The rules decide which actions appear and in what order; a value without a line here
          // adds no entry. The same strings select the branch in accion().
          for (const std::string& valor : agentes::opcionesDeEnlace(enlace)) {
            if (valor == "rotar") acciones.push_back({valor, "Re-acuñar (credencial nueva)", "view-refresh-symbolic"});
            if (valor == "mover") acciones.push_back({valor, "Reapuntar a otro chat", "go-jump-symbolic"});
            if (valor == "revocar") acciones.push_back({valor, "Revocar", "edit-delete-symbolic", true});
          }
          const auto elegida = co_await elegirAccionAdaptativa<std::string>(*ancla, std::move(acciones));
          if (elegida) co_await hoja->accion(std::move(enlace), *elegida, ancla);
        }(this, link, &opciones),
        "[enlaces] ");
  });
  tarjeta->pack_end(opciones, Gtk::PACK_SHRINK);
  return *tarjeta;
}

// The card of a claim nobody has redeemed yet. It has a single action, cancelling, so it gets a
// plain button in place of a menu.
Gtk::Widget& MisAccesosSheet::tarjetaDePendiente(const Json& claim) {
  // The key is looked up before it is indexed, so a claim without a token goes through as a null
  // value and ends as empty text.
  const std::string token = json::asText(json::find(claim, "token") ? claim["token"] : Json()).value_or("");
  auto* tarjeta = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  tarjeta->set_name("pendiente-" + token);
  tarjeta->get_style_context()->add_class("agentes-tarjeta");
  tarjeta->pack_start(agentes::icono("preferences-system-time-symbolic", "agentes-apagado", 20), Gtk::PACK_SHRINK);
  auto* textos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  textos->pack_start(agentes::texto(json::text(claim, "label"), {"zavilo-negrita"}), Gtk::PACK_SHRINK);
  textos->pack_start(agentes::texto(agentes::subtituloDePendiente(claim), {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  tarjeta->pack_start(*textos, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Button& cancelar = boton("Cancelar", "cancelar-pendiente-" + token, {"zavilo-texto"});
  // Several cards can show the same \"Cancelar\", so the accessible name adds the claim's label.
  cancelar.get_accessible()->set_name("Cancelar " + json::text(claim, "label"));
  cancelar.signal_clicked().connect([this, claim] { spawn(this->cancelar(claim), "[enlaces] "); });
  tarjeta->pack_end(cancelar, Gtk::PACK_SHRINK);
  return *tarjeta;
}

// Rebuilds the body from cargando_, error_ and respuesta_, in that order of priority: a running
// load hides an earlier error, and an error hides an earlier list.
void MisAccesosSheet::dibujar() {
  vaciar(cuerpo_);
  if (cargando_) {
    cuerpo_.pack_start(agentes::ruedita("accesos-cargando"), Gtk::PACK_SHRINK);
  } else if (error_) {
    cuerpo_.pack_start(noPude(), Gtk::PACK_SHRINK);
  } else {
    // respuesta_ can be dereferenced here: neither loading nor failed means that the last accepted
    // load stored an answer.
    const std::vector<Json> enlaces = agentes::enlacesDe(*respuesta_);
    const std::vector<Json> pendientes = agentes::pendientesDe(*respuesta_);
    if (enlaces.empty() && pendientes.empty()) {
      Gtk::Label& nada = agentes::texto("Todavía no acuñaste ningún acceso externo.", {"zavilo-apagado"});
      nada.set_halign(Gtk::ALIGN_CENTER);
      cuerpo_.pack_start(nada, Gtk::PACK_SHRINK);
    }
    // Each section appears with its title only when it has cards. Two pending claims and no links
    // give just the waiting section, without the empty message, which needs both lists to be
    // empty.
    if (!pendientes.empty()) {
      cuerpo_.pack_start(agentes::tituloDeSeccion("Esperando que los canjeen"), Gtk::PACK_SHRINK);
      for (const Json& claim : pendientes) cuerpo_.pack_start(tarjetaDePendiente(claim), Gtk::PACK_SHRINK);
    }
    if (!enlaces.empty()) {
      cuerpo_.pack_start(agentes::tituloDeSeccion("Enlaces"), Gtk::PACK_SHRINK);
      for (const Json& link : enlaces) cuerpo_.pack_start(tarjetaDeEnlace(link), Gtk::PACK_SHRINK);
    }
  }
  // The widgets just packed start hidden, as GTK 3 widgets do, and the constructor's show_all ran
  // before they existed.
  cuerpo_.show_all();
}

// Runs the action picked in a link's menu. Giving up in a dialog ends it without a reload, and so
// does a failed renewal; a finished move or revocation reloads even when the controller returned
// an error, so the list shows the real state.
Task<> MisAccesosSheet::accion(Json link, std::string valor, Gtk::Widget* ancla) {
  auto vivo = vida_.token();
  // Fetched before any wait, while the sheet is surely there. The toasts after moving and revoking
  // can then report the result even if the sheet has closed.
  auto toaster = Toaster::maybeOf(*this);
  const std::string id = json::asText(json::find(link, "id") ? link["id"] : Json()).value_or("");
  if (valor == "rotar") {
    const auto credencial = co_await controller_.rotarEnlace(id);
    if (!vivo) co_return;
    if (!credencial) {
      agentes::avisar(toaster, "No se pudo re-acuñar");
      co_return;
    }
    // Waits until the credential's dialog is closed, so the reload does not run behind it.
    co_await mostrarCredencial(*credencial);
  } else if (valor == "mover") {
    const auto chatId = co_await elegirChat();
    // chatId is empty when the choice was cancelled; in that case nothing is sent.
    if (!chatId || !vivo) co_return;
    const auto error = co_await controller_.reasignarEnlace(id, *chatId);
    agentes::avisar(toaster, error ? "No se pudo: " + *error : "Enlace reapuntado. El extremo se reconecta al chat nuevo.");
  } else if (valor == "revocar") {
    const std::string label = json::text(link, "label");
    const bool si = co_await confirmarAdaptativo(
        ancla ? *ancla : static_cast<Gtk::Widget&>(*this), "¿Revocar «" + label + "»?",
        "El extremo se desconecta ahora y su credencial deja de servir. No se puede deshacer: para volver a usarlo hay "
        "que re-acuñar.",
        "Revocar", true, "confirmar-revocar");
    if (!si || !vivo) co_return;
    const auto error = co_await controller_.revocarEnlace(id);
    agentes::avisar(toaster, error ? "No se pudo: " + *error : "Enlace revocado");
  }
  if (vivo) co_await cargar();
}

// Cancels a claim without asking, then reports and reloads on success and failure alike. claim is
// a copy because the card that held it is destroyed by the reload.
Task<> MisAccesosSheet::cancelar(Json claim) {
  auto vivo = vida_.token();
  auto toaster = Toaster::maybeOf(*this);
  const std::string token = json::asText(json::find(claim, "token") ? claim["token"] : Json()).value_or("");
  const auto error = co_await controller_.cancelarAcceso(token);
  agentes::avisar(toaster, error ? "No se pudo: " + *error : "Acceso cancelado");
  if (vivo) co_await cargar();
}

// Lets the user pick a chat and returns its id. The result is empty when Cancelar is pressed or
// when there is no navigator to open the dialog.
Task<std::optional<std::string>> MisAccesosSheet::elegirChat() {
  Navegador* navegador = Navegador::de(*this);
  if (!navegador) co_return std::nullopt;
  TarjetaDeDialogo dialogo = armarDialogo("elegir-chat-enlace", "¿A qué chat?", "");
  auto* lista = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  for (const Json* chat : controller_.chatsEnOrden()) {
    // The id is copied into each row's handler, which closes the dialog with it as the answer; the
    // pointer to the chat is used only while the list is built.
    const std::string chatId = json::text(*chat, "id");
    Gtk::Button& fila = boton(json::text(*chat, "name"), "chat-" + chatId, {"zavilo-texto"});
    fila.set_alignment(0, 0.5);
    fila.signal_clicked().connect([&fila, chatId] { cerrarSiSigueAbierta(fila, chatId); });
    lista->pack_start(fila, Gtk::PACK_SHRINK);
  }
  auto* desplazable = Gtk::make_managed<Gtk::ScrolledWindow>();
  // A fixed size keeps the card the same however many chats there are; the rows scroll inside it.
  desplazable->set_size_request(320, 380);
  desplazable->add(*lista);
  dialogo.tarjeta->pack_start(*desplazable, Gtk::PACK_EXPAND_WIDGET);
  dialogo.tarjeta->reorder_child(*desplazable, 1);
  Gtk::Button& cancelar = boton("Cancelar", "cancelar-elegir-chat", {"zavilo-texto"});
  cancelar.signal_clicked().connect([&cancelar] { cerrarSiSigueAbierta(cancelar); });
  dialogo.botones->pack_start(cancelar, Gtk::PACK_SHRINK);
  dialogo.tarjeta->show_all();
  co_return co_await navegador->abrir<std::string>(Capa::dialogo, *dialogo.tarjeta);
}

// Shows the renewed credential, which this dialog is the one chance to copy. The text is passed by
// value and copied again into the handler, so neither depends on the caller.
Task<> MisAccesosSheet::mostrarCredencial(std::string credencial) {
  Navegador* navegador = Navegador::de(*this);
  if (!navegador) co_return;
  auto toaster = Toaster::maybeOf(*this);
  TarjetaDeDialogo dialogo = armarDialogo("credencial-nueva", "Credencial nueva",
                                          "Copiala ahora: no se puede volver a ver. La anterior ya dejó de servir.");
  Gtk::Widget& caja = agentes::cajaMonoespaciada(credencial, "texto-credencial");
  dialogo.tarjeta->pack_start(caja, Gtk::PACK_SHRINK);
  // Index 2 puts the box third in the card; the dialogs that pass an empty message use index 1 for
  // their content.
  dialogo.tarjeta->reorder_child(caja, 2);
  Gtk::Button& copiar = boton("Copiar", "copiar-credencial", {"zavilo-texto", "zavilo-acento"});
  copiar.set_image_from_icon_name("edit-copy-symbolic", Gtk::ICON_SIZE_BUTTON);
  copiar.set_always_show_image(true);
  copiar.signal_clicked().connect([&copiar, credencial, toaster] {
    // If the clipboard doesn't take the text, the dialog stays open with the credential still on
    // screen. It closes and reports only after a copy that worked.
    if (!agentes::copiar(credencial)) return;
    cerrarSiSigueAbierta(copiar);
    agentes::avisar(toaster, "Credencial copiada");
  });
  Gtk::Button& listo = boton("Listo", "listo-credencial", {"zavilo-lleno"});
  listo.signal_clicked().connect([&listo] { cerrarSiSigueAbierta(listo); });
  dialogo.botones->pack_start(copiar, Gtk::PACK_SHRINK);
  dialogo.botones->pack_start(listo, Gtk::PACK_SHRINK);
  dialogo.tarjeta->show_all();
  // A tap outside must not close this dialog, since a stray one would lose a credential that can't
  // be shown again.
  co_await navegador->abrir(Capa::dialogo, *dialogo.tarjeta, {.cierraAlTocarFuera = false});
}

// The managed sheet starts its first load in its constructor, so opening it needs no further call.
Task<> MisAccesosSheet::mostrar(Gtk::Widget& contexto, WorkspaceController& controller) {
  co_await agentes::abrirHoja(contexto, *Gtk::make_managed<MisAccesosSheet>(controller), 0.95);
}

}  // namespace zavilo
