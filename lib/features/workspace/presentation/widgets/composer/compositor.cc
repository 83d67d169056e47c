/*
 * Runs the message composer: the text field with its mentions, the reply bar, attachments and
 * voice notes, all on top of one controller. A notice from the controller ends in `refrescar`,
 * which chooses the page to show from the controller's state, while an edit of the text goes
 * through `alCambiarElTexto` to the suggestions, the typing notice and the round button. In hold
 * mode a press on that button runs from `empezarPresion` through `moverPresion` to `soltarPresion`
 * or `cancelarPresion`, which share `presionando_`. Slow work runs in coroutines that take a token
 * of `vida_` and check it after a wait, because the composer may be gone by then.
 */
#include "features/workspace/presentation/widgets/composer/compositor.h"

#include "features/workspace/presentation/widgets/dialogos/workspace_dialogs.h"

#include <atkmm/object.h>
#include <gtkmm/image.h>
#include <gtkmm/overlay.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"
#include "core/runtime/lectura_de_archivos.h"
#include "core/utils/textos_de_medida.h"
#include "core/utils/utf16.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/boton_de_icono.h"
#include "core/widgets/toaster.h"
#include "features/multimedia/presentation/widgets/audio_recorder_dialog.h"
#include "features/multimedia/services/duracion_de_audio.h"
#include "features/workspace/domain/models/vista_previa.h"
#include "features/workspace/presentation/composer/reglas_del_compositor.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/widgets/composer/menu_de_adjuntar.h"
#include "features/workspace/presentation/widgets/dialogos/workspace_dialogs.h"
#include "features/workspace/presentation/widgets/selectores/texto_largo.h"

namespace zavilo {
namespace {

constexpr const char* kTag = "[compositor] ";

// Whitespace alone counts as no text for sending and for the typing notice. The placeholder goes
// by `empty()` instead: a field holding one space hides it, yet Enter sends nothing.
bool enBlanco(const std::string& texto) { return trim(texto).empty(); }

// Turns a caret counted in characters, as GTK does, into the byte offset the mentions use: in
// "ñandú", 2 characters are 3 bytes, since "ñ" takes two. `caracteres` must not go past the end of
// the text, because GLib does not check it.
std::size_t bytesHasta(const std::string& texto, int caracteres) {
  return static_cast<std::size_t>(g_utf8_offset_to_pointer(texto.c_str(), caracteres) - texto.c_str());
}

Gtk::Widget& filaDeSugerencia(const std::string& nombre, const std::string& titulo,
                              const std::optional<std::string>& subtitulo, bool resaltada,
                              std::function<void()> alElegir) {
  auto& fila = *Gtk::make_managed<Gtk::Button>();
  fila.set_name(nombre);
  fila.set_relief(Gtk::RELIEF_NONE);
  fila.get_accessible()->set_name(titulo);
  if (resaltada) fila.get_style_context()->add_class("zavilo-resaltado");
  auto& contenido = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto& avatar = *Gtk::make_managed<Gtk::Label>(subtitulo ? "👥" : inicialesDe(titulo));
  avatar.set_size_request(32, 32);
  avatar.get_style_context()->add_class("zavilo-avatar");
  auto& textos = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto& principal = *Gtk::make_managed<Gtk::Label>(titulo);
  principal.set_xalign(0);
  principal.set_ellipsize(Pango::ELLIPSIZE_END);
  textos.pack_start(principal, Gtk::PACK_SHRINK);
  if (subtitulo) {
    principal.get_style_context()->add_class("zavilo-negrita");
    auto& segundo = *Gtk::make_managed<Gtk::Label>(*subtitulo);
    segundo.set_xalign(0);
    segundo.get_style_context()->add_class("zavilo-apagado");
    textos.pack_start(segundo, Gtk::PACK_SHRINK);
  }
  contenido.pack_start(avatar, Gtk::PACK_SHRINK);
  contenido.pack_start(textos, Gtk::PACK_EXPAND_WIDGET);
  fila.add(contenido);
  fila.signal_clicked().connect(std::move(alElegir));
  return fila;
}

}  // namespace

Compositor::Compositor(WorkspaceController& controller, LlamadasDelCompositor llamadas)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      controller_(controller),
      llamadas_(std::move(llamadas)),
      columna_(Gtk::ORIENTATION_VERTICAL),
      sugerencias_(Gtk::ORIENTATION_VERTICAL),
      listaDeSugerencias_(Gtk::ORIENTATION_VERTICAL),
      barraRespuesta_(Gtk::ORIENTATION_HORIZONTAL, 8),
      filaEntrada_(Gtk::ORIENTATION_HORIZONTAL, 8),
      filaTexto_(Gtk::ORIENTATION_HORIZONTAL),
      barras_({
          [this] {
            // One callback serves the recording row and the locked bar, so the lock is asked
            // first. A locked take is cancelled by a task of the recorder; an unlocked one gives
            // its result at once, and `terminarGrabacion` finishes it.
            if (controller_.grabadora().isRecordingLocked()) {
              spawn(controller_.grabadora().cancelLockedRecording(), kTag);
              return;
            }
            const auto fin = controller_.grabadora().cancelInlineRecording();
            terminarGrabacion(fin.segundos, fin.cancelada);
          },
          [this] { spawn(controller_.grabadora().stopLockedToPreview(), kTag); },
          [this] { spawn(controller_.grabadora().playPreview(), kTag); },
          [this] { spawn(controller_.envio().sendPreview(), kTag); },
          [this] { spawn(controller_.grabadora().discardPreview(), kTag); },
      }),
      avisoBloqueo_(Gtk::ORIENTATION_HORIZONTAL, 12) {
  set_name("compositor");
  // The mention suggestions, at most 208 high, above the composer row.
  sugerencias_.set_name("sugerencias-de-mencion");
  sugerencias_.get_style_context()->add_class("zavilo-superficie");
  sugerencias_.set_margin_start(16);
  sugerencias_.set_margin_end(16);
  sugerencias_.set_margin_bottom(4);
  scrollDeSugerencias_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scrollDeSugerencias_.set_can_focus(false);
  // The list takes its natural height up to the maximum set below, and past that the vertical
  // policy makes it scroll.
  scrollDeSugerencias_.set_propagate_natural_height(true);
  scrollDeSugerencias_.set_max_content_height(208);
  scrollDeSugerencias_.add(listaDeSugerencias_);
  sugerencias_.pack_start(scrollDeSugerencias_, Gtk::PACK_EXPAND_WIDGET);
  columna_.pack_start(sugerencias_, Gtk::PACK_SHRINK);

  // The reply bar.
  barraRespuesta_.set_name("barra-respondiendo");
  barraRespuesta_.get_style_context()->add_class("zavilo-cita");
  barraRespuesta_.set_margin_start(8);
  barraRespuesta_.set_margin_end(8);
  barraRespuesta_.set_margin_top(8);
  auto& textosRespuesta = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  remitenteRespuesta_.set_xalign(0);
  remitenteRespuesta_.set_name("respuesta-remitente");
  remitenteRespuesta_.get_style_context()->add_class("zavilo-negrita");
  resumenRespuesta_.set_xalign(0);
  resumenRespuesta_.set_name("respuesta-resumen");
  resumenRespuesta_.set_ellipsize(Pango::ELLIPSIZE_END);
  resumenRespuesta_.set_lines(1);
  textosRespuesta.pack_start(remitenteRespuesta_, Gtk::PACK_SHRINK);
  textosRespuesta.pack_start(resumenRespuesta_, Gtk::PACK_SHRINK);
  Gtk::Button& cerrarRespuesta = botonDeIcono("cancelar-respuesta", "window-close-symbolic", "Cancelar respuesta", 18);
  // The bar is not hidden here: `refrescarRespuesta` does it when it finds `replyingTo` empty.
  cerrarRespuesta.signal_clicked().connect([this] { controller_.envio().cancelReply(); });
  barraRespuesta_.pack_start(textosRespuesta, Gtk::PACK_EXPAND_WIDGET);
  barraRespuesta_.pack_start(cerrarRespuesta, Gtk::PACK_SHRINK);
  // These show and hide by state: a parent's show_all must leave them be.
  barraRespuesta_.show_all();
  // Set after `show_all`, which does nothing on a widget that already has this flag and would
  // leave the children hidden.
  barraRespuesta_.set_no_show_all(true);
  sugerencias_.show_all();
  sugerencias_.set_no_show_all(true);
  columna_.pack_start(barraRespuesta_, Gtk::PACK_SHRINK);

  armarFilaDeEntrada();
  filaEscribir_.set_name("fila-escribir");
  // The lock hint floats over the input row, above the round button.
  filaConPista_.add(filaEntrada_);
  pista_.set_name("pista-candado");
  pista_.get_style_context()->add_class("zavilo-pista-candado");
  pista_.set_halign(Gtk::ALIGN_END);
  pista_.set_valign(Gtk::ALIGN_END);
  pista_.set_margin_end(21);
  candado_.set_pixel_size(18);
  candado_.set_margin_start(6);
  candado_.set_margin_end(6);
  candado_.set_margin_top(6);
  candado_.set_margin_bottom(6);
  pista_.pack_start(candado_, Gtk::PACK_SHRINK);
  filaConPista_.add_overlay(pista_);
  // Presses on the hint go through to the row under it, so the floating lock takes none away from
  // the button or the field.
  filaConPista_.set_overlay_pass_through(pista_, true);
  filaEscribir_.add(filaConPista_, "entrada");
  filaEscribir_.add(barras_.barraBloqueada(), "bloqueada");
  filaEscribir_.add(barras_.barraDePrevia(), "previa");
  // The stack takes the height of the page it shows, not that of the tallest, so a field grown to
  // several lines does not stretch the locked or preview bar.
  filaEscribir_.set_vhomogeneous(false);
  columna_.pack_start(filaEscribir_, Gtk::PACK_SHRINK);

  armarAvisoDeBloqueo();
  vista_.add(columna_, "compositor");
  vista_.add(avisoBloqueo_, "aviso-bloqueado");
  // Likewise here, so the blocked notice does not keep the height of the composer it replaces.
  vista_.set_vhomogeneous(false);
  pack_start(vista_, Gtk::PACK_SHRINK);

  // From here on a notice about anything in the controller runs `refrescar`, so it and what it
  // calls must bear running often with nothing new to show.
  escucha_ = controller_.addListener([this] { refrescar(); });
  // The order matters. A Gtk::Stack switches only to a child that is visible, so the pages are
  // shown before `refrescar` picks one. The hint and the two cancel controls are shown here as
  // well, and the calls below then hide what the state does not want.
  show_all();
  pista_.set_no_show_all(true);
  barras_.ponerModoEscritorio(modoEscritorio_);
  refrescar();
}

Compositor::~Compositor() = default;

// Runs once, from the constructor. It creates the attach and emoji buttons, the round button's
// icon and the gestures, which `ponerCompacto` and `refrescarBoton` later use without a null
// check.
void Compositor::armarFilaDeEntrada() {
  filaEntrada_.set_margin_start(8);
  filaEntrada_.set_margin_end(8);
  filaEntrada_.set_margin_top(8);
  filaEntrada_.set_margin_bottom(8);
  filaEntrada_.set_valign(Gtk::ALIGN_END);

  adjuntar_ = &botonDeIcono("boton-adjuntar", "mail-attachment-symbolic", "Adjuntar archivos", 20);
  adjuntar_->signal_clicked().connect([this] { spawn(mostrarAdjuntos(), kTag); });
  emojis_ = &botonDeIcono("boton-emojis", "face-smile-symbolic", "Emojis", 22);
  // The emoji and sticker menu: emoji go into the field at the caret, a
  // sticker is sent at once.
  emojis_->signal_clicked().connect([this] {
    spawn(WorkspaceDialogs::showEmojiPicker(*emojis_, campo_.get_buffer(), controller_, &campo_,
                                            [this](const std::string& url) { controller_.envio().sendSticker(url); }),
          kTag);
  });

  campo_.set_name("campo-de-texto");
  campo_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  // Tab is not typed into the message: it picks the highlighted mention when suggestions are open
  // and otherwise moves the focus.
  campo_.set_accepts_tab(false);
  campo_.set_top_margin(11);
  campo_.set_bottom_margin(11);
  campo_.set_hexpand(true);
  campo_.get_style_context()->add_class("zavilo-campo-compositor");
  campo_.get_accessible()->set_name("Escribí un mensaje…");
  // `false` connects the handler ahead of the field's own, so returning true for Enter keeps a
  // line break out of the text.
  campo_.signal_key_press_event().connect(sigc::mem_fun(*this, &Compositor::alPresionarTecla), false);
  campo_.get_buffer()->signal_changed().connect([this] { alCambiarElTexto(); });
  campo_.get_buffer()->signal_mark_set().connect(
      [this](const Gtk::TextBuffer::iterator&, const Glib::RefPtr<Gtk::TextBuffer::Mark>& marca) {
        // The signal also fires for other marks, such as the end of a selection; the caret alone
        // moves the suggestions. While `cambiandoTexto_` is set, text and caret are halfway
        // through a change and must not be read together.
        if (marca == campo_.get_buffer()->get_insert() && !cambiandoTexto_) refrescarSugerencias();
      });
  // One to six lines, then it scrolls.
  scrollDelCampo_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scrollDelCampo_.set_can_focus(false);
  scrollDelCampo_.set_propagate_natural_height(true);
  // Six lines of 20 plus the field's top and bottom margins of 11 each: 142.
  scrollDelCampo_.set_max_content_height(6 * 20 + 22);
  scrollDelCampo_.add(campo_);
  // A Gtk::TextView has no placeholder of its own, so a label lies over the field. Clicks pass
  // through it to the text, and `refrescarBoton` shows it only while the field is empty.
  auto& conMarcador = *Gtk::make_managed<Gtk::Overlay>();
  conMarcador.add(scrollDelCampo_);
  marcador_.set_text("Escribí un mensaje…");
  marcador_.set_name("marcador");
  marcador_.set_xalign(0);
  marcador_.set_margin_start(4);
  marcador_.set_single_line_mode(true);
  marcador_.set_ellipsize(Pango::ELLIPSIZE_END);
  marcador_.get_style_context()->add_class("zavilo-apagado");
  marcador_.show();
  marcador_.set_no_show_all(true);
  conMarcador.add_overlay(marcador_);
  conMarcador.set_overlay_pass_through(marcador_, true);
  conMarcador.set_hexpand(true);

  filaTexto_.pack_start(*adjuntar_, Gtk::PACK_SHRINK);
  filaTexto_.pack_start(*emojis_, Gtk::PACK_SHRINK);
  filaTexto_.pack_start(conMarcador, Gtk::PACK_EXPAND_WIDGET);
  emojis_->set_margin_end(4);

  campoBox_.set_name("caja-del-campo");
  campoBox_.get_style_context()->add_class("zavilo-caja-compositor");
  // The minimum height equals the round button's 56, and the box grows with the text. Its two
  // pages keep the stack's default equal size, so changing to the recording row does not make the
  // composer jump.
  campoBox_.set_size_request(-1, 56);
  campoBox_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_CROSSFADE);
  campoBox_.set_transition_duration(150);
  campoBox_.add(filaTexto_, "texto");
  campoBox_.add(barras_.filaGrabando(), "grabando");
  campoBox_.set_hexpand(true);

  botonRedondo_.set_name("boton-redondo");
  botonRedondo_.set_size_request(56, 56);
  botonRedondo_.set_valign(Gtk::ALIGN_END);
  botonRedondo_.get_style_context()->add_class("zavilo-boton-redondo");
  iconoRedondo_ = Gtk::make_managed<Gtk::Image>();
  iconoRedondo_->set_pixel_size(22);
  botonRedondo_.set_image(*iconoRedondo_);
  botonRedondo_.signal_clicked().connect([this] {
    // A press that started a recording is ended by `soltarPresion`; acting on a click as well
    // would handle the same release twice.
    if (!presionando_) alPulsarBotonRedondo();
  });
  // Hold mode: a long press records while the finger stays down.
  presion_ = Gtk::GestureLongPress::create(botonRedondo_);
  // In the capture phase the gesture sees the press before the button's own click handling, which
  // could otherwise claim it first.
  presion_->set_propagation_phase(Gtk::PHASE_CAPTURE);
  presion_->signal_pressed().connect([this](double, double) {
    empezarPresion();
    // The press that records is not also a click.
    if (presionando_) presion_->set_state(Gtk::EVENT_SEQUENCE_CLAIMED);
  });
  presion_->signal_cancelled().connect([this] {
    // The long press can also be cancelled while a take runs. The flag must survive that, because
    // `soltarPresion` and `cancelarPresion` do nothing without it and the take would stay open.
    if (presionando_ && !controller_.grabadora().isRecordingInline()) presionando_ = false;
  });
  // The drag starts with the press itself, before the long press is recognised, and also ends for
  // a plain click. The handlers tell those cases apart by `presionando_`. A sequence taken away by
  // the system arrives as a cancel, not as an end.
  arrastre_ = Gtk::GestureDrag::create(botonRedondo_);
  arrastre_->set_propagation_phase(Gtk::PHASE_CAPTURE);
  arrastre_->signal_drag_update().connect([this](double dx, double dy) { moverPresion(dx, dy); });
  arrastre_->signal_drag_end().connect([this](double, double) { soltarPresion(); });
  arrastre_->signal_cancel().connect(
      [this](GdkEventSequence*) { cancelarPresion(); });

  filaEntrada_.pack_start(campoBox_, Gtk::PACK_EXPAND_WIDGET);
  filaEntrada_.pack_start(botonRedondo_, Gtk::PACK_SHRINK);
}

void Compositor::armarAvisoDeBloqueo() {
  avisoBloqueo_.set_name("aviso-bloqueado");
  avisoBloqueo_.set_margin_start(16);
  avisoBloqueo_.set_margin_end(16);
  avisoBloqueo_.set_margin_top(12);
  avisoBloqueo_.set_margin_bottom(12);
  auto& icono = *Gtk::make_managed<Gtk::Image>();
  icono.set_from_icon_name("action-unavailable-symbolic", Gtk::ICON_SIZE_BUTTON);
  textoBloqueo_.set_line_wrap(true);
  textoBloqueo_.set_xalign(0);
  desbloquear_.set_label("Desbloquear");
  desbloquear_.set_name("desbloquear");
  desbloquear_.set_relief(Gtk::RELIEF_NONE);
  avisoBloqueo_.pack_start(icono, Gtk::PACK_SHRINK);
  avisoBloqueo_.pack_start(textoBloqueo_, Gtk::PACK_EXPAND_WIDGET);
  avisoBloqueo_.pack_start(desbloquear_, Gtk::PACK_SHRINK);
  // The chat is looked up at the click and not when the notice is built, so the one button serves
  // whichever chat is open.
  desbloquear_.signal_clicked().connect([this] {
    const Json& chat = controller_.activeChat();
    const auto userId = controller_._availabilityUserIdForChat(chat);
    if (userId) spawn(desbloquear(*userId, json::text(chat, "name", "esta persona")), kTag);
  });
}

std::string Compositor::texto() const { return campo_.get_buffer()->get_text().raw(); }

// Setting the text fires `changed`, so unless `cambiandoTexto_` is set this also runs
// `alCambiarElTexto`, with its suggestions, typing notice and button.
void Compositor::ponerTexto(const std::string& texto) {
  campo_.get_buffer()->set_text(texto);
  campo_.get_buffer()->place_cursor(campo_.get_buffer()->end());
}

// A restored draft is not the user typing. The flag mutes `alCambiarElTexto`, and with it the
// typing notices, so the suggestions and the button are refreshed by hand afterwards.
void Compositor::ponerBorrador(const std::string& texto) {
  cambiandoTexto_ = true;
  ponerTexto(texto);
  cambiandoTexto_ = false;
  refrescarSugerencias();
  refrescarBoton();
}

void Compositor::enfocar() { campo_.grab_focus(); }

void Compositor::ponerModoEscritorio(bool escritorio) {
  modoEscritorio_ = escritorio;
  barras_.ponerModoEscritorio(escritorio);
  // The round button's action and the lock hint depend on the mode, so both are worked out again.
  refrescar();
}

void Compositor::empezarPresion() {
  // On the desktop recording starts from a click, with text in the field the button sends it, and
  // a running take must not be started twice. In those cases `presionando_` stays false, the long
  // press is not claimed and the press can still become a click.
  if (modoEscritorio_ || !enBlanco(texto()) || controller_.grabadora().isRecordingInline()) return;
  presionando_ = true;
  controller_.grabadora().startInlineRecording();
}

// Movement before the long press or after the take has ended is dropped. Both offsets count from
// where the press began; the horizontal one drives the fade toward cancelling and the vertical one
// the lock hint.
void Compositor::moverPresion(double dx, double dy) {
  if (!presionando_ || !controller_.grabadora().isRecordingInline()) return;
  controller_.grabadora().updateInlineRecordingDrag(dx);
  controller_.grabadora().updateInlineRecordingDragY(dy);
}

void Compositor::soltarPresion() {
  if (!presionando_) return;
  // Cleared before the early return below, so that after a locked take the button answers clicks
  // again.
  presionando_ = false;
  const auto& grabadora = controller_.grabadora();
  // A locked take goes on in the locked bar.
  if (!grabadora.isRecordingInline() || grabadora.isRecordingLocked()) return;
  const auto fin = controller_.grabadora().stopInlineRecording();
  terminarGrabacion(fin.segundos, fin.cancelada);
}

// The press was taken away, not released, so the take is dropped. Unlike in `soltarPresion`, that
// includes a take that is already locked.
void Compositor::cancelarPresion() {
  if (!presionando_) return;
  presionando_ = false;
  if (controller_.grabadora().isRecordingLocked()) {
    spawn(controller_.grabadora().cancelLockedRecording(), kTag);
    return;
  }
  if (!controller_.grabadora().isRecordingInline()) return;
  const auto fin = controller_.grabadora().cancelInlineRecording();
  terminarGrabacion(fin.segundos, fin.cancelada);
}

void Compositor::refrescarPista() {
  const auto& grabadora = controller_.grabadora();
  // The hint makes sense only while the finger still holds an unlocked take; once locked, the
  // locked bar replaces the row under it.
  const bool ver = !modoEscritorio_ && grabadora.isRecordingInline() && !grabadora.isRecordingLocked();
  pista_.set_visible(ver);
  if (!ver) return;
  const PistaDeCandado pista = pistaDeCandado(grabadora.inlineRecordingDragY());
  pista_.set_margin_bottom(static_cast<int>(pista.desdeAbajo));
  pista_.set_opacity(pista.opacidad);
  candado_.set_from_icon_name(pista.cerrado ? "changes-prevent-symbolic" : "changes-allow-symbolic",
                              Gtk::ICON_SIZE_BUTTON);
  auto estilo = pista_.get_style_context();
  if (pista.cerrado) estilo->add_class("zavilo-cerrado");
  else estilo->remove_class("zavilo-cerrado");
}

void Compositor::ponerCompacto(bool compacto) {
  if (compacto == compacto_) return;
  compacto_ = compacto;
  // Compact: emoji, field, attach; desktop: attach, emoji, field.
  filaTexto_.reorder_child(*adjuntar_, compacto ? 2 : 0);
  filaTexto_.reorder_child(*emojis_, compacto ? 0 : 1);
  emojis_->set_tooltip_text(compacto ? "Emojis y stickers" : "Emojis");
  emojis_->get_accessible()->set_name(compacto ? "Emojis y stickers" : "Emojis");
  // The button's child need not be an image; if it is not, its size is left alone.
  if (auto* imagen = dynamic_cast<Gtk::Image*>(adjuntar_->get_child())) imagen->set_pixel_size(compacto ? 22 : 20);
}

// The iterator's offset counts characters and the result counts bytes, the unit `menciones_` works
// in. The buffer is only read, in spite of the cast.
std::size_t Compositor::caret() const {
  auto buffer = const_cast<Gtk::TextView&>(campo_).get_buffer();
  return bytesHasta(texto(), buffer->get_insert()->get_iter().get_offset());
}

void Compositor::refrescar() {
  const Json& chat = controller_.activeChat();
  // Holds the name for the notice and doubles as the flag: empty means the composer is usable.
  // Group chats skip the check, so they are never shown as blocked.
  std::optional<std::string> bloqueado;
  if (!json::flag(chat, "isGroup")) {
    const auto userId = controller_._availabilityUserIdForChat(chat);
    if (userId && controller_.estaBloqueado(userId)) bloqueado = json::text(chat, "name", "esta persona");
  }
  if (bloqueado) {
    textoBloqueo_.set_text("Bloqueaste a " + *bloqueado + ". No pueden escribirse por acá.");
    vista_.set_visible_child("aviso-bloqueado");
    // The composer's page is hidden now, so its parts are left as they were; the first refresh
    // after unblocking brings them up to date.
    return;
  }
  vista_.set_visible_child("compositor");
  refrescarRespuesta();
  // The rows are not rebuilt here, just hidden if need be. `refrescarSugerencias` rebuilds them
  // when the text or the caret changes, which spares that work on each notice.
  if (!menciones_.visible()) sugerencias_.hide();
  const GrabadoraDeNotas& grabadora = controller_.grabadora();
  barras_.actualizar(grabadora);
  // The preview is asked first and then the lock. With neither, the input row shows, and its own
  // stack changes between the text and the recording row.
  const char* fila = grabadora.isRecordingPreview() ? "previa" : grabadora.isRecordingLocked() ? "bloqueada" : "entrada";
  filaEscribir_.set_visible_child(fila);
  campoBox_.set_visible_child(grabadora.isRecordingInline() ? "grabando" : "texto");
  auto estilo = campoBox_.get_style_context();
  if (grabadora.isRecordingInline()) estilo->add_class("zavilo-grabando");
  else estilo->remove_class("zavilo-grabando");
  refrescarBoton();
  refrescarPista();
}

// A reply without a sender is titled "Respondiendo", and one without a type is previewed as
// "user". When the reply ends only the bar's visibility changes: the old texts stay in the hidden
// labels until the next reply replaces them.
void Compositor::refrescarRespuesta() {
  AspectoDeRespuesta aspecto;
  if (const auto& respuesta = controller_.envio().replyingTo) {
    const std::string remitente = json::text(*respuesta, "sender");
    aspecto = {true, remitente.empty() ? "Respondiendo" : remitente,
               vistaPreviaDeMensaje(json::text(*respuesta, "type", "user"), json::text(*respuesta, "text")).texto};
  }
  if (aspecto == respuestaMostrada_) return;
  respuestaMostrada_ = aspecto;
  barraRespuesta_.set_visible(aspecto.visible);
  if (!aspecto.visible) return;
  remitenteRespuesta_.set_text(aspecto.remitente);
  resumenRespuesta_.set_text(aspecto.resumen);
}

void Compositor::refrescarBoton() {
  const auto& grabadora = controller_.grabadora();
  const bool grabando = grabadora.isRecordingInline();
  const AspectoDelBoton aspecto{botonRedondo(enBlanco(texto()), grabando, modoEscritorio_), modoEscritorio_, grabando,
                                !modoEscritorio_ && grabando && grabadora.inlineRecordingCancel(), texto().empty()};
  // Every notice of the controller reaches here (a message, a typing
  // event...): the button is touched only when what it shows changed.
  if (aspecto == botonMostrado_) return;
  botonMostrado_ = aspecto;
  const BotonRedondo& boton = aspecto.boton;
  iconoRedondo_->set_from_icon_name(boton.microfono ? "audio-input-microphone-symbolic" : "document-send-symbolic",
                                    Gtk::ICON_SIZE_BUTTON);
  // The label is a tooltip only with a pointer; hold mode reads it out.
  botonRedondo_.set_tooltip_text(aspecto.escritorio ? boton.etiqueta : "");
  botonRedondo_.get_accessible()->set_name(boton.etiqueta);
  auto estilo = botonRedondo_.get_style_context();
  if (aspecto.grabando) estilo->add_class("zavilo-grabando");
  else estilo->remove_class("zavilo-grabando");
  if (aspecto.cancelando) estilo->add_class("zavilo-cancelando");
  else estilo->remove_class("zavilo-cancelando");
  // The placeholder is part of the compared snapshot, so a change made with `cambiandoTexto_` set
  // has to reach `refrescarBoton` by itself, as `ponerBorrador` and `insertarMencion` do, or the
  // placeholder would lie over the new text.
  marcador_.set_visible(aspecto.sinTexto);
}

void Compositor::refrescarSugerencias() {
  menciones_.actualizar(texto(), caret(), json::flag(controller_.activeChat(), "isGroup"),
                        controller_.activeMembersTyped());
  // Choosing a row leads back here through `insertarMencion` and `alCambiarElTexto` while that
  // row's click handler is still running, so old rows go to `destruirLuego` and are not deleted on
  // the spot.
  for (Gtk::Widget* hijo : listaDeSugerencias_.get_children()) {
    listaDeSugerencias_.remove(*hijo);
    destruirLuego(*hijo);
  }
  if (!menciones_.visible()) {
    sugerencias_.hide();
    return;
  }
  std::size_t i = 0;
  if (menciones_.ofreceTodos()) {
    listaDeSugerencias_.pack_start(filaDeSugerencia("mencion-todos", "@todos", std::string("Avisar a todo el grupo"),
                                                    menciones_.resaltado() == i++,
                                                    [this] { insertarMencion(Menciones::kTodos, std::nullopt); }),
                                   Gtk::PACK_SHRINK);
  }
  for (const Member& miembro : menciones_.candidatos()) {
    // The handler holds its own copy of the member, since the candidate list may be replaced
    // before the click.
    listaDeSugerencias_.pack_start(filaDeSugerencia("mencion-" + miembro.id, miembro.name, std::nullopt,
                                                    menciones_.resaltado() == i++,
                                                    [this, miembro] { insertarMencion(miembro.name, miembro.id); }),
                                   Gtk::PACK_SHRINK);
  }
  // New rows start hidden. `sugerencias_` ignores `show_all`, so it needs its own `show`.
  listaDeSugerencias_.show_all();
  sugerencias_.show();
}

void Compositor::alCambiarElTexto() {
  if (cambiandoTexto_) return;
  refrescarSugerencias();
  // Emptying the field after a send also comes through here, which is how the typing notice ends
  // then.
  if (enBlanco(texto())) controller_.stopTyping();
  else controller_.notifyTyping();
  refrescarBoton();
}

bool Compositor::alPresionarTecla(GdkEventKey* evento) {
  if (evento->type != GDK_KEY_PRESS) return false;
  const bool ctrl = (evento->state & (GDK_CONTROL_MASK | GDK_META_MASK)) != 0;
  if (ctrl && (evento->keyval == GDK_KEY_v || evento->keyval == GDK_KEY_V)) {
    // The text, if any, is still pasted by the field.
    spawn(buscarImagenPegada(), kTag);
    return false;
  }
  // Checked before the suggestions, so on the desktop Enter sends even while they are open and Tab
  // is the key that picks one. In hold mode Enter falls through and the field adds a line.
  if (evento->keyval == GDK_KEY_Return && modoEscritorio_) {
    if (evento->state & GDK_SHIFT_MASK) return false;
    if (!enBlanco(texto())) spawn(enviar(), kTag);
    // Enter is consumed for a blank field too, so it does not add an empty line.
    return true;
  }
  return teclaEnSugerencias(evento);
}

bool Compositor::teclaEnSugerencias(GdkEventKey* evento) {
  // With no suggestions open the keys keep their usual meaning in the field; the check also keeps
  // the division below from having a zero count.
  if (!menciones_.visible() || menciones_.cantidad() == 0) return false;
  switch (evento->keyval) {
    case GDK_KEY_Down:
    case GDK_KEY_Up: {
      menciones_.mover(evento->keyval == GDK_KEY_Down ? 1 : -1);
      auto ajuste = scrollDeSugerencias_.get_vadjustment();
      refrescarSugerencias();
      // Scrolls in proportion to the highlighted row. With 10 rows, row 5 and a range of 0 to 400,
      // the fraction is 0.5 and the value 200. Near the end the adjustment clamps it: row 9 asks
      // for 360, but with 208 visible the furthest value is 192.
      const double fraccion = static_cast<double>(menciones_.resaltado()) / static_cast<double>(menciones_.cantidad());
      ajuste->set_value(ajuste->get_lower() + fraccion * (ajuste->get_upper() - ajuste->get_lower()));
      return true;
    }
    case GDK_KEY_Tab: {
      const auto elegido = menciones_.elegido();
      if (elegido) insertarMencion(elegido->name, elegido->id);
      else insertarMencion(Menciones::kTodos, std::nullopt);
      return true;
    }
    case GDK_KEY_Escape:
      menciones_.ocultar();
      sugerencias_.hide();
      // True stops the key here, so Escape closes the suggestions without reaching the widgets
      // around the composer.
      return true;
    default: return false;
  }
}

void Compositor::insertarMencion(const std::string& nombre, const std::optional<std::string>& id) {
  // `nombre` and `id` may belong to the handler of the clicked row, so they are used here, before
  // `alCambiarElTexto` rebuilds the list. An empty result leaves the text untouched.
  const auto nuevo = menciones_.insertar(texto(), caret(), nombre, id);
  if (!nuevo) return;
  {
    // The text and the caret change in two steps, and each would refresh the suggestions with a
    // mismatched pair. The flag mutes them, and one `alCambiarElTexto` follows when both are in
    // place.
    cambiandoTexto_ = true;
    auto buffer = campo_.get_buffer();
    buffer->set_text(nuevo->texto);
    // The way back from bytes to the characters GTK counts: after "@Íñigo " the caret is at byte 9
    // and character 7.
    const auto caracteres = g_utf8_pointer_to_offset(nuevo->texto.c_str(), nuevo->texto.c_str() + nuevo->caret);
    buffer->place_cursor(buffer->get_iter_at_offset(static_cast<int>(caracteres)));
    cambiandoTexto_ = false;
  }
  alCambiarElTexto();
  enfocar();
}

void Compositor::alPulsarBotonRedondo() {
  const auto& grabadora = controller_.grabadora();
  // The same rule that gives the button its icon in `refrescarBoton`, asked again at the click, so
  // what happens matches the state of that moment.
  switch (botonRedondo(enBlanco(texto()), grabadora.isRecordingInline(), modoEscritorio_).accion) {
    case AccionDelBoton::enviarTexto: spawn(enviar(), kTag); break;
    case AccionDelBoton::grabar: controller_.grabadora().startInlineRecording(); break;
    case AccionDelBoton::enviarNota: {
      // A locked take is ended from its own bar, not from this button.
      if (grabadora.isRecordingLocked()) break;
      const auto fin = controller_.grabadora().stopInlineRecording();
      terminarGrabacion(fin.segundos, fin.cancelada);
      break;
    }
    case AccionDelBoton::grabarConDialogo: spawn(grabarConDialogo(), kTag); break;
  }
}

Task<> Compositor::grabarConDialogo() {
  auto vida = vida_.token();
  // With a server the dialog is not used: a toast tells the user to hold the microphone.
  if (controller_.trabajaConServidor()) {
    if (auto toaster = Toaster::maybeOf(*this)) {
      OpcionesDeToast opciones;
      opciones.icono = "audio-input-microphone-symbolic";
      toaster->mostrar("Mantené presionado el micrófono para grabar", opciones);
    }
    co_return;
  }
  const auto segundos = co_await mostrarGrabadoraDeAudio(*this);
  // A dismissed dialog or a length of zero sends nothing.
  if (!vida || !segundos || *segundos <= 0) co_return;
  controller_.envio().sendAudioMessage(*segundos, "Nota_de_voz_" + std::to_string(g_get_real_time() / 1000) + ".m4a");
}

// Finishes an unlocked take however it ended. A kept one of 7 seconds goes out through
// `sendRecordedAudio(7)` with a server, and without one as a message with its length and a file
// name made from the time in milliseconds. A dropped one has a recording to discard only with a
// server.
void Compositor::terminarGrabacion(std::optional<int> segundos, bool cancelada) {
  const bool conectado = controller_.trabajaConServidor();
  if (!cancelada && segundos) {
    if (conectado) spawn(controller_.envio().sendRecordedAudio(*segundos), kTag);
    else controller_.envio().sendAudioMessage(*segundos, "Nota_de_voz_" + std::to_string(g_get_real_time() / 1000) + ".m4a");
    return;
  }
  // Cancelled, or stopped before its first whole second: nothing is sent.
  if (conectado) spawn(controller_.grabadora().discardRecording(), kTag);
}

void Compositor::vaciarTexto() {
  ponerTexto("");
  // The picked members go with the text, so the next message does not start with mentions chosen
  // for this one.
  menciones_.olvidarElegidos();
  menciones_.vaciar();
  sugerencias_.hide();
}

Task<> Compositor::enviar() {
  auto vida = vida_.token();
  // An empty result leaves the composer without sending here. The callback clears the field when
  // the dialog asks for it, and it carries its own token because it may run after the composer is
  // gone.
  const auto confirmado = co_await confirmarLargoDelTexto(*this, texto(), [this, vida] {
    if (vida) vaciarTexto();
  });
  if (!vida || !confirmado) co_return;
  // The ids are worked out for the confirmed text, which need not be the one in the field, and
  // before `vaciarTexto` forgets the chosen members.
  controller_.envio().sendMessage(*confirmado, menciones_.idsPara(*confirmado));
  vaciarTexto();
}

Task<> Compositor::mostrarAdjuntos() {
  // Asking whether a location can be given may take a while; a second click during that wait is
  // ignored instead of opening a second menu.
  if (abriendoAdjuntos_) co_return;
  auto vida = vida_.token();
  abriendoAdjuntos_ = true;
  bool conUbicacion = false;
  if (llamadas_.puedeDarUbicacion) conUbicacion = co_await llamadas_.puedeDarUbicacion();
  // Checked before the flag is cleared, since the flag is a member of a composer that may no
  // longer exist.
  if (!vida) co_return;
  abriendoAdjuntos_ = false;
  const auto opcion = co_await mostrarMenuDeAdjuntar(*this, *adjuntar_, opcionesDeAdjuntar(conUbicacion));
  if (!vida || !opcion) co_return;
  switch (*opcion) {
    case OpcionDeAdjuntar::documento: co_await adjuntarArchivo(FiltroDeArchivos::cualquiera); break;
    case OpcionDeAdjuntar::fotosYVideos: co_await adjuntarArchivo(FiltroDeArchivos::fotosYVideos); break;
    case OpcionDeAdjuntar::audio: co_await adjuntarAudio(); break;
    default:
      // The remaining choices belong to the screen; without its callback they do nothing.
      if (llamadas_.onOpcionDeAdjuntar) llamadas_.onOpcionDeAdjuntar(*opcion);
      break;
  }
}

Task<> Compositor::adjuntarArchivo(FiltroDeArchivos filtro) {
  auto vida = vida_.token();
  const auto archivo = co_await elegirArchivo()(filtro);
  if (!vida || !archivo) co_return;
  co_await enviarArchivoElegido(*archivo);
}

Task<> Compositor::adjuntarAudio() {
  auto vida = vida_.token();
  const auto archivo = co_await elegirArchivo()(FiltroDeArchivos::audio);
  if (!vida || !archivo) co_return;
  // The size is checked before the length is measured, so a file that does not fit is not opened
  // for nothing.
  if (controller_.envio().avisarSiNoEntra(archivo->nombre, archivo->tamano)) co_return;
  if (controller_.trabajaConServidor() && archivo->path) {
    // A file whose length cannot be found is not lost: it goes on below as an ordinary file, as it
    // does without a server or without a path.
    const auto segundos = co_await duracionDeAudio(*archivo->path);
    if (!vida) co_return;
    if (segundos) {
      co_await controller_.envio().enviarArchivoDeAudio(archivo->nombre, *archivo->path, *segundos);
      co_return;
    }
  }
  co_await enviarArchivoElegido(*archivo);
}

// Takes the file by value because the coroutine outlives the call. A video is handed over by its
// path, unread, while images and other files are read into memory first. The field's text goes
// along with a video or an image and is cleared only if that was sent.
Task<> Compositor::enviarArchivoElegido(ArchivoAdjunto archivo) {
  auto vida = vida_.token();
  if (controller_.envio().avisarSiNoEntra(archivo.nombre, archivo.tamano)) co_return;
  const DestinoDeArchivo destino = destinoDe(archivo);
  if (destino == DestinoDeArchivo::video) {
    if (!llamadas_.onEnviarVideo) co_return;
    const bool enviado = co_await llamadas_.onEnviarVideo({*archivo.path, archivo.nombre, archivo.tamano, texto()});
    if (!vida) co_return;
    if (enviado) ponerTexto("");
    enfocar();
    co_return;
  }
  if (!archivo.path) co_return;
  std::vector<std::uint8_t> bytes;
  // The error is kept and handled after the life check, because the notice needs a composer that
  // still exists.
  std::exception_ptr error;
  try {
    bytes = co_await leerArchivoEnSegundoPlano(*archivo.path);
  } catch (...) {
    error = std::current_exception();
  }
  if (!vida) co_return;
  if (error) {
    // A file that cannot be read sends nothing, and says so.
    debugLog(kTag, "no se pudo leer un archivo elegido: " + describeError(error));
    mostrarAviso(*this, "No se pudo leer el archivo", true);
    co_return;
  }
  if (destino == DestinoDeArchivo::imagen) {
    co_await confirmarImagen(std::move(bytes), archivo.nombre, std::nullopt);
    co_return;
  }
  controller_.envio().sendFileMessage(archivo.nombre, formatoDePeso(archivo.tamano), std::move(bytes));
}

Task<> Compositor::enviarArchivosSoltados(std::vector<std::string> paths) {
  auto vida = vida_.token();
  // One file at a time, in the order dropped, each waiting for the one before; a path that gives
  // no file is skipped. If two images are dropped with "hola" in the field, the first takes the
  // text and, once it is sent, the second finds the field empty.
  for (const std::string& path : paths) {
    const auto archivo = archivoEn(path);
    if (!archivo) continue;
    co_await enviarArchivoElegido(*archivo);
    if (!vida) co_return;
  }
}

// Not a coroutine itself: it passes on the task of `confirmarImagen`, whose arguments are taken by
// value, so `imagen` may end with this call.
Task<> Compositor::confirmarImagenPegada(ImagenPegada imagen) {
  return confirmarImagen(std::vector<std::uint8_t>(imagen.bytes.begin(), imagen.bytes.end()), imagen.nombreArchivo(),
                         std::string("imagen_pegada.png"));
}

Task<> Compositor::confirmarImagen(std::vector<std::uint8_t> bytes, std::string nombre,
                                   std::optional<std::string> editadaComo) {
  auto vida = vida_.token();
  if (!llamadas_.onEnviarImagenes) co_return;
  const bool enviada =
      co_await llamadas_.onEnviarImagenes({std::move(bytes), std::move(nombre), std::move(editadaComo), texto()});
  if (!vida) co_return;
  // An image that was not sent leaves the text in the field, ready for another try.
  if (enviada) ponerTexto("");
  enfocar();
}

Task<> Compositor::buscarImagenPegada() {
  auto vida = vida_.token();
  auto imagen = co_await leerImagenDelPortapapeles();
  // Ctrl+V with no image on the clipboard ends here, and the field's own paste has dealt with the
  // text.
  if (!vida || !imagen) co_return;
  co_await confirmarImagenPegada(std::move(*imagen));
}

// The id and name are copies, so opening another chat during the wait does not change who is
// unblocked or named. The result holds the text of an error, or nothing on success. The blocked
// notice is not removed here; `refrescar` does that from the controller's state.
Task<> Compositor::desbloquear(std::string userId, std::string nombre) {
  auto vida = vida_.token();
  const auto error = co_await controller_.desbloquear(userId);
  if (!vida) co_return;
  const auto toaster = Toaster::maybeOf(*this);
  if (!toaster) co_return;
  if (error) toaster->mostrar(*error, {.error = true});
  else toaster->mostrar("Desbloqueaste a " + nombre + ".");
}

}  // namespace zavilo
