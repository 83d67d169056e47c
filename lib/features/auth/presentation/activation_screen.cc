/*
 * Takes an invitation code from its check to an activated account. The stack starts on a spinner
 * page; `validar` then adds either the page with the reason for refusal or the form. The form's
 * button runs `activar`, which checks the fields and starts `reclamar`; that one sends the request
 * and either returns to the start or reopens the form with an error. `etapa_` decides whether a
 * click counts. Both coroutines take a token of `vida_` before they wait and test it before
 * touching the screen again.
 */
#include "features/auth/presentation/activation_screen.h"

#include "core/navegacion/navegador.h"
#include "core/network/api_exception.h"
#include "core/runtime/debug_log.h"
#include "features/auth/data/auth_repository.h"
#include "features/auth/domain/reglas_de_ingreso.h"

#include <gtkmm/image.h>

namespace zavilo {
namespace {

// Trims ASCII white space only. In "  ana " the first kept byte is 2 and the last is 4, so the
// length is 4 - 2 + 1 = 3. The early return covers blank text, so the second search always finds
// something.
std::string recortado(const Glib::ustring& texto) {
  const std::string crudo = texto.raw();
  const std::size_t inicio = crudo.find_first_not_of(" \t\r\n\f\v");
  if (inicio == std::string::npos) return {};
  return crudo.substr(inicio, crudo.find_last_not_of(" \t\r\n\f\v") - inicio + 1);
}

}  // namespace

ActivationScreen::ActivationScreen(AuthRepository& auth, std::string code, std::string deviceKind,
                                   ConstructorDeInicio inicio)
    : auth_(auth), code_(std::move(code)), deviceKind_(std::move(deviceKind)), inicio_(std::move(inicio)) {
  set_name("pantalla-activacion");
  get_style_context()->add_class("zavilo-fondo");

  auto* cargando = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  cargando->set_valign(Gtk::ALIGN_CENTER);
  cargando->set_halign(Gtk::ALIGN_CENTER);
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->get_style_context()->add_class("ingreso-acento");
  spinner->set_size_request(36, 36);
  spinner->start();
  cargando->pack_start(*spinner, Gtk::PACK_SHRINK);
  cargando->pack_start(texto("Validando invitación…", "cuerpo", "apagado"), Gtk::PACK_SHRINK);
  stack_.add(*cargando, "cargando");
  stack_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_CROSSFADE);
  add(stack_);
  show_all();
  spawn(validar(), "[activar] ");
}

// A coroutine still waiting for the server then finds its token dead and leaves without touching
// members that no longer exist.
ActivationScreen::~ActivationScreen() { vida_.dispose(); }

Task<> ActivationScreen::validar() {
  AliveToken vivo = vida_.token();
  const InviteInfo info = co_await auth_.checkInvite(code_);
  // The screen may have been closed during the wait; from here on the code uses members, so this
  // test has to come first.
  if (!vivo) co_return;
  if (!info.valid) {
    mostrarInvalida(info.error.value_or("Esta invitación no existe o ya caducó."));
    co_return;
  }
  // Kept beyond this call because `activar` reads it later to know whether the form has fields.
  reingreso_ = info.reaccess;
  nombreSugerido_ = info.displayName;
  usuarioSugerido_ = info.username;
  // The display name wins over the user name: with no display name and user "ana" the greeting is
  // "@ana". Only the form for a returning user shows it.
  std::string saludo;
  if (info.displayName && !info.displayName->empty()) saludo = *info.displayName;
  else if (info.username && !info.username->empty()) saludo = "@" + *info.username;
  mostrarFormulario(reingreso_, saludo);
}

void ActivationScreen::mostrarInvalida(const std::string& motivo) {
  auto* columna = Gtk::make_managed<ColumnaAcotada>(420, 12);
  auto* circulo = Gtk::make_managed<Gtk::Image>();
  circulo->set_from_icon_name("window-close-symbolic", Gtk::ICON_SIZE_DIALOG);
  circulo->set_pixel_size(32);
  circulo->set_size_request(64, 64);
  circulo->set_halign(Gtk::ALIGN_CENTER);
  circulo->get_style_context()->add_class("ingreso-circulo-rojo");
  columna->pack_start(*circulo, Gtk::PACK_SHRINK);
  columna->pack_start(texto("Link no válido", "titulo", "tinta"), Gtk::PACK_SHRINK);
  Gtk::Label& razon = texto(motivo, "chico", "apagado");
  razon.set_name("motivo-invalida");
  columna->pack_start(razon, Gtk::PACK_SHRINK);
  Navegador* navegador = Navegador::de(*this);
  // Going back makes sense only with another route beneath this one; when this is the only route,
  // the page shows just the reason.
  if (navegador != nullptr && navegador->cantidadDeRutas() > 1) {
    auto* otro = Gtk::make_managed<Gtk::Button>("Probar con otro link");
    otro->set_name("boton-otro-link");
    otro->get_style_context()->add_class("zavilo-borde");
    otro->signal_clicked().connect([this] {
      if (Navegador* n = Navegador::de(*this)) n->atras();
    });
    columna->pack_start(*otro, Gtk::PACK_SHRINK);
  }
  stack_.add(paginaConColumna(*columna, 32), "invalida");
  // GtkStack switches only to a child that is itself shown, so the page has to be visible by the
  // time it is selected.
  stack_.set_visible_child("invalida");
  // No button exists on this path, so this only records the stage.
  ponerEtapa(Etapa::invalid);
}

// Adds one labelled entry to the column and returns it, so the caller can keep a pointer for
// reading it later. A null `ayuda` or `prefijo` leaves that part out. The prefix is a separate
// label and never becomes part of the entry's text.
Gtk::Entry& ActivationScreen::campo(Gtk::Box& columna, const std::string& rotulo, const std::string& pista,
                                    const std::string& nombre, const char* ayuda, const char* prefijo) {
  auto* grupo = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  Gtk::Label& etiqueta = texto(rotulo, "rotulo", "apagado");
  etiqueta.set_halign(Gtk::ALIGN_START);
  grupo->pack_start(etiqueta, Gtk::PACK_SHRINK);
  auto* entrada = Gtk::make_managed<Gtk::Entry>();
  entrada->set_name(nombre);
  entrada->set_placeholder_text(pista);
  entrada->get_style_context()->add_class("ingreso-campo");
  entrada->get_style_context()->add_class("ingreso-cuerpo");
  // The visible label is not tied to the entry, so assistive technology gets the name from here.
  entrada->get_accessible()->set_name(rotulo);
  if (prefijo != nullptr) {
    // The fixed "@" before the user name, in the muted colour.
    auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    fila->pack_start(texto(prefijo, "cuerpo", "apagado"), Gtk::PACK_SHRINK);
    fila->pack_start(*entrada, Gtk::PACK_EXPAND_WIDGET);
    grupo->pack_start(*fila, Gtk::PACK_SHRINK);
  } else {
    grupo->pack_start(*entrada, Gtk::PACK_SHRINK);
  }
  if (ayuda != nullptr) {
    Gtk::Label& textoDeAyuda = texto(ayuda, "ayuda", "apagado");
    textoDeAyuda.set_halign(Gtk::ALIGN_FILL);
    textoDeAyuda.set_xalign(0);
    textoDeAyuda.set_justify(Gtk::JUSTIFY_LEFT);
    grupo->pack_start(textoDeAyuda, Gtk::PACK_SHRINK);
  }
  columna.pack_start(*grupo, Gtk::PACK_SHRINK);
  return *entrada;
}

void ActivationScreen::mostrarFormulario(bool reingreso, const std::string& saludo) {
  auto* columna = Gtk::make_managed<ColumnaAcotada>(420, 14);
  columna->pack_start(*Gtk::make_managed<ZaviloLogo>(72), Gtk::PACK_SHRINK);
  columna->pack_start(texto(reingreso ? "Hola de nuevo" : "Te damos la bienvenida a Zavilo", "titulo", "tinta"),
                      Gtk::PACK_SHRINK);
  columna->pack_start(texto(reingreso ? "Vas a volver a entrar como " + saludo + " en este dispositivo."
                                      : "Completá tu perfil para activar tu cuenta.",
                            "chico", "apagado"),
                      Gtk::PACK_SHRINK);
  // A returning user gets no fields, and the three entry pointers are not set on that path. Code
  // that reads them must check `reingreso_` first, as `activar` does.
  if (!reingreso) {
    nombre_ = &campo(*columna, "Nombre para mostrar", "Tu nombre", "campo-nombre", nullptr, nullptr);
    usuario_ = &campo(*columna, "Nombre de usuario", "usuario", "campo-usuario",
                      "Solo letras, números y guion bajo. Los demás te van a encontrar por este @usuario.", "@");
    telefono_ = &campo(*columna, "Teléfono (opcional)", "+54 9 11 1234-5678", "campo-telefono",
                       "Si lo agregás, tus contactos te van a poder encontrar por tu número. Si lo dejás vacío, solo "
                       "por @usuario.",
                       nullptr);
    // Suggestions only prefill the entries; what counts is the text at the moment of the click.
    if (nombreSugerido_) nombre_->set_text(*nombreSugerido_);
    if (usuarioSugerido_) usuario_->set_text(*usuarioSugerido_);
  }
  error_ = &texto("", "chico", "error");
  error_->set_name("error-activacion");
  // Keeps the empty label hidden when an ancestor calls `show_all`; from then on `ponerError`
  // alone decides whether it shows.
  error_->set_no_show_all(true);
  columna->pack_start(*error_, Gtk::PACK_SHRINK);

  boton_ = &botonLleno(reingreso ? "Entrar" : "Activar mi cuenta", "boton-activar");
  // Must be read before the button is emptied below, and relies on the button's child being a
  // Gtk::Label.
  etiquetaDelBoton_ = dynamic_cast<Gtk::Label*>(boton_->get_child());
  auto* contenido = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  contenido->set_halign(Gtk::ALIGN_CENTER);
  // A button holds one child and a widget has one parent, so the label has to leave the button
  // before it can share a box with the spinner.
  boton_->remove();
  contenido->pack_start(*etiquetaDelBoton_, Gtk::PACK_SHRINK);
  enviando_ = Gtk::make_managed<Gtk::Spinner>();
  enviando_->set_size_request(18, 18);
  enviando_->set_no_show_all(true);
  contenido->pack_start(*enviando_, Gtk::PACK_SHRINK);
  boton_->add(*contenido);
  // Set by hand because the button's child is now a box, and its label is hidden while sending.
  boton_->get_accessible()->set_name(reingreso ? "Entrar" : "Activar mi cuenta");
  boton_->signal_clicked().connect([this] { activar(); });
  columna->pack_start(*boton_, Gtk::PACK_SHRINK);

  stack_.add(paginaConColumna(*columna, 32), "formulario");
  stack_.set_visible_child("formulario");
  // Comes after the button, its label and its spinner are set, since `ponerEtapa` uses all three
  // once `boton_` is not null.
  ponerEtapa(Etapa::form);
}

// No error empties and hides the label. Before the form is built there is no label and the call
// does nothing.
void ActivationScreen::ponerError(const std::optional<std::string>& error) {
  if (error_ == nullptr) return;
  error_->set_text(error.value_or(""));
  error_->set_visible(error.has_value());
}

// Changes the stage and the button's look together: while submitting, the spinner takes the
// label's place.
void ActivationScreen::ponerEtapa(Etapa etapa) {
  etapa_ = etapa;
  if (boton_ == nullptr) return;
  const bool enviando = etapa == Etapa::submitting;
  etiquetaDelBoton_->set_visible(!enviando);
  enviando_->set_visible(enviando);
  if (enviando) enviando_->start();
  else enviando_->stop();
}

void ActivationScreen::activar() {
  // A click while a request is running is ignored, so one form cannot send two activations at
  // once.
  if (etapa_ != Etapa::form) return;
  ponerError(std::nullopt);
  std::optional<std::string> nombre, usuario, telefono;
  // For a returning user all three values stay unset and are sent that way.
  if (!reingreso_) {
    nombre = recortado(nombre_->get_text());
    usuario = recortado(usuario_->get_text());
    const std::string tel = recortado(telefono_->get_text());
    // The early returns leave the stage at `form`, so the user can correct the text and click
    // again. The name is checked first, so only one message shows at a time.
    if (nombre->empty()) return ponerError("Escribí tu nombre para mostrar.");
    if (!usuarioValido(*usuario))
      return ponerError("El usuario debe tener 2-32 caracteres: letras, números o guion bajo.");
    // An empty phone is sent as absent, not as an empty string.
    if (!tel.empty()) telefono = tel;
  }
  // Set before the coroutine starts: if it failed without ever waiting, setting the stage
  // afterwards would overwrite its return to `form` and leave the button blocked.
  ponerEtapa(Etapa::submitting);
  spawn(reclamar(std::move(nombre), std::move(usuario), std::move(telefono)), "[activar] ");
}

// The values are taken by copy or move, so they live in the coroutine after `activar` has
// returned.
Task<> ActivationScreen::reclamar(std::optional<std::string> nombre, std::optional<std::string> usuario,
                                  std::optional<std::string> telefono) {
  AliveToken vivo = vida_.token();
  std::optional<std::string> fallo;
  try {
    co_await auth_.activate(code_, deviceKind_, std::move(nombre), std::move(usuario), std::move(telefono));
  } catch (const ApiException& error) {
    // This message reaches the user as it is; any other exception is only logged and replaced by a
    // general text.
    fallo = error.message;
  } catch (const std::exception& error) {
    // An answer the client could not use (no token): said plainly, and the
    // button works again.
    debugLog("[activar] ", std::string("la activación falló: ") + error.what());
    fallo = "No se pudo activar la cuenta. Probá de nuevo.";
  }
  // Failure and success both pass this test before the screen is touched. If the screen is gone,
  // the activation is not undone; only the navigation is skipped.
  if (!vivo) co_return;
  if (fallo) {
    ponerEtapa(Etapa::form);
    ponerError(fallo);
    co_return;
  }
  // The stage stays at `submitting`, so the button takes no further click while the screen is
  // being left.
  volverAlInicio(Navegador::de(*this), inicio_);
}

}  // namespace zavilo
