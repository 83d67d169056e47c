/*
 * Approves or rejects a program's connection in two steps: typing a code, then deciding on the
 * request it names. Whether solicitud_ is set selects the step that dibujar builds, and ver is
 * what sets it. ocupado_ is shared by ver, aprobar and rechazar, so only one request runs at a
 * time. The code stays in the codigo_ field throughout and is read from there for each request. An
 * approval closes the dialog with the new access, while a rejection or cancellation closes it with
 * none.
 */
#include "features/agentes/presentation/widgets/aprobar_conexion_dialog.h"

#include "core/navegacion/navegacion_segura.h"
#include "core/network/api_exception.h"
#include "features/agentes/domain/reglas_de_agentes.h"
#include "features/agentes/presentation/widgets/piezas_de_agentes.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"

namespace zavilo {
namespace {

// The look-up's and approval's failure text.
std::string falloDeConexion(const std::exception_ptr& error) {
  // Rethrowing is the way to learn the type behind an exception_ptr. An ApiException brings its
  // own message; anything else gets the general text. The pointer must not be null.
  try {
    std::rethrow_exception(error);
  } catch (const ApiException& e) {
    return e.message;
  } catch (...) {
    return "No se pudo conectar con el servidor.";
  }
}

}  // namespace

// Sets up the code field once, handlers included, because it is a member that survives every
// redraw. The repository is held by reference and must outlive the dialog.
AprobarConexionDialog::AprobarConexionDialog(AgentesRepository& repositorio)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12), repositorio_(repositorio) {
  agentes::usarEstilos();
  set_name("dialogo-aprobar-conexion");
  get_style_context()->add_class("zavilo-dialogo");
  set_size_request(400, -1);
  codigo_.set_name("codigo-conexion");
  codigo_.set_placeholder_text("ABCD-1234");
  codigo_.get_accessible()->set_name("Código");
  codigo_.set_max_length(12);
  codigo_.set_input_hints(Gtk::INPUT_HINT_UPPERCASE_CHARS);
  codigo_.get_style_context()->add_class("agentes-mono");
  // Any edit makes the last error out of date, so it is cleared before the step is refreshed.
  codigo_.signal_changed().connect([this] {
    error_.reset();
    actualizarPasoUno();
  });
  // Enter reaches ver even while the "Continuar" button is disabled, which is why ver checks the
  // code and the busy state itself.
  codigo_.signal_activate().connect([this] { spawn(ver(), "[agentes] "); });
  pack_start(cuerpo_, Gtk::PACK_EXPAND_WIDGET);
  dibujar();
}

std::string AprobarConexionDialog::codigo() const { return agentes::codigoParaEnviar(codigo_.get_text().raw()); }

// Rebuilds the body for the current step. Step two always redraws through here, while step one is
// refreshed in place by actualizarPasoUno.
void AprobarConexionDialog::dibujar() {
  for (Gtk::Widget* hijo : cuerpo_.get_children()) {
    // The field is only detached, never destroyed: it belongs to the dialog, and its text is still
    // needed in step two.
    if (hijo == &codigo_) {
      cuerpo_.remove(*hijo);
      continue;
    }
    cuerpo_.remove(*hijo);
    // Destruction is put off because a redraw can start from the click of one of these very
    // buttons.
    destruirLuego(*hijo);
  }
  // The old button is gone; null tells actualizarPasoUno that step one's widgets can't be used
  // until pasoUno creates them again.
  continuar_ = nullptr;
  if (solicitud_) {
    pasoDos();
  } else {
    pasoUno();
  }
  cuerpo_.show_all();
}

void AprobarConexionDialog::pasoUno() {
  cuerpo_.pack_start(agentes::texto("Aprobar una conexión", {"zavilo-titulo"}), Gtk::PACK_SHRINK);
  cuerpo_.pack_start(agentes::texto("Si pegaste la dirección de Zavilo en Claude, ChatGPT u otro programa, se abrió una "
                                    "página con un código. Escribilo acá.",
                                    {"zavilo-apagado"}),
                     Gtk::PACK_SHRINK);
  cuerpo_.pack_start(agentes::texto("Código", {"zavilo-negrita"}), Gtk::PACK_SHRINK);
  codigo_.set_sensitive(!ocupado_);
  cuerpo_.pack_start(codigo_, Gtk::PACK_SHRINK);
  errorDelCodigo_ = &agentes::texto("", {"agentes-error"});
  errorDelCodigo_->set_name("error-codigo");
  errorDelCodigo_->set_lines(3);
  errorDelCodigo_->set_ellipsize(Pango::ELLIPSIZE_END);
  // dibujar ends with show_all, which would otherwise reveal the label with no error to show.
  errorDelCodigo_->set_no_show_all(true);
  cuerpo_.pack_start(*errorDelCodigo_, Gtk::PACK_SHRINK);
  auto* botones = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  botones->set_halign(Gtk::ALIGN_END);
  cancelar_ = &boton("Cancelar", "cancelar-conexion", {"zavilo-texto"});
  cancelar_->signal_clicked().connect([this] { cerrarSiSigueAbierta(*this); });
  continuar_ = &boton("Continuar", "ver-conexion", {"zavilo-lleno"});
  continuar_->signal_clicked().connect([this] { spawn(ver(), "[agentes] "); });
  botones->pack_start(*cancelar_, Gtk::PACK_SHRINK);
  botones->pack_start(*continuar_, Gtk::PACK_SHRINK);
  cuerpo_.pack_start(*botones, Gtk::PACK_SHRINK);
  actualizarPasoUno();
}

// Brings step one's widgets up to date without rebuilding them, so the field keeps its focus and
// cursor while the user types.
void AprobarConexionDialog::actualizarPasoUno() {
  // The field's handlers stay connected in step two as well, when the buttons and label of step
  // one no longer exist.
  if (solicitud_ || !continuar_) return;
  codigo_.set_sensitive(!ocupado_);
  cancelar_->set_sensitive(!ocupado_);
  continuar_->set_sensitive(agentes::codigoCompleto(codigo_.get_text().raw()) && !ocupado_);
  errorDelCodigo_->set_text(error_.value_or(""));
  errorDelCodigo_->set_visible(error_.has_value());
}

// Builds the decision step from solicitud_, which must be set. Busy state, error and the write
// choice all come from members, so a redraw loses nothing.
void AprobarConexionDialog::pasoDos() {
  const SolicitudDeConexion& s = *solicitud_;
  cuerpo_.pack_start(agentes::texto("¿Conectar «" + s.nombre + "»?", {"zavilo-titulo"}), Gtk::PACK_SHRINK);
  auto* cliente = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  cliente->set_name("cliente-conexion");
  cliente->pack_start(agentes::icono("applications-science-symbolic", "agentes-acento"), Gtk::PACK_SHRINK);
  cliente->pack_start(agentes::texto(s.nombre, {"zavilo-negrita"}), Gtk::PACK_SHRINK);
  if (!s.host.empty()) cliente->pack_start(agentes::texto(" · " + s.host, {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  cuerpo_.pack_start(*cliente, Gtk::PACK_SHRINK);
  cuerpo_.pack_start(agentes::texto("Va a poder LEER tu tablero: tus grupos y tareas. Tus chats, solo los que le elijas "
                                    "después. Lo podés desconectar cuando quieras desde \"Agentes\".",
                                    {"zavilo-apagado"}),
                     Gtk::PACK_SHRINK);
  auto* escritura = Gtk::make_managed<Gtk::CheckButton>();
  escritura->set_name("conexion-escritura");
  auto* textos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  textos->pack_start(agentes::texto("Permitir que cree y modifique tareas", {"zavilo-tinta"}), Gtk::PACK_SHRINK);
  // A program that asked for write access only gets an extra sentence; the box isn't ticked on its
  // behalf here.
  textos->pack_start(agentes::texto(std::string(s.pideEscritura ? "Lo pidió el programa. " : "") +
                                        "Cada cambio queda firmado con su nombre. No borra tareas.",
                                    {"zavilo-apagado"}),
                     Gtk::PACK_SHRINK);
  escritura->add(*textos);
  escritura->get_accessible()->set_name("Permitir que cree y modifique tareas");
  // Restored from escritura_, since each redraw makes a new check button; the handler below keeps
  // the member in step with it.
  escritura->set_active(escritura_);
  escritura->set_sensitive(!ocupado_);
  escritura->signal_toggled().connect([this, escritura] { escritura_ = escritura->get_active(); });
  cuerpo_.pack_start(*escritura, Gtk::PACK_SHRINK);
  cuerpo_.pack_start(agentes::texto("Si no reconocés «" + s.nombre +
                                        "» o no fuiste vos quien pidió conectar, tocá Rechazar.",
                                    {"zavilo-apagado"}),
                     Gtk::PACK_SHRINK);
  if (error_) {
    Gtk::Label& error = agentes::texto(*error_, {"agentes-error"});
    error.set_name("error-conexion");
    cuerpo_.pack_start(error, Gtk::PACK_SHRINK);
  }
  auto* botones = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  botones->set_halign(Gtk::ALIGN_END);
  Gtk::Button& rechazar = boton("Rechazar", "rechazar-conexion", {"zavilo-texto"});
  rechazar.set_sensitive(!ocupado_);
  // The local buttons share their names with the methods, hence this-> in both handlers.
  rechazar.signal_clicked().connect([this] { spawn(this->rechazar(), "[agentes] "); });
  Gtk::Button& aprobar = boton("Aprobar", "aprobar-conexion", {"zavilo-lleno"});
  agentes::ponerOcupado(aprobar, "Aprobar", ocupado_);
  aprobar.set_sensitive(!ocupado_);
  aprobar.signal_clicked().connect([this] { spawn(this->aprobar(), "[agentes] "); });
  botones->pack_start(rechazar, Gtk::PACK_SHRINK);
  botones->pack_start(aprobar, Gtk::PACK_SHRINK);
  cuerpo_.pack_start(*botones, Gtk::PACK_SHRINK);
}

// Looks the code up and moves to step two if a request is found. On failure it stays in step one
// with the error shown.
Task<> AprobarConexionDialog::ver() {
  // Also stops a second Enter while the first look-up is still waiting.
  if (!agentes::codigoCompleto(codigo_.get_text().raw()) || ocupado_) co_return;
  ocupado_ = true;
  actualizarPasoUno();
  auto vivo = vida_.token();
  std::exception_ptr fallo;
  std::optional<SolicitudDeConexion> solicitud;
  try {
    solicitud = co_await repositorio_.verSolicitud(codigo());
  } catch (...) {
    fallo = std::current_exception();
  }
  if (!vivo) co_return;
  ocupado_ = false;
  if (fallo) {
    error_ = falloDeConexion(fallo);
    actualizarPasoUno();
    // The field was disabled during the look-up and can't take the focus until the refresh above
    // enables it again.
    codigo_.grab_focus();
  } else {
    // Setting this is what makes the next dibujar build step two.
    solicitud_ = std::move(solicitud);
    dibujar();
  }
}

// Sends the approval with the write choice as it stands. On failure the dialog stays on step two
// with the error, ready for another try.
Task<> AprobarConexionDialog::aprobar() {
  if (ocupado_) co_return;
  ocupado_ = true;
  // Redrawn before the request goes out, so both buttons and the check box are disabled while it
  // runs.
  dibujar();
  auto vivo = vida_.token();
  try {
    AccesoDelegado acceso = co_await repositorio_.aprobarConexion(codigo(), escritura_);
    if (vivo) cerrarSiSigueAbierta(*this, std::move(acceso));
    // ocupado_ is left set on success, so nothing can be pressed again while the dialog closes.
    co_return;
  } catch (...) {
    if (!vivo) co_return;
    error_ = falloDeConexion(std::current_exception());
  }
  ocupado_ = false;
  dibujar();
}

// Closes with no access whether or not the request succeeds, so the caller sees the same result as
// a cancellation.
Task<> AprobarConexionDialog::rechazar() {
  if (ocupado_) co_return;
  ocupado_ = true;
  dibujar();
  auto vivo = vida_.token();
  try {
    co_await repositorio_.rechazarConexion(codigo());
  } catch (...) {
    // A rejection that did not reach the server closes all the same.
  }
  if (vivo) cerrarSiSigueAbierta(*this);
}

Task<std::optional<AccesoDelegado>> AprobarConexionDialog::mostrar(Gtk::Widget& contexto,
                                                                   AgentesRepository& repositorio) {
  // With no navigator above the context there is nowhere to open the dialog, and the caller gets
  // the same empty answer as when it is dismissed.
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return std::nullopt;
  auto& dialogo = *Gtk::make_managed<AprobarConexionDialog>(repositorio);
  dialogo.show_all();
  auto respuesta = navegador->abrir<AccesoDelegado>(Capa::dialogo, dialogo);
  dialogo.campo().grab_focus();
  co_return co_await std::move(respuesta);
}

}  // namespace zavilo
