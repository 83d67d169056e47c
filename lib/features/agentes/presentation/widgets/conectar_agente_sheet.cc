/*
 * Draws a sheet where the user connects an AI assistant to their board by link, by one-time code
 * or by approving a request, and manages the agents already connected. Button clicks spawn
 * coroutines that call the repository, store the result in members such as link_, codigo_, llave_
 * or agentes_, and then call the matching dibujar method, which empties its own box and rebuilds
 * it from those members. The coroutines take a token from vida_ before they suspend and test it
 * before touching the sheet again, since the sheet may be destroyed while a request runs. After a
 * change on the server they go through cargar() to refresh the list.
 */
#include "features/agentes/presentation/widgets/conectar_agente_sheet.h"

#include <glibmm/markup.h>
#include <gtkmm/separator.h>

#include "core/config/api_config.h"
#include "core/navegacion/navegacion_segura.h"
#include "core/runtime/debug_log.h"
#include "core/utils/links.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/agentes/domain/reglas_de_agentes.h"
#include "features/agentes/presentation/widgets/aprobar_conexion_dialog.h"
#include "features/agentes/presentation/widgets/detalle_de_agente.h"
#include "features/agentes/presentation/widgets/piezas_de_agentes.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/widgets/dialogos/elegir_chats_page.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"

namespace zavilo {
namespace {

// A bold title over muted instructions. The steps arrive as one string with line breaks in it, so
// a single label holds them all.
Gtk::Widget& pasos(const std::string& titulo, const std::string& lineas) {
  auto* bloque = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  bloque->pack_start(agentes::texto(titulo, {"zavilo-negrita"}), Gtk::PACK_SHRINK);
  bloque->pack_start(agentes::texto(lineas, {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  return *bloque;
}

// Returns the widget it was given, so the call can sit inside pack_start. Alignment centres the
// widget in its space; a label also needs its justification set, or the lines of a text that spans
// several would still start at the left.
Gtk::Widget& centrado(Gtk::Widget& widget) {
  widget.set_halign(Gtk::ALIGN_CENTER);
  if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) label->set_justify(Gtk::JUSTIFY_CENTER);
  return widget;
}

}  // namespace

// Builds the fixed form once. Later redraws touch just cajaDelLink_, cajaDelCodigo_,
// cajaDeAprobar_ and lista_, so a countdown or a reload never replaces the name field or takes
// away what is typed in it.
ConectarAgenteSheet::ConectarAgenteSheet(std::shared_ptr<AgentesRepository> repositorio, Clock& reloj)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10), repositorio_(std::move(repositorio)), reloj_(reloj), cuenta_(reloj) {
  agentes::usarEstilos();
  set_name("conectar-agente");
  set_border_width(16);
  set_size_request(420, -1);

  auto* cabecera = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  cabecera->pack_start(agentes::texto("Conectar mi asistente", {"zavilo-titulo"}), Gtk::PACK_EXPAND_WIDGET);
  Gtk::Button& actualizar = botonDeIcono("actualizar-agentes", "view-refresh-symbolic", "Actualizar");
  actualizar.signal_clicked().connect([this] { spawn(cargar(), "[agentes] "); });
  cabecera->pack_end(actualizar, Gtk::PACK_SHRINK);
  pack_start(*cabecera, Gtk::PACK_SHRINK);
  pack_start(agentes::texto("Tu asistente (Claude, ChatGPT…) ve y maneja tu tablero y los chats que le elijas, firmando "
                            "con tu nombre.",
                            {"zavilo-apagado"}),
             Gtk::PACK_SHRINK);
  pack_start(agentes::tituloDeSeccion("Con un link"), Gtk::PACK_SHRINK);

  pack_start(agentes::texto("Nombre del asistente", {"zavilo-negrita"}), Gtk::PACK_SHRINK);
  nombre_.set_name("etiqueta-agente");
  nombre_.set_placeholder_text("Ej.: Claude de Brisel");
  nombre_.get_accessible()->set_name("Nombre del asistente");
  // The field holds 60 characters; the validity counts UTF-16 units.
  nombre_.set_max_length(static_cast<int>(agentes::kLargoDeEtiqueta));
  nombre_.signal_changed().connect([this] { actualizarFormulario(); });
  // Enter reaches crearLink() without passing through the button, so the button being greyed out
  // does not stop it. That is why crearLink() tests the name and the busy flag itself.
  nombre_.signal_activate().connect([this] { spawn(crearLink(), "[agentes] "); });
  pack_start(nombre_, Gtk::PACK_SHRINK);
  contador_.set_name("contador-etiqueta");
  contador_.set_xalign(1);
  contador_.get_style_context()->add_class("zavilo-apagado");
  pack_start(contador_, Gtk::PACK_SHRINK);

  auto* selector = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  selector->set_name("permiso-nuevo");
  selector->get_style_context()->add_class("linked");
  soloLee_.set_label("Solo lee");
  soloLee_.set_name("permiso-solo-lee");
  modifica_.set_label("Modifica tareas");
  modifica_.set_name("permiso-modifica");
  // Sharing a group makes the two choices exclusive, so listening to modifica_ is enough: it
  // toggles both when it is picked and when soloLee_ takes over.
  modifica_.join_group(soloLee_);
  for (Gtk::RadioButton* segmento : {&soloLee_, &modifica_}) {
    segmento->set_mode(false);  // drawn as a segment, without a check mark
    selector->pack_start(*segmento, Gtk::PACK_EXPAND_WIDGET);
  }
  // Chosen before the handler below is connected, so this first selection does not run it.
  soloLee_.set_active(true);
  // Keeps escritura_ in step with the selector. It also runs when crearLink() or generar() puts
  // the selector back to read only after a success, which resets escritura_ to false for the next
  // agent.
  modifica_.signal_toggled().connect([this] {
    escritura_ = modifica_.get_active();
    actualizarFormulario();
  });
  pack_start(*selector, Gtk::PACK_SHRINK);
  explicacion_.set_line_wrap(true);
  explicacion_.set_xalign(0);
  explicacion_.get_style_context()->add_class("zavilo-apagado");
  pack_start(explicacion_, Gtk::PACK_SHRINK);

  crearLink_.set_name("crear-link");
  crearLink_.get_style_context()->add_class("zavilo-lleno");
  crearLink_.signal_clicked().connect([this] { spawn(crearLink(), "[agentes] "); });
  pack_start(crearLink_, Gtk::PACK_SHRINK);
  // Stays empty until crearLink() succeeds and dibujarLink() fills it.
  pack_start(cajaDelLink_, Gtk::PACK_SHRINK);

  otras_.set_name("otras-formas");
  otras_.set_label("Otras formas de conectar");
  auto* contenidoDeOtras = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  contenidoDeOtras->pack_start(agentes::texto("Con un código o aprobando una conexión", {"zavilo-apagado"}),
                               Gtk::PACK_SHRINK);
  contenidoDeOtras->pack_start(agentes::texto("Con un código: para Claude Code u otro programa que te lo pida. Usa el "
                                              "nombre y el permiso de arriba, y vale una sola vez por 10 minutos.",
                                              {"zavilo-tinta"}),
                               Gtk::PACK_SHRINK);
  generar_.set_name("generar-codigo");
  generar_.get_style_context()->add_class("zavilo-borde");
  generar_.signal_clicked().connect([this] { spawn(generar(), "[agentes] "); });
  contenidoDeOtras->pack_start(generar_, Gtk::PACK_SHRINK);
  contenidoDeOtras->pack_start(cajaDelCodigo_, Gtk::PACK_SHRINK);
  // Empty at first; verConexionPorUrl() has it filled when the server says it supports this way of
  // connecting.
  contenidoDeOtras->pack_start(cajaDeAprobar_, Gtk::PACK_SHRINK);
  otras_.add(*contenidoDeOtras);
  pack_start(otras_, Gtk::PACK_SHRINK);

  pack_start(agentes::tituloDeSeccion("Agentes conectados"), Gtk::PACK_SHRINK);
  pack_start(lista_, Gtk::PACK_SHRINK);
  show_all();
  // The explanation, the counter and the labels of both main buttons are set nowhere else, so the
  // form needs this first call before the user has typed anything.
  actualizarFormulario();
  dibujarLista();
  // Two independent requests: the list and the approval section appear as their own answers
  // arrive, and neither waits for the other.
  spawn(cargar(), "[agentes] ");
  spawn(verConexionPorUrl(), "[agentes] ");
}

// Disposing vida_ tells suspended coroutines that the sheet is gone. The countdown has to stop
// too, because its callback captures this and would redraw a destroyed widget.
ConectarAgenteSheet::~ConectarAgenteSheet() {
  vida_.dispose();
  cuenta_.detener();
}

// Joins the key with the configured server address. With no value, tarjetaLlave() leaves out the
// terminal command and still offers the address and the key separately.
std::optional<std::string> ConectarAgenteSheet::comandoClaudeCode(const std::string& llave) {
  return agentes::comandoClaudeCode(llave, ApiConfig::baseUrl());
}

// Looks the toaster up from this widget at the moment of the call, so it needs a living sheet.
// Code that must report after the sheet may have closed takes the toaster beforehand, as
// desconectar() does.
void ConectarAgenteSheet::avisar(const std::string& texto) { agentes::avisar(Toaster::maybeOf(*this), texto); }

// Derives the whole form from the name, escritura_ and the two busy flags. Whoever changes a flag
// must call this afterwards, since flags send no signal as the field and the selector do.
void ConectarAgenteSheet::actualizarFormulario() {
  const bool valida = agentes::etiquetaValida(nombre_.get_text().raw());
  // Shows characters used against the limit: with a limit of 60, an empty field reads "0/60" and a
  // five-letter name "5/60".
  contador_.set_text(std::to_string(nombre_.get_text_length()) + "/" + std::to_string(agentes::kLargoDeEtiqueta));
  // Link and code take their name and permission from the same controls, so either request locks
  // them. The two buttons below follow the validity of the name and their own flag.
  const bool bloqueado = generando_ || creandoLink_;
  nombre_.set_sensitive(!bloqueado);
  soloLee_.set_sensitive(!bloqueado);
  modifica_.set_sensitive(!bloqueado);
  explicacion_.set_text(escritura_ ? "Va a poder crear, mover y cerrar tareas en tus grupos, firmadas con su nombre. No "
                                     "borra tareas."
                                   : "Ve tus grupos y tareas, pero no cambia nada.");
  agentes::ponerOcupado(crearLink_, "Crear link", creandoLink_);
  crearLink_.set_sensitive(valida && !creandoLink_);
  agentes::ponerOcupado(generar_, "Generar código", generando_);
  generar_.set_sensitive(valida && !generando_);
}

// Reloads the list, showing the spinner meanwhile. A failed request is logged and turned into
// errorDeCarga_ instead of being thrown, so the coroutines that await this carry on with their
// next step even when the list could not be fetched.
Task<> ConectarAgenteSheet::cargar() {
  auto vivo = vida_.token();
  cargando_ = true;
  errorDeCarga_ = false;
  dibujarLista();
  try {
    std::vector<AccesoDelegado> agentes = co_await repositorio_->listar();
    // The new list waits in a local until this test, because agentes_ no longer exists if the
    // sheet was closed during the request.
    if (!vivo) co_return;
    agentes_ = std::move(agentes);
  } catch (...) {
    // Logging comes before the token test because it uses no member; the failure is recorded even
    // when the sheet has closed.
    debugLog("[agentes] ", "no pude traerlos: " + textoDelError(std::current_exception()));
    if (!vivo) co_return;
    // agentes_ keeps its earlier content, but dibujarLista() tests this flag first and shows the
    // error instead of old rows.
    errorDeCarga_ = true;
  }
  cargando_ = false;
  dibujarLista();
}

// Asks the server whether connections can be approved by URL. When the answer equals what is
// already drawn there is nothing to rebuild.
Task<> ConectarAgenteSheet::verConexionPorUrl() {
  auto vivo = vida_.token();
  const bool hay = co_await repositorio_->conexionPorUrlDisponible();
  if (!vivo || hay == conexionPorUrl_) co_return;
  conexionPorUrl_ = hay;
  dibujarAprobar();
}

// Creates an access with its link, shows it, reloads the list and then asks which chats the agent
// may read. On failure the name and permission stay as they were, so the user can try again.
Task<> ConectarAgenteSheet::crearLink() {
  if (!agentes::etiquetaValida(nombre_.get_text().raw()) || creandoLink_) co_return;
  auto vivo = vida_.token();
  // Set before the first suspension, so a second click or Enter during the request stops at the
  // guard above instead of creating another access.
  creandoLink_ = true;
  actualizarFormulario();
  std::exception_ptr fallo;
  try {
    LinkDeAgente link = co_await repositorio_->crearConLink(agentes::etiquetaLimpia(nombre_.get_text().raw()), escritura_);
    if (!vivo) co_return;
    link_ = std::move(link);
    // Cleared before the two controls are reset, because their signals run actualizarFormulario(),
    // which would otherwise still draw the button as busy.
    creandoLink_ = false;
    soloLee_.set_active(true);
    nombre_.set_text("");
    actualizarFormulario();
    // The link goes on screen before the list is reloaded, so the user has it even if that reload
    // is slow or fails.
    dibujarLink();
    co_await cargar();
    // The access is copied into the parameter, so the question does not depend on link_, which a
    // later creation replaces.
    if (vivo) co_await preguntarChats(link_->acceso);
    co_return;
  } catch (...) {
    fallo = std::current_exception();
  }
  if (!vivo) co_return;
  creandoLink_ = false;
  actualizarFormulario();
  avisar("No se pudo crear el link: " + agentes::mensajeDe(fallo));
}

// Follows the same path as crearLink() but ends with a code that expires. It does not ask about
// chats: that waits until the code is redeemed in usarSinInstalar().
Task<> ConectarAgenteSheet::generar() {
  if (!agentes::etiquetaValida(nombre_.get_text().raw()) || generando_) co_return;
  auto vivo = vida_.token();
  generando_ = true;
  actualizarFormulario();
  std::exception_ptr fallo;
  try {
    CodigoDeAgente codigo = co_await repositorio_->crear(agentes::etiquetaLimpia(nombre_.get_text().raw()), escritura_);
    if (!vivo) co_return;
    codigo_ = std::move(codigo);
    // A key left from an earlier code must go, because dibujarCodigo() shows the key card whenever
    // llave_ has a value and the new code would stay hidden.
    llave_.reset();
    generando_ = false;
    soloLee_.set_active(true);
    nombre_.set_text("");
    actualizarFormulario();
    // Comes after codigo_ is stored, since the callback redraws from it, and before the first
    // draw, since tarjetaCodigo() asks cuenta_ for the remaining time and whether the code has
    // expired.
    cuenta_.empezar(codigo_->venceEn, [this] { dibujarCodigo(); });
    dibujarCodigo();
    co_await cargar();
    co_return;
  } catch (...) {
    fallo = std::current_exception();
  }
  if (!vivo) co_return;
  generando_ = false;
  actualizarFormulario();
  avisar("No se pudo generar el código: " + agentes::mensajeDe(fallo));
}

// Redeems the code on screen for a key, which replaces the code card. Returns at once when there
// is no code or a redemption is already running.
Task<> ConectarAgenteSheet::usarSinInstalar() {
  if (canjeando_ || !codigo_) co_return;
  auto vivo = vida_.token();
  canjeando_ = true;
  // Redraws with canjeando_ set, so the button turns busy and cannot be pressed during the
  // request.
  dibujarCodigo();
  // Works on a copy because codigo_ can be reset or replaced while this is suspended, for instance
  // by desconectar() or by generating another code.
  const CodigoDeAgente codigo = *codigo_;
  std::exception_ptr fallo;
  try {
    std::string llave = co_await repositorio_->canjear(codigo.codigo);
    if (!vivo) co_return;
    // The key card shows no countdown; left running, the timer would keep rebuilding the card for
    // nothing.
    cuenta_.detener();
    llave_ = std::move(llave);
    canjeando_ = false;
    dibujarCodigo();
    co_await cargar();
    if (!vivo) co_return;
    // The access inside the code dates from before the redemption, so a copy marked active is the
    // starting point. If agentes_ has an entry with the same id, that one is used instead; with no
    // match the copy still lets the chat question go ahead.
    AccesoDelegado acceso = codigo.acceso.copyWith(std::string("activo"));
    for (const AccesoDelegado& a : agentes_) {
      if (a.id == codigo.acceso.id) acceso = a;
    }
    co_await preguntarChats(std::move(acceso));
    co_return;
  } catch (...) {
    fallo = std::current_exception();
  }
  if (!vivo) co_return;
  canjeando_ = false;
  dibujarCodigo();
  avisar("No se pudo conectar: " + agentes::mensajeDe(fallo));
}

// Runs the approval dialog. Cancelling, rejecting or dismissing it gives no access, and then
// nothing is announced or reloaded.
Task<> ConectarAgenteSheet::abrirAprobar() {
  auto vivo = vida_.token();
  const auto acceso = co_await AprobarConexionDialog::mostrar(*this, *repositorio_);
  if (!acceso || !vivo) co_return;
  avisar("«" + acceso->etiqueta + "» quedó conectado");
  co_await cargar();
  if (vivo) co_await preguntarChats(*acceso);
}

// Final step shared by the three ways of connecting. The access is taken by value because it must
// outlive the caller's members across the suspension. The list is reloaded only when the dialog
// reports a change.
Task<> ConectarAgenteSheet::preguntarChats(AccesoDelegado acceso) {
  auto vivo = vida_.token();
  const auto cambiado = co_await preguntarQueChats(*this, std::move(acceso), *repositorio_);
  if (cambiado && vivo) co_await cargar();
}

// Shows one agent's detail. Its disconnect action closes the detail first and then spawns
// desconectar() separately, because the callback is a plain function that cannot await the
// confirmation.
Task<> ConectarAgenteSheet::abrirDetalle(AccesoDelegado acceso) {
  auto vivo = vida_.token();
  co_await mostrarDetalleDeAgente(*this, acceso, *repositorio_, [this, acceso](Gtk::Widget& detalle) {
    cerrarSiSigueAbierta(detalle);
    spawn(desconectar(acceso), "[agentes] ");
  });
  // The detail hands back no result here, so the list is refreshed whenever it closes, changed or
  // not.
  if (vivo) co_await cargar();
}

// Confirms, revokes on the server and reports the outcome. It is reached both from a row and from
// the detail, with its own copy of the access because a reload may replace agentes_ meanwhile.
Task<> ConectarAgenteSheet::desconectar(AccesoDelegado acceso) {
  auto vivo = vida_.token();
  // Taken while the sheet is still there. The result of a revocation is announced through it even
  // if the user closes the sheet before the server answers.
  auto toaster = Toaster::maybeOf(*this);
  const bool si = co_await confirmarAdaptativo(
      *this, "¿Desconectar «" + acceso.etiqueta + "»?",
      std::string("Deja de poder ") + (acceso.puedeEscribir() ? "leer y cambiar" : "leer") +
          " tu tablero ahora mismo. Para volver a conectarlo vas a tener que generar un código nuevo.",
      "Desconectar", true);
  if (!si || !vivo) co_return;
  std::exception_ptr fallo;
  try {
    co_await repositorio_->revocar(acceso.id);
  } catch (...) {
    fallo = std::current_exception();
  }
  // If the card on screen belongs to the access just revoked, its code or key no longer serves, so
  // the countdown, the code and the key go together. A card for a different access, or a failed
  // revocation, leaves them untouched.
  if (!fallo && vivo && codigo_ && codigo_->acceso.id == acceso.id) {
    cuenta_.detener();
    codigo_.reset();
    llave_.reset();
    dibujarCodigo();
  }
  agentes::avisar(toaster, fallo ? "No se pudo desconectar: " + agentes::mensajeDe(fallo)
                                 : "«" + acceso.etiqueta + "» desconectado");
  // Runs after a failure too, so the list shows what the server now holds.
  if (vivo) co_await cargar();
}

// Rebuilds the link card from link_. The box is emptied before the test, so with no link it takes
// up no content at all.
void ConectarAgenteSheet::dibujarLink() {
  vaciar(cajaDelLink_);
  if (!link_) return;
  auto* tarjeta = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  tarjeta->set_name("tarjeta-link");
  tarjeta->get_style_context()->add_class("agentes-tarjeta");
  auto* listo = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  listo->pack_start(agentes::icono("object-select-symbolic", "agentes-exito"), Gtk::PACK_SHRINK);
  listo->pack_start(agentes::texto("«" + link_->acceso.etiqueta + "» está listo", {"zavilo-negrita"}),
                    Gtk::PACK_EXPAND_WIDGET);
  tarjeta->pack_start(*listo, Gtk::PACK_SHRINK);
  tarjeta->pack_start(agentes::texto("Copiá el link y pegalo en tu asistente.", {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  tarjeta->pack_start(tarjetaDeLink(link_->link), Gtk::PACK_SHRINK);
  tarjeta->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  tarjeta->pack_start(pasos("En Claude", "1. Entrá a Configuración → Conectores → Agregar conector personalizado.\n2. "
                                         "Ponele un nombre, pegá el link y tocá Agregar."),
                      Gtk::PACK_SHRINK);
  tarjeta->pack_start(pasos("En ChatGPT", "1. Entrá a Configuración → Aplicaciones → Crear.\n2. Pegá el link, elegí «Sin "
                                          "autenticación» y guardá."),
                      Gtk::PACK_SHRINK);
  Gtk::Button& guia = boton("Ver la guía paso a paso", "guia-conectar", {"zavilo-texto", "zavilo-acento"});
  guia.signal_clicked().connect([] { abrirUrl(agentes::kGuiaDeAgentes); });
  tarjeta->pack_start(guia, Gtk::PACK_SHRINK);
  cajaDelLink_.pack_start(*tarjeta, Gtk::PACK_SHRINK);
  // Widgets added after the constructor's show_all() start hidden in GTK 3, so the rebuilt box has
  // to be shown again.
  cajaDelLink_.show_all();
}

// Builds the card for a code not yet redeemed; codigo_ must hold a value. Expiry is read once at
// the top, so the text, icon, colour and buttons of one drawing agree with each other.
Gtk::Widget& ConectarAgenteSheet::tarjetaCodigo() {
  const CodigoDeAgente& c = *codigo_;
  const bool vencido = cuenta_.vencido();
  auto* tarjeta = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  tarjeta->set_name("tarjeta-codigo");
  tarjeta->get_style_context()->add_class("agentes-tarjeta");
  tarjeta->pack_start(agentes::texto("Código para «" + c.acceso.etiqueta + "»", {"zavilo-negrita"}), Gtk::PACK_SHRINK);
  Gtk::Label& codigo = agentes::texto(c.codigo, {"agentes-codigo"});
  codigo.set_name("codigo-del-agente");
  codigo.set_selectable(true);
  centrado(codigo);
  if (vencido) {
    codigo.get_style_context()->add_class("agentes-vencido");
    // Markup is needed for the strike-through, so the code is escaped first: a code such as "A&B"
    // would otherwise be read as broken markup.
    codigo.set_markup("<s>" + Glib::Markup::escape_text(c.codigo) + "</s>");
  }
  tarjeta->pack_start(codigo, Gtk::PACK_SHRINK);
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  fila->pack_start(agentes::icono(vencido ? "alarm-symbolic" : "preferences-system-time-symbolic",
                                  vencido ? "agentes-error" : "agentes-apagado"),
                   Gtk::PACK_SHRINK);
  Gtk::Label& cuenta = agentes::texto(cuenta_.texto(), {vencido ? "agentes-error" : "zavilo-tinta"});
  cuenta.set_name("cuenta-regresiva");
  fila->pack_start(cuenta, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Button& copiar = boton("Copiar", "copiar-codigo", {"zavilo-texto", "zavilo-acento"});
  copiar.set_sensitive(!vencido);
  // The text is copied into the handler, so the button does not depend on codigo_ still holding
  // this code. Success is announced only if the copy reports that it worked.
  copiar.signal_clicked().connect([this, texto = c.codigo] {
    if (agentes::copiar(texto)) avisar("Código copiado");
  });
  fila->pack_end(copiar, Gtk::PACK_SHRINK);
  tarjeta->pack_start(*fila, Gtk::PACK_SHRINK);
  // The permission comes from the access that was created, not from escritura_, which generar()
  // has already put back to read only by the time this is drawn.
  tarjeta->pack_start(
      agentes::texto(c.acceso.puedeEscribir()
                         ? "Pegalo en tu agente (Claude Code u otro con el MCP de Zavilo). Va a poder LEER tu tablero y "
                           "también crear, mover y cerrar tareas, firmadas con su nombre. Los chats los lee solo si se "
                           "los elegís después."
                         : "Pegalo en tu agente (Claude Code u otro con el MCP de Zavilo). Va a poder LEER tu tablero: "
                           "tus grupos y tareas. Los chats los lee solo si se los elegís después.",
                     {"zavilo-apagado"}),
      Gtk::PACK_SHRINK);
  // An expired code cannot be redeemed, so the offer to use it without installing disappears with
  // the redraw that marks it expired.
  if (!vencido) {
    tarjeta->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
    tarjeta->pack_start(agentes::texto("¿Tu agente no tiene el MCP de Zavilo instalado? Si es Claude Code, Cursor u otro "
                                       "que acepte una llave, conectalo por internet sin instalar nada.",
                                       {"zavilo-tinta"}),
                        Gtk::PACK_SHRINK);
    Gtk::Button& usar = boton("Usar sin instalar nada", "usar-sin-instalar", {"zavilo-borde"});
    if (canjeando_) {
      agentes::ponerOcupado(usar, "Usar sin instalar nada", true);
    } else {
      usar.set_image_from_icon_name("weather-overcast-symbolic", Gtk::ICON_SIZE_BUTTON);
      usar.set_always_show_image(true);
    }
    usar.set_sensitive(!canjeando_);
    usar.signal_clicked().connect([this] { spawn(usarSinInstalar(), "[agentes] "); });
    tarjeta->pack_start(usar, Gtk::PACK_SHRINK);
  }
  return *tarjeta;
}

// Builds the card shown after redemption; both codigo_ and llave_ must hold a value. The code
// still supplies the name and permission, which is why it is kept once the key arrives.
Gtk::Widget& ConectarAgenteSheet::tarjetaLlave() {
  const CodigoDeAgente& c = *codigo_;
  auto* tarjeta = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  tarjeta->set_name("tarjeta-llave");
  tarjeta->get_style_context()->add_class("agentes-tarjeta");
  auto* listo = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  listo->pack_start(agentes::icono("object-select-symbolic", "agentes-exito"), Gtk::PACK_SHRINK);
  listo->pack_start(agentes::texto("«" + c.acceso.etiqueta + "» listo para conectar", {"zavilo-negrita"}),
                    Gtk::PACK_EXPAND_WIDGET);
  tarjeta->pack_start(*listo, Gtk::PACK_SHRINK);
  tarjeta->pack_start(agentes::texto(std::string("Esta llave se muestra solo ahora. Guardala como una contraseña: quien la "
                                                 "tenga ") +
                                         (c.acceso.puedeEscribir() ? "ve y cambia" : "ve") +
                                         " tu tablero hasta que lo desconectes.",
                                     {"agentes-aviso"}),
                      Gtk::PACK_SHRINK);
  // A key with characters a shell would read is never put in a command.
  if (const auto comando = comandoClaudeCode(*llave_)) {
    tarjeta->pack_start(agentes::campoDeCopia("Claude Code: pegá esto en la terminal", *comando, "copiar-comando",
                                              "Comando copiado"),
                        Gtk::PACK_SHRINK);
  }
  tarjeta->pack_start(agentes::texto("Otro agente (Cursor, VS Code, etc.): agregá un servidor MCP por HTTP con esta "
                                     "dirección y la llave en el header \"Authorization: Bearer\".",
                                     {"zavilo-apagado"}),
                      Gtk::PACK_SHRINK);
  // Uses the same configured server as the terminal command, so both ways of connecting lead to
  // one place.
  tarjeta->pack_start(agentes::campoDeCopia("Dirección", agentes::direccionMcp(ApiConfig::baseUrl()), "copiar-url",
                                            "Dirección copiada"),
                      Gtk::PACK_SHRINK);
  tarjeta->pack_start(agentes::campoDeCopia("Llave", *llave_, "copiar-llave", "Llave copiada"), Gtk::PACK_SHRINK);
  return *tarjeta;
}

// Picks the card from two members: no code gives an empty box, a code alone gives the code card,
// and a code with a key gives the key card. The countdown calls this too, so it must stay cheap
// and free of requests.
void ConectarAgenteSheet::dibujarCodigo() {
  vaciar(cajaDelCodigo_);
  if (!codigo_) return;
  cajaDelCodigo_.pack_start(llave_ ? tarjetaLlave() : tarjetaCodigo(), Gtk::PACK_SHRINK);
  cajaDelCodigo_.show_all();
}

// Draws the approval section, or clears it when conexionPorUrl_ is false.
void ConectarAgenteSheet::dibujarAprobar() {
  vaciar(cajaDeAprobar_);
  if (!conexionPorUrl_) return;
  cajaDeAprobar_.pack_start(agentes::texto("¿Te muestra un código una página de Zavilo? Pasa al conectar Claude, ChatGPT u "
                                           "otro programa pegando la dirección de Zavilo.",
                                           {"zavilo-tinta"}),
                            Gtk::PACK_SHRINK);
  Gtk::Button& abrir = boton("Aprobar una conexión", "abrir-aprobar-conexion", {"zavilo-borde"});
  abrir.signal_clicked().connect([this] { spawn(abrirAprobar(), "[agentes] "); });
  cajaDeAprobar_.pack_start(abrir, Gtk::PACK_SHRINK);
  cajaDeAprobar_.show_all();
}

// One row of the list, for current and past agents alike. An access that can be disconnected gets
// a bold name and a button for it; the others get a muted name and an arrow. Pressing the row
// opens the detail.
Gtk::Widget& ConectarAgenteSheet::fila(const AccesoDelegado& a) {
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  const char* color = a.activo() ? "agentes-exito" : (a.pendiente() ? "agentes-aviso" : "agentes-apagado");
  fila->pack_start(agentes::icono("applications-science-symbolic", color, 22), Gtk::PACK_SHRINK);
  auto* textos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  textos->pack_start(agentes::texto(a.etiqueta, {a.desconectable() ? "zavilo-negrita" : "zavilo-apagado"}),
                     Gtk::PACK_SHRINK);
  // The time is read when the row is drawn, so the subtitle stays fixed until the list is drawn
  // again.
  textos->pack_start(agentes::texto(agentes::subtituloDeFila(a, reloj_.nowMs()), {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  fila->pack_start(*textos, Gtk::PACK_EXPAND_WIDGET);
  if (a.desconectable()) {
    Gtk::Button& desconectar = boton("Desconectar", "desconectar-" + a.id, {"zavilo-texto", "agentes-error"});
    desconectar.get_accessible()->set_name("Desconectar " + a.etiqueta);
    // The local button hides the method of the same name, hence this->. The access is captured by
    // value because the next reload replaces agentes_ and a reference into it would dangle.
    desconectar.signal_clicked().connect([this, a] { spawn(this->desconectar(a), "[agentes] "); });
    fila->pack_end(desconectar, Gtk::PACK_SHRINK);
  } else {
    fila->pack_end(agentes::icono("go-next-symbolic", "agentes-apagado", 16), Gtk::PACK_SHRINK);
  }
  // From here on, boton names this widget and hides the helper function, so helper buttons must be
  // made above this line.
  Gtk::Button& boton = tocable(*fila, "agente-" + a.id, [this, a] { spawn(abrirDetalle(a), "[agentes] "); });
  boton.get_style_context()->add_class("agentes-tarjeta");
  boton.get_accessible()->set_name("Ver " + a.etiqueta);
  return boton;
}

// Shows one of four states, tested in this order: loading, failed, empty, or the agents. The order
// matters because agentes_ may still hold an earlier list during a reload or after a failure.
void ConectarAgenteSheet::dibujarLista() {
  vaciar(lista_);
  if (cargando_) {
    lista_.pack_start(agentes::ruedita("agentes-cargando"), Gtk::PACK_SHRINK);
  } else if (errorDeCarga_) {
    auto* error = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    error->set_name("agentes-error-de-carga");
    error->pack_start(centrado(agentes::icono("network-offline-symbolic", "agentes-apagado", 32)), Gtk::PACK_SHRINK);
    error->pack_start(centrado(agentes::texto("No pude traer tus agentes.", {"zavilo-negrita"})), Gtk::PACK_SHRINK);
    error->pack_start(centrado(agentes::texto("Puede ser la conexión, o un server que todavía no tiene esta función.",
                                              {"zavilo-apagado"})),
                      Gtk::PACK_SHRINK);
    Gtk::Button& reintentar = boton("Reintentar", "reintentar-agentes", {"zavilo-borde"});
    reintentar.set_halign(Gtk::ALIGN_CENTER);
    reintentar.signal_clicked().connect([this] { spawn(cargar(), "[agentes] "); });
    error->pack_start(reintentar, Gtk::PACK_SHRINK);
    lista_.pack_start(*error, Gtk::PACK_SHRINK);
  } else if (agentes_.empty()) {
    lista_.pack_start(centrado(agentes::texto("Todavía no conectaste ningún agente.", {"zavilo-apagado"})),
                      Gtk::PACK_SHRINK);
  } else {
    // Past accesses are set aside while current ones are drawn, so they end up below. The pointers
    // lead into agentes_ and are valid only during this call; fila() makes its own copies for the
    // handlers.
    std::vector<const AccesoDelegado*> historial;
    bool hayActuales = false;
    for (const AccesoDelegado& a : agentes_) {
      if (!a.desconectable()) {
        historial.push_back(&a);
        continue;
      }
      hayActuales = true;
      lista_.pack_start(fila(a), Gtk::PACK_SHRINK);
    }
    // Reached with a list that holds nothing but past accesses. With three of them, the user sees
    // this sentence followed by "Historial (3)"; with two current and one past, two rows and
    // "Historial (1)".
    if (!hayActuales) {
      Gtk::Label& ninguno = agentes::texto("No tenés agentes conectados ahora.", {"zavilo-apagado"});
      lista_.pack_start(ninguno, Gtk::PACK_SHRINK);
      lista_.reorder_child(ninguno, 0);
    }
    if (!historial.empty()) {
      // An expander starts closed, so past accesses take one line until the user opens it.
      auto* bloque = Gtk::make_managed<Gtk::Expander>("Historial (" + std::to_string(historial.size()) + ")");
      bloque->set_name("historial-agentes");
      auto* filas = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
      filas->pack_start(agentes::texto("Desconectados y códigos que no se usaron", {"zavilo-apagado"}),
                        Gtk::PACK_SHRINK);
      for (const AccesoDelegado* a : historial) filas->pack_start(fila(*a), Gtk::PACK_SHRINK);
      bloque->add(*filas);
      lista_.pack_start(*bloque, Gtk::PACK_SHRINK);
    }
  }
  lista_.show_all();
}

// Entry point for callers. Without a server repository there is nothing to load or create, so it
// shows a notice and opens no sheet.
Task<> ConectarAgenteSheet::mostrar(Gtk::Widget& contexto, WorkspaceController& controller) {
  const auto servidor = controller.repositorio();
  if (!servidor) {
    mostrarAviso(contexto, "No hay conexión con el servidor", true);
    co_return;
  }
  auto repositorio = std::make_shared<HttpAgentesRepository>(servidor->agentes());
  // The sheet shares ownership of the repository, and being managed, the widget itself belongs to
  // the container it is placed in.
  co_await agentes::abrirHoja(contexto, *Gtk::make_managed<ConectarAgenteSheet>(repositorio), 0.95);
}

}  // namespace zavilo
