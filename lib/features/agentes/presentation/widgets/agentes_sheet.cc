/*
 * Shows the user's assistants and bots in one sheet and reloads them after each action that may
 * change them. The constructor draws at once and spawns three independent loads; each stores its
 * answer in the members and calls dibujar, which rebuilds the whole body from that state. Actions
 * opened from the buttons await another sheet or dialog and then run the matching load again.
 * Every coroutine takes a token from vida_ before its first wait and checks it before touching the
 * sheet afterwards, since the sheet may have closed meanwhile.
 */
#include "features/agentes/presentation/widgets/agentes_sheet.h"

#include <gtkmm/flowbox.h>
#include <gtkmm/separator.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/runtime/debug_log.h"
#include "core/utils/links.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/agentes/domain/reglas_de_accesos.h"
#include "features/agentes/domain/reglas_de_agentes.h"
#include "features/agentes/presentation/widgets/aprobar_conexion_dialog.h"
#include "features/agentes/presentation/widgets/conectar_agente_sheet.h"
#include "features/agentes/presentation/widgets/detalle_de_agente.h"
#include "features/agentes/presentation/widgets/mis_accesos_sheet.h"
#include "features/agentes/presentation/widgets/piezas_de_agentes.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/widgets/dialogos/elegir_chats_page.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"

namespace zavilo {

// The first draw happens with both lists unset, which shows the two spinners. The loads are
// spawned, not awaited, so a slow or failed one doesn't hold back the others.
AgentesSheet::AgentesSheet(Entradas entradas, Clock& reloj)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), entradas_(std::move(entradas)), reloj_(reloj) {
  agentes::usarEstilos();
  set_name("agentes-sheet");
  set_border_width(16);
  set_size_request(420, -1);
  pack_start(cuerpo_, Gtk::PACK_SHRINK);
  dibujar();
  spawn(cargarAsistentes(), "[agentes] ");
  spawn(cargarBots(), "[agentes] ");
  spawn(sondearConexionPorUrl(), "[agentes] ");
}

// Keeps only the accesses whose estado is "activo" and stores them for dibujar. Failures end here:
// they are logged and become the error flag, so callers can await this without a try.
Task<> AgentesSheet::cargarAsistentes() {
  auto vivo = vida_.token();
  const auto pedido = pedidosDeAsistentes_.pedir();
  std::optional<std::vector<AccesoDelegado>> activos;
  try {
    std::vector<AccesoDelegado> todos = co_await entradas_.repositorio->listar();
    // Set only once listar has answered, so that unset means the load failed and an empty list
    // means no assistant is active.
    activos.emplace();
    for (AccesoDelegado& a : todos) {
      if (a.estado == "activo") activos->push_back(std::move(a));
    }
  } catch (...) {
    debugLog("[agentes] ", "no pude traerlos: " + textoDelError(std::current_exception()));
  }
  // Loads overlap (a reload after each sheet or action): an older answer
  // never replaces a newer one.
  if (!vivo || !pedidosDeAsistentes_.aceptar(pedido)) co_return;
  // A failed reload leaves the previous list in asistentes_ and raises only the flag. The next
  // accepted good answer clears the flag and replaces the list.
  errorAsistentes_ = !activos;
  if (activos) asistentes_ = std::move(activos);
  dibujar();
}

// Works like cargarAsistentes with its own request counter, so the two lists never outdate each
// other's answers. Here a failure arrives as an empty optional, not as an exception.
Task<> AgentesSheet::cargarBots() {
  auto vivo = vida_.token();
  const auto pedido = pedidosDeBots_.pedir();
  const std::optional<Json> enlaces = co_await entradas_.cargarEnlaces();
  if (!vivo || !pedidosDeBots_.aceptar(pedido)) co_return;
  errorBots_ = !enlaces;
  if (enlaces) bots_ = agentes::botsActivos(*enlaces);
  dibujar();
}

// Turns on the "Tengo un código para aprobar" button once the server says it can connect by URL.
// The flag is only ever raised, so until a yes arrives the button stays out.
Task<> AgentesSheet::sondearConexionPorUrl() {
  auto vivo = vida_.token();
  const bool hay = co_await entradas_.repositorio->conexionPorUrlDisponible();
  if (!vivo || !hay) co_return;
  conexionPorUrl_ = true;
  dibujar();
}

Task<> AgentesSheet::conectar() {
  auto vivo = vida_.token();
  co_await entradas_.abrirConectar(*this);
  // Reloads however the connect sheet ended, since it gives no result that would tell whether an
  // assistant was added.
  if (vivo) co_await cargarAsistentes();
}

// Approves a connection by code, then asks which chats the new assistant may use. Without an
// approved access there is nothing to reload or ask.
Task<> AgentesSheet::aprobar() {
  auto vivo = vida_.token();
  const auto acceso = co_await AprobarConexionDialog::mostrar(*this, *entradas_.repositorio);
  if (!acceso || !vivo) co_return;
  // Reloaded before the chats question so the new assistant is already listed behind it, and again
  // afterwards because the answer can change the chats chip on its card.
  co_await cargarAsistentes();
  // A second check is needed: the sheet can close during the reload, and the next step uses it as
  // the context widget.
  if (!vivo) co_return;
  co_await preguntarQueChats(*this, *acceso, *entradas_.repositorio);
  if (vivo) co_await cargarAsistentes();
}

Task<> AgentesSheet::administrarBots() {
  auto vivo = vida_.token();
  co_await entradas_.abrirMisAccesos(*this);
  if (vivo) co_await cargarBots();
}

// Takes its own copy of the access because a reload can replace asistentes_ while the detail is
// open.
Task<> AgentesSheet::abrirDetalle(AccesoDelegado acceso) {
  auto vivo = vida_.token();
  // The detail is closed before the disconnection is spawned, so the confirmation opens from this
  // sheet. Both this method and desconectar then reload; the request counter sorts out answers
  // that arrive in the wrong order.
  co_await mostrarDetalleDeAgente(*this, acceso, *entradas_.repositorio, [this, acceso](Gtk::Widget& detalle) {
    cerrarSiSigueAbierta(detalle);
    spawn(desconectar(acceso), "[agentes] ");
  });
  if (vivo) co_await cargarAsistentes();
}

// Asks, revokes the access and reloads. The reload also follows a failed revocation, so the list
// shows what the server holds.
Task<> AgentesSheet::desconectar(AccesoDelegado acceso) {
  auto vivo = vida_.token();
  // Obtained while the sheet is certainly alive: the toast is shown even if the sheet closes
  // during the revocation.
  auto toaster = Toaster::maybeOf(*this);
  const bool si = co_await confirmarAdaptativo(
      *this, "¿Desconectar «" + acceso.etiqueta + "»?",
      "Deja de poder usar tu tablero y tus chats ahora mismo. Para volver, lo conectás de nuevo.", "Desconectar", true);
  if (!si || !vivo) co_return;
  // Stays null on success, so the one toast call below can choose its text after the try block.
  std::exception_ptr fallo;
  try {
    co_await entradas_.repositorio->revocar(acceso.id);
  } catch (...) {
    fallo = std::current_exception();
  }
  agentes::avisar(toaster, fallo ? "No se pudo desconectar: " + agentes::mensajeDe(fallo)
                                 : "«" + acceso.etiqueta + "» desconectado");
  if (vivo) co_await cargarAsistentes();
}

// Builds the title row and description shared by both sections. The caller passes no count while a
// list hasn't loaded.
Gtk::Widget& AgentesSheet::encabezado(const std::string& icono, const std::string& titulo,
                                      std::optional<std::size_t> cuantos, const std::string& descripcion) {
  auto* bloque = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  fila->pack_start(agentes::icono(icono, "agentes-acento"), Gtk::PACK_SHRINK);
  fila->pack_start(agentes::texto(titulo, {"zavilo-negrita"}), Gtk::PACK_SHRINK);
  // Neither an unknown count nor 0 gets a chip; a list of 3 shows "3".
  if (cuantos && *cuantos > 0) fila->pack_start(agentes::texto(std::to_string(*cuantos), {"agentes-chip"}), Gtk::PACK_SHRINK);
  bloque->pack_start(*fila, Gtk::PACK_SHRINK);
  bloque->pack_start(agentes::texto(descripcion, {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  return *bloque;
}

// Builds an assistant's card: name and last use on one line, what it may do as chips below. The
// whole card is one button that opens the detail.
Gtk::Widget& AgentesSheet::tarjetaAsistente(const AccesoDelegado& a) {
  auto* tarjeta = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  auto* linea = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  linea->pack_start(agentes::icono("media-record-symbolic", "agentes-exito", 10), Gtk::PACK_SHRINK);
  Gtk::Label& nombre = agentes::texto(a.etiqueta, {"zavilo-negrita"});
  nombre.set_line_wrap(false);
  nombre.set_ellipsize(Pango::ELLIPSIZE_END);
  linea->pack_start(nombre, Gtk::PACK_EXPAND_WIDGET);
  linea->pack_start(agentes::texto(agentes::textoDeUso(a, reloj_.nowMs()), {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  Gtk::Widget& flecha = agentes::icono("go-next-symbolic", "agentes-apagado", 16);
  flecha.set_name("flecha-" + a.id);
  linea->pack_start(flecha, Gtk::PACK_SHRINK);
  tarjeta->pack_start(*linea, Gtk::PACK_SHRINK);
  auto* chips = Gtk::make_managed<Gtk::FlowBox>();
  chips->set_selection_mode(Gtk::SELECTION_NONE);
  chips->set_max_children_per_line(4);
  auto chip = [chips](const std::string& textoDelChip, bool resaltado) {
    Gtk::Label& label = agentes::texto(textoDelChip, {"agentes-chip"});
    if (resaltado) label.get_style_context()->add_class("agentes-resaltado");
    chips->add(label);
  };
  chip("Tablero", false);
  // The chip is highlighted only when the assistant may write, so that the wider permission stands
  // out.
  chip(a.puedeEscribir() ? "Modifica tareas" : "Solo lee", a.puedeEscribir());
  if (a.chatsDisponible) chip(agentes::etiquetaDeChats(a), false);
  tarjeta->pack_start(*chips, Gtk::PACK_SHRINK);
  // The access is captured by value: the reference points into asistentes_, which a later load
  // replaces.
  Gtk::Button& boton = tocable(*tarjeta, "asistente-" + a.id, [this, a] { spawn(abrirDetalle(a), "[agentes] "); });
  boton.get_style_context()->add_class("agentes-tarjeta");
  boton.get_accessible()->set_name("Ver " + a.etiqueta);
  return boton;
}

// Builds a plain row with no click handler; bots are managed through the button under the list.
Gtk::Widget& AgentesSheet::filaBot(const Json& bot) {
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  fila->set_name("bot-" + json::text(bot, "id"));
  Gtk::Label& letra = agentes::texto(agentes::letraDeBot(bot), {"agentes-insignia"});
  letra.set_size_request(36, 36);
  letra.set_xalign(0.5);
  letra.set_justify(Gtk::JUSTIFY_CENTER);
  fila->pack_start(letra, Gtk::PACK_SHRINK);
  auto* textos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  textos->pack_start(agentes::texto(agentes::rotuloDeBot(bot), {"zavilo-negrita"}), Gtk::PACK_SHRINK);
  textos->pack_start(agentes::texto(agentes::chatDeBot(bot), {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  fila->pack_start(*textos, Gtk::PACK_EXPAND_WIDGET);
  const bool enLinea = agentes::enLinea(bot);
  fila->pack_end(agentes::texto(enLinea ? "En línea" : "Activo", {enLinea ? "agentes-exito" : "zavilo-apagado"}),
                 Gtk::PACK_SHRINK);
  return *fila;
}

// Empties the body and rebuilds it from the members, so any change of state only has to set its
// fields and call this. Both sections choose their content in the same order: error, still
// loading, empty, list.
void AgentesSheet::dibujar() {
  vaciar(cuerpo_);
  cuerpo_.pack_start(agentes::texto("Agentes", {"zavilo-titulo"}), Gtk::PACK_SHRINK);
  cuerpo_.pack_start(encabezado("applications-science-symbolic", "Mi asistente",
                                asistentes_ ? std::optional(asistentes_->size()) : std::nullopt,
                                "Claude, ChatGPT, Cursor… Ve y maneja tu tablero y los chats que elijas, firmando " +
                                    agentes::ejemploDeFirma(entradas_.nombreDelUsuario) + "."),
                     Gtk::PACK_SHRINK);
  // Tested first because after a failed reload the old list is still set; the message then takes
  // the place of the cards.
  if (errorAsistentes_) {
    cuerpo_.pack_start(agentes::texto("No se pudieron traer tus asistentes.", {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  } else if (!asistentes_) {
    cuerpo_.pack_start(agentes::ruedita("asistentes-cargando"), Gtk::PACK_SHRINK);
  } else if (asistentes_->empty()) {
    cuerpo_.pack_start(agentes::texto("Todavía no conectaste ninguno.", {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  } else {
    for (const AccesoDelegado& a : *asistentes_) cuerpo_.pack_start(tarjetaAsistente(a), Gtk::PACK_SHRINK);
  }
  Gtk::Button& guia = boton("Cómo conectar Claude, ChatGPT, Cursor…", "guia-asistentes", {"zavilo-texto", "zavilo-acento"});
  guia.signal_clicked().connect([] { abrirUrl(agentes::kGuiaDeAgentes); });
  cuerpo_.pack_start(guia, Gtk::PACK_SHRINK);
  Gtk::Button& conectar = boton("Conectar mi asistente", "conectar-asistente", {"zavilo-lleno"});
  // The local button hides the method of the same name, so the call needs this->.
  conectar.signal_clicked().connect([this] { spawn(this->conectar(), "[agentes] "); });
  cuerpo_.pack_start(conectar, Gtk::PACK_SHRINK);
  if (conexionPorUrl_) {
    Gtk::Button& codigo = boton("Tengo un código para aprobar", "tengo-un-codigo", {"zavilo-borde"});
    codigo.signal_clicked().connect([this] { spawn(aprobar(), "[agentes] "); });
    cuerpo_.pack_start(codigo, Gtk::PACK_SHRINK);
  }
  cuerpo_.pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  cuerpo_.pack_start(encabezado("user-available-symbolic", "Bots en un chat",
                                bots_ ? std::optional(bots_->size()) : std::nullopt,
                                "Un servicio con nombre propio (n8n, un bot de reportes) que habla en un solo chat. Se "
                                "suma desde el chat: info del grupo → Accesos externos."),
                     Gtk::PACK_SHRINK);
  if (errorBots_) {
    cuerpo_.pack_start(agentes::texto("No se pudieron traer tus bots.", {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  } else if (!bots_) {
    cuerpo_.pack_start(agentes::ruedita("bots-cargando"), Gtk::PACK_SHRINK);
  } else if (bots_->empty()) {
    cuerpo_.pack_start(agentes::texto("No tenés bots activos en ningún chat.", {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  } else {
    for (const Json& bot : *bots_) cuerpo_.pack_start(filaBot(bot), Gtk::PACK_SHRINK);
  }
  Gtk::Button& administrar = boton("Ver y administrar bots", "administrar-bots", {"zavilo-borde"});
  administrar.signal_clicked().connect([this] { spawn(administrarBots(), "[agentes] "); });
  cuerpo_.pack_start(administrar, Gtk::PACK_SHRINK);
  cuerpo_.show_all();
}

// Wires the sheet to the real repository and controller. The sheet itself only knows the functions
// in Entradas, so it can be built with others.
Task<> AgentesSheet::mostrar(Gtk::Widget& contexto, WorkspaceController& controller) {
  const auto servidor = controller.repositorio();
  if (!servidor) {
    mostrarAviso(contexto, "No hay conexión con el servidor", true);
    co_return;
  }
  // The functions below copy this pointer and may run at any time while the sheet is open, so the
  // controller has to outlive it.
  WorkspaceController* c = &controller;
  Entradas entradas;
  entradas.repositorio = std::make_shared<HttpAgentesRepository>(servidor->agentes());
  entradas.cargarEnlaces = [c] { return c->cargarMisEnlaces(); };
  entradas.abrirConectar = [c](Gtk::Widget& desde) { return ConectarAgenteSheet::mostrar(desde, *c); };
  entradas.abrirMisAccesos = [c](Gtk::Widget& desde) { return MisAccesosSheet::mostrar(desde, *c); };
  entradas.nombreDelUsuario = controller.profileName;
  co_await agentes::abrirHoja(contexto, *Gtk::make_managed<AgentesSheet>(std::move(entradas)), 0.92);
}

}  // namespace zavilo
