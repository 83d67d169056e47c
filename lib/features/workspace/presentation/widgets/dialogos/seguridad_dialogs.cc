/*
 * Runs three flows about another person as coroutines: each puts its question in a dialog or sheet
 * where one is needed, waits for the answer, and then calls the controller. The report dialog
 * writes its choices into an EstadoDeDenuncia held by the waiting coroutine, while its buttons
 * only close it with true or false. Blocking and reporting take a Montaje before their first wait,
 * because the widget they were given may be rebuilt in the meantime, and show the outcome through
 * it. The controller's errors come back as optional texts, where no value means success.
 */
#include "features/workspace/presentation/widgets/dialogos/seguridad_dialogs.h"

#include <gtkmm/checkbutton.h>
#include <gtkmm/frame.h>
#include <gtkmm/radiobutton.h>
#include <gtkmm/textview.h>

#include "core/config/api_config.h"
#include "core/navegacion/navegacion_segura.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/avisos.h"
#include "core/widgets/user_avatar.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/reglas_de_paneles/reglas_de_paneles.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"

namespace zavilo {
namespace {

// The report's choices while its dialog is open.
struct EstadoDeDenuncia {
  // Holds a reason's code, not its label. The radio with this code starts selected, so an
  // untouched dialog reports "spam".
  std::string motivo = "spam";
  // Stays false when the block isn't offered, since the check button is the only thing that sets
  // it.
  bool bloquear = false;
  // A counted reference to the text view's buffer, so the typed text can still be read once the
  // dialog's widgets are gone.
  Glib::RefPtr<Gtk::TextBuffer> detalle;
};

// Keeps the buffer at most `limite` characters and shows "n/limite".
void limitarTexto(const Glib::RefPtr<Gtk::TextBuffer>& buffer, Gtk::Label& contador, int limite) {
  // Erasing emits the changed signal again from inside this handler. With a limit of 500 and 620
  // characters pasted, the first run cuts everything from offset 500, the nested run finds 500,
  // which is not over the limit, and writes "500/500"; the first run then writes the same text.
  // Characters are counted, not bytes, so "ñ" counts as one.
  buffer->signal_changed().connect([buffer, &contador, limite] {
    if (buffer->get_char_count() > limite) buffer->erase(buffer->get_iter_at_offset(limite), buffer->end());
    contador.set_text(std::to_string(buffer->get_char_count()) + "/" + std::to_string(limite));
  });
  // No change has been signalled yet, so the first text is written by hand; it assumes an empty
  // buffer.
  contador.set_text("0/" + std::to_string(limite));
}

// Builds the report card and ties its controls to `estado`. The handlers keep a reference to it,
// so it must outlive the dialog; the caller ensures that by holding it across the wait.
Gtk::Widget& dialogoDeDenuncia(EstadoDeDenuncia& estado, const std::string& nombre, bool ofrecerBloqueo) {
  TarjetaDeDialogo dialogo = armarDialogo("dialogo-denunciar", "Denunciar mensaje", "");
  auto* cuerpo = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  cuerpo->pack_start(etiqueta("La denuncia le llega al equipo que administra Zavilo, que la revisa. " + nombre +
                                  " no se entera de quién la hizo.",
                              {"zavilo-apagado"}),
                     Gtk::PACK_SHRINK);
  Gtk::RadioButton::Group grupo;
  for (const MotivoDeDenuncia& motivo : motivosDeDenuncia()) {
    auto* radio = Gtk::make_managed<Gtk::RadioButton>(grupo, motivo.etiqueta);
    radio->set_name("motivo-" + motivo.codigo);
    // Selected before this radio's handler is connected, so setting up the default doesn't count
    // as a choice by the person.
    radio->set_active(motivo.codigo == estado.motivo);
    // A new choice toggles two radios, the one left and the one taken. Only the radio that is now
    // active stores its code, so the result doesn't depend on which signal comes first.
    radio->signal_toggled().connect([radio, &estado, codigo = motivo.codigo] {
      if (radio->get_active()) estado.motivo = codigo;
    });
    cuerpo->pack_start(*radio, Gtk::PACK_SHRINK);
  }
  auto* campo = Gtk::make_managed<Gtk::TextView>();
  campo->set_name("detalle-denuncia");
  campo->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  campo->set_size_request(-1, 60);
  // GTK 3's text view has no placeholder text, so the hint is given as the accessible name and as
  // a tooltip.
  campo->get_accessible()->set_name("Contanos algo más (opcional)");
  campo->set_tooltip_text("Contanos algo más (opcional)");
  estado.detalle = campo->get_buffer();
  Gtk::Label& contador = etiqueta("", {"zavilo-apagado"});
  contador.set_name("detalle-contador");
  contador.set_halign(Gtk::ALIGN_END);
  limitarTexto(estado.detalle, contador, kLargoDeDetalle);
  auto* marco = Gtk::make_managed<Gtk::Frame>();
  marco->add(*campo);
  cuerpo->pack_start(*marco, Gtk::PACK_SHRINK);
  cuerpo->pack_start(contador, Gtk::PACK_SHRINK);
  if (ofrecerBloqueo) {
    auto* bloquear = Gtk::make_managed<Gtk::CheckButton>("Bloquear también a " + nombre);
    bloquear->set_name("bloquear-tambien");
    bloquear->signal_toggled().connect([bloquear, &estado] { estado.bloquear = bloquear->get_active(); });
    cuerpo->pack_start(*bloquear, Gtk::PACK_SHRINK);
  }
  // The body scrolls, so a low window shortens the reasons and the detail rather than pushing the
  // buttons out of reach.
  dialogo.tarjeta->pack_start(conDesplazamiento(*cuerpo), Gtk::PACK_EXPAND_WIDGET);
  // The body was just appended; index 1 puts it right after the card's first child and before the
  // rest of what armarDialogo packed.
  dialogo.tarjeta->reorder_child(*dialogo.tarjeta->get_children().back(), 1);
  Gtk::Button& cancelar = boton("Cancelar", "cancelar", {"zavilo-texto", "zavilo-apagado"});
  Gtk::Button& enviar = boton("Denunciar", "enviar-denuncia", {"zavilo-texto", "zavilo-destructivo"});
  cancelar.signal_clicked().connect([&cancelar] { cerrarSiSigueAbierta(cancelar, false); });
  enviar.signal_clicked().connect([&enviar] { cerrarSiSigueAbierta(enviar, true); });
  dialogo.botones->pack_start(cancelar, Gtk::PACK_SHRINK);
  dialogo.botones->pack_start(enviar, Gtk::PACK_SHRINK);
  dialogo.tarjeta->show_all();
  return *dialogo.tarjeta;
}

}  // namespace

// The name and id are taken by value because the coroutine still needs them after its waits, when
// the caller's own strings may be gone.
Task<> alternarBloqueo(Gtk::Widget& contexto, WorkspaceController& controller, std::string name, std::string userId) {
  Montaje vista(contexto);
  if (controller.estaBloqueado(userId)) {
    const auto error = co_await controller.desbloquear(userId);
    avisar(vista, error ? *error : "Desbloqueaste a " + name + ".", error.has_value());
    co_return;
  }
  const bool confirmado = co_await confirmarAccion(
      contexto, "¿Bloquear a " + name + "?",
      "No va a poder escribirte por chat directo, y en los grupos dejás de ver sus mensajes. No le avisamos. "
      "Podés desbloquear cuando quieras.",
      "Bloquear");
  // Without its view the flow ends before the block is sent, even if the person confirmed.
  if (!confirmado || !vista.montado()) co_return;
  const auto error = co_await controller.bloquear(userId);
  avisar(vista, error ? *error : "Bloqueaste a " + name + ".", error.has_value());
}

Task<> mostrarDenunciarMensaje(Gtk::Widget& contexto, WorkspaceController& controller, Json message) {
  const auto id = json::optionalText(message, "id");
  Navegador* navegador = Navegador::de(contexto);
  if (!id || !navegador) co_return;
  Montaje vista(contexto);
  const std::string nombre = nombreParaDenuncia(message);
  const auto senderId = json::optionalText(message, "senderId");
  auto estado = std::make_shared<EstadoDeDenuncia>();
  // The block is offered only for a sender who has an id and isn't blocked yet; otherwise the
  // dialog leaves the check button out.
  Gtk::Widget& dialogo = dialogoDeDenuncia(*estado, nombre, senderId && !controller.estaBloqueado(senderId));
  const auto respuesta = co_await navegador->abrir<bool>(Capa::dialogo, dialogo);
  const std::string detalle = estado->detalle->get_text();
  // Closing the dialog without pressing a button gives no value, which counts the same as
  // "Cancelar".
  if (!respuesta.value_or(false) || !vista.montado()) co_return;
  // The report goes first and the block follows only if it succeeded: a failed report leaves the
  // sender unblocked.
  const auto error = co_await controller.denunciarMensaje(*id, estado->motivo, detalle);
  if (error) {
    avisar(vista, *error, true);
    co_return;
  }
  if (estado->bloquear && senderId) {
    const auto errorDeBloqueo = co_await controller.bloquear(*senderId);
    avisar(vista,
           errorDeBloqueo ? *errorDeBloqueo : "Gracias. Enviamos la denuncia y bloqueaste a " + nombre + ".",
           errorDeBloqueo.has_value());
    co_return;
  }
  avisar(vista, "Gracias. El equipo va a revisar la denuncia.");
}

Task<> showMemberProfile(Gtk::Widget& contexto, std::optional<std::string> avatarUrl, WorkspaceController& controller,
                         std::string sender, std::function<void()> onOpenDirectChat, std::string senderId,
                         std::optional<std::string> username) {
  Navegador* navegador = Navegador::de(contexto);
  if (senderId.empty() || !navegador) co_return;
  // Called once, before the coroutine suspends, so capturing by reference is sound: the captured
  // values are its own parameters. The widgets are managed and belong to the container that takes
  // them.
  auto construir = [&]() -> Gtk::Widget& {
    auto* hoja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    hoja->set_name("perfil-de-miembro");
    hoja->get_style_context()->add_class("zavilo-hoja");
    auto* asa = Gtk::make_managed<Gtk::Box>();
    asa->set_size_request(40, 4);
    asa->set_halign(Gtk::ALIGN_CENTER);
    asa->get_style_context()->add_class("zavilo-borde");
    hoja->pack_start(*asa, Gtk::PACK_SHRINK);
    hoja->set_margin_start(20);
    hoja->set_margin_end(20);
    hoja->set_margin_top(12);
    hoja->set_margin_bottom(16);
    OpcionesDeAvatar opciones;
    opciones.radius = 38;
    opciones.imageUrl = ApiConfig::mediaUrl(avatarUrl);
    // The ring says the person's availability, as everywhere they are shown.
    opciones.statusColor = controller.availabilityColorOf(senderId);
    auto& avatar = *Gtk::make_managed<UserAvatar>(UserAvatar::fromName(sender, std::move(opciones)));
    avatar.set_name("perfil-avatar");
    avatar.get_accessible()->set_name(sender);
    avatar.set_margin_top(18);
    hoja->pack_start(avatar, Gtk::PACK_SHRINK);
    Gtk::Label& nombre = etiqueta(sender, {"zavilo-titulo"});
    nombre.set_name("perfil-nombre");
    nombre.set_halign(Gtk::ALIGN_CENTER);
    nombre.set_margin_top(12);
    hoja->pack_start(nombre, Gtk::PACK_SHRINK);
    if (username && !username->empty()) {
      Gtk::Label& usuario = etiqueta("@" + *username, {"zavilo-apagado"});
      usuario.set_name("perfil-usuario");
      usuario.set_halign(Gtk::ALIGN_CENTER);
      usuario.set_margin_top(2);
      hoja->pack_start(usuario, Gtk::PACK_SHRINK);
    }
    // A person without a known availability gets no line at all rather than an empty one.
    if (auto disponibilidad = controller.availabilityOf(senderId)) {
      Gtk::Label& estado = etiqueta(disponibilidad->name, {"zavilo-tinta"});
      estado.set_name("perfil-disponibilidad");
      estado.set_line_wrap(false);
      estado.set_ellipsize(Pango::ELLIPSIZE_END);
      estado.set_halign(Gtk::ALIGN_CENTER);
      estado.set_margin_top(6);
      hoja->pack_start(estado, Gtk::PACK_SHRINK);
    }
    Gtk::Button& mandar = boton("Mandar mensaje", "perfil-mandar-mensaje", {"zavilo-lleno"});
    mandar.set_image_from_icon_name("mail-send-symbolic", Gtk::ICON_SIZE_BUTTON);
    mandar.set_always_show_image(true);
    mandar.set_margin_top(20);
    // Only closes the sheet with true; the chat is opened further down, after the wait, when the
    // sheet no longer covers the view.
    mandar.signal_clicked().connect([&mandar] { cerrarSiSigueAbierta(mandar, true); });
    hoja->pack_start(mandar, Gtk::PACK_SHRINK);
    hoja->show_all();
    return *hoja;
  };
  const auto respuesta = co_await navegador->abrir<bool>(Capa::hoja, construir(), opcionesDeHoja());
  if (!respuesta.value_or(false)) co_return;
  co_await controller.openDirectChatWith(sender, senderId);
  // The callback depends on the chat that is active after the wait: with no active chat, or with a
  // group still active, it doesn't run.
  if (!controller.activeChatId.empty() && !json::flag(controller.activeChat(), "isGroup") && onOpenDirectChat) {
    onOpenDirectChat();
  }
}

}  // namespace zavilo
