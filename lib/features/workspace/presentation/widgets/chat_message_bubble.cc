/*
 * Builds the widget of one chat message: a system notice, a deleted-message row, a sticker column,
 * or a normal bubble with sender, quote, content, text and footer. The constructor picks the form,
 * then adds the mouse's buttons, reactions and gestures around it and hands the result over with
 * the side it leans to. What the parts show and do comes from `e_`, the inputs kept for the
 * bubble's life. The menu, reaction, sender and quote handlers read `e_` when they fire, so
 * `rellenar` can put another message into the same widgets by replacing `e_` first. `normal`
 * records the widgets that can be refilled, and only for plain text shapes; without that record
 * `rellenar` refuses and the caller must build a new bubble.
 */
#include "features/workspace/presentation/widgets/chat_message_bubble.h"

#include <glibmm/markup.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/stylecontext.h>
#include <gtkmm/window.h>

#include "core/utils/links.h"
#include "core/utils/utf16.h"
#include "core/utils/zavilo_colors.h"
#include "core/widgets/ancho_limitado.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/foco_y_toque.h"
#include "core/widgets/pintura.h"
#include "core/widgets/texto_con_links.h"
#include "core/widgets/vistas_pequenas.h"
#include "features/workspace/domain/models/vista_previa.h"
#include "features/workspace/presentation/feed/marcado_de_texto.h"
#include "features/workspace/presentation/contenidos/partes_de_burbuja.h"
#include "features/workspace/presentation/feed/reglas_de_burbuja.h"
#include "features/workspace/presentation/widgets/acciones_con_mouse.h"
#include "features/workspace/presentation/widgets/caja_de_burbuja.h"
#include "features/workspace/presentation/widgets/contenidos/contenido_de_burbuja.h"
#include "features/workspace/presentation/widgets/contenidos/reacciones.h"
#include "features/workspace/presentation/widgets/controles_de_envio.h"
#include "features/workspace/presentation/widgets/etiqueta_de_mensaje.h"
#include "features/workspace/presentation/widgets/fila_de_burbuja.h"
#include "features/workspace/presentation/widgets/pie_dibujado.h"
#include "features/workspace/presentation/widgets/remitente_dibujado.h"
#include "features/workspace/presentation/widgets/texto_con_hora.h"

namespace zavilo {
namespace {

// The reactions pill under a bubble that has any, 8 px in from the side the
// bubble leans to; the bubble keeps 28 px below it for the pill.
Gtk::Widget& conReacciones(Gtk::Widget& burbuja, const Message& m, bool propio,
                           const std::function<void(Gtk::Widget&)>& alVer) {
  const auto reacciones = ReaccionesDeMensaje::desde(m.reactions, m.myReaction);
  // Without reactions the bubble comes back as it was, with no overlay and no room kept below it.
  if (!reacciones.isNotEmpty()) return burbuja;
  auto* capa = Gtk::make_managed<Gtk::Overlay>();
  burbuja.set_margin_bottom(28);
  capa->add(burbuja);
  auto* pastilla = Gtk::make_managed<PastillaDeReacciones>(reacciones, alVer);
  // The bubble's bottom margin is part of the overlay's area, so a pill aligned to the overlay's
  // end starts from the bottom of those 28 px instead of lying over the last line of text.
  pastilla->set_valign(Gtk::ALIGN_END);
  pastilla->set_halign(propio ? Gtk::ALIGN_END : Gtk::ALIGN_START);
  (propio ? pastilla->property_margin_end() : pastilla->property_margin_start()) = 8;
  capa->add_overlay(*pastilla);
  // The overlay itself leans to the message's side. If it filled a wider space, the pill would be
  // placed from the edge of that space and not from the bubble's.
  capa->set_halign(propio ? Gtk::ALIGN_END : Gtk::ALIGN_START);
  return *capa;
}

// Sizes and colours of the feed's parts, by the theme's colour names.
constexpr const char* kEstilo = R"css(
.zavilo-burbuja { background-color: @bubble; color: @ink; border-radius: 18px; padding: 6px 12px;
                  box-shadow: 0 1px 2px rgba(0, 0, 0, 0.18); }
.zavilo-burbuja.zavilo-propia { background-color: @bubbleMine; }
.zavilo-burbuja.zavilo-cola-izquierda { border-top-left-radius: 6px; }
.zavilo-burbuja.zavilo-cola-derecha { border-top-right-radius: 6px; }
.zavilo-burbuja.zavilo-borde-de-tarea { border: 1.8px solid @primary; }
.zavilo-burbuja.zavilo-borde-de-tarea.zavilo-borde-cerrado { border-color: @blue; }
.zavilo-burbuja.zavilo-eliminada { border: 1px solid @outline; box-shadow: none; padding: 8px 12px; }
.zavilo-burbuja .zavilo-texto-de-mensaje { font-size: 14px; color: @ink; }
.zavilo-hora { font-size: 11px; color: @inkMuted; }
.zavilo-leer-mas { font-size: 13px; font-weight: 600; color: @primary; }
.zavilo-marca-de-tarea { font-size: 11px; font-weight: 700; }
.zavilo-tarea-abierta label, .zavilo-tarea-abierta image { color: @primary; }
.zavilo-tarea-cerrada label, .zavilo-tarea-cerrada image { color: @blue; }
.zavilo-eliminada label { font-style: italic; }
.zavilo-remitente { font-size: 11px; font-weight: 700; color: @primary; }
.zavilo-reenviado { font-size: 11px; font-style: italic; color: @inkMuted; }
.zavilo-cita { background-color: alpha(@background, 0.25); border-left: 3px solid @primary; border-radius: 8px;
               padding: 5px 8px; }
.zavilo-cita .zavilo-remitente { font-size: 11px; }
.zavilo-cita .zavilo-vista-previa { font-size: 12px; color: @inkMuted; }
.zavilo-tick-fallido { color: @red; background-image: none; background-color: transparent; border: none;
                       box-shadow: none; min-width: 24px; min-height: 24px; padding: 0; }
.zavilo-reintentar-al-costado { background-image: none; background-color: @surface; color: @red;
                                border: 1.5px solid @red; border-radius: 20px; min-width: 40px; min-height: 40px;
                                padding: 0; box-shadow: 0 1px 2px rgba(0, 0, 0, 0.18); }
.zavilo-motivo { font-size: 12px; font-weight: 600; color: @error; }
.zavilo-accion-de-fallo { background-image: none; background-color: transparent; border: none; box-shadow: none;
                          min-height: 44px; padding: 0 8px; font-size: 13px; font-weight: 500; color: @inkMuted; }
.zavilo-accion-de-fallo.zavilo-principal { font-weight: 700; color: @primary; }
.zavilo-aviso-de-sistema { background-color: @surface; border: 1px solid @outline; border-radius: 14px;
                           padding: 8px 14px; margin: 8px 24px; }
.zavilo-aviso-de-sistema label { font-size: 11px; font-style: italic; color: @ink; }
.zavilo-aviso-de-sistema image { color: @primary; }
.zavilo-separador-de-dia { background-color: @surface; border-radius: 10px; padding: 5px 12px; margin: 10px 0;
                           font-size: 11px; font-weight: 600; color: @inkMuted; }
.zavilo-divisor-no-leidos { background-color: @surface; padding: 5px 20px; margin: 8px 0; font-size: 11px;
                            font-weight: 600; color: @primary; }
.zavilo-bloque-de-avisos { background-color: @surface; border: 1px solid @outline; border-radius: 14px;
                           margin: 8px 24px; padding: 0 12px; }
.zavilo-bloque-de-avisos button { min-height: 44px; background-image: none; background-color: transparent;
                                  border: none; box-shadow: none; }
.zavilo-bloque-de-avisos .zavilo-titulo { font-size: 12px; font-weight: 600; color: @ink; }
.zavilo-bloque-de-avisos .zavilo-vista-previa, .zavilo-aviso-abierto { font-size: 11px; font-style: italic;
                                                                        color: @inkMuted; }
.zavilo-aviso-abierto { margin: 2px 12px 2px 32px; color: @ink; }
.zavilo-resaltado { background-color: alpha(@primary, 0.18); transition: background-color 250ms ease-out; }
.zavilo-menu-abierto { background-color: alpha(@primary, 0.10); }
.zavilo-escribiendo { background-color: @bubble; border-radius: 18px; border-top-left-radius: 6px;
                      padding: 8px 12px; margin: 4px 0; color: @inkMuted; }
.zavilo-escribiendo label { font-size: 12px; font-weight: 600; color: @inkMuted; }
.zavilo-feed-vacio { font-size: 12px; color: @inkMuted; }
.zavilo-al-fondo { background-image: none; background-color: @surface; border-radius: 22px; min-width: 44px;
                   min-height: 44px; padding: 0; box-shadow: 0 2px 6px rgba(0, 0, 0, 0.25); }
.zavilo-respaldo { border-radius: 14px; padding: 8px 12px; background-color: @bubble; }
.zavilo-respaldo.zavilo-propia { background-color: @bubbleMine; }
.zavilo-respaldo .zavilo-titulo { font-size: 14px; color: @ink; }
.zavilo-respaldo .zavilo-subtitulo { font-size: 12px; color: @inkMuted; }
)css";

// The text is set as plain text, not markup, so a name or a notice with "<" or "&" in it shows
// those characters. The alignment to the left counts when the label is given more width than its
// text needs.
Gtk::Label& etiqueta(const std::string& texto, std::initializer_list<const char*> clases) {
  auto* label = Gtk::make_managed<Gtk::Label>(texto);
  label->set_xalign(0);
  for (const char* clase : clases) label->get_style_context()->add_class(clase);
  return *label;
}

// The box is managed: the container it is packed into owns it and frees it, so callers hold the
// reference only to fill it and pack it.
Gtk::Box& caja(Gtk::Orientation orientacion, int espacio) {
  return *Gtk::make_managed<Gtk::Box>(orientacion, espacio);
}

// A title on one line over a text of at most two, both cut with an ellipsis.
Gtk::Box& tituloYTexto(const std::string& titulo, const char* claseDelTitulo, const std::string& texto,
                       const char* claseDelTexto, int espacio) {
  auto& columna = caja(Gtk::ORIENTATION_VERTICAL, espacio);
  auto& arriba = etiqueta(titulo, {claseDelTitulo});
  arriba.set_ellipsize(Pango::ELLIPSIZE_END);
  // The title goes in first and the text second. `cita` finds the two labels again by that order,
  // so a widget added before or between them would break the refilling of quotes.
  columna.pack_start(arriba, false, false);
  auto& abajo = etiqueta(texto, {claseDelTexto});
  // GTK applies a line limit only to a label that both wraps and ellipsizes, so these three calls
  // work together; without one of them the text is not held to two lines.
  abajo.set_line_wrap(true);
  abajo.set_lines(2);
  abajo.set_ellipsize(Pango::ELLIPSIZE_END);
  columna.pack_start(abajo, false, false);
  return columna;
}

// The theme's accent as a message text reads it. A new label works out its
// whole style to answer, which cost every bubble more than its markup; one
// label kept for asking works it out once, and again after a theme switch.
std::string acentoDelTema() {
  static Gtk::Label* const muestra = [] {
    auto* label = new Gtk::Label();  // kept for the whole run, never shown
    // The label carries the same name and class as the text of a bubble, so style rules that match
    // a message's text match it too.
    label->set_name("texto-de-mensaje");
    label->get_style_context()->add_class("zavilo-texto-de-mensaje");
    return label;
  }();
  return hexDelTema(*muestra, "primary", ZaviloColors::light().primary);
}

}  // namespace

// Both the bubble's constructor and `burbujaDeRespaldo` call this first, so it runs again for each
// one built.
void instalarEstiloDelFeed() { instalarCss(kEstilo); }

ChatMessageBubble::ChatMessageBubble(EntradasDeBurbuja entradas) : e_(std::move(entradas)) {
  instalarEstiloDelFeed();
  const Message& m = e_.message;
  set_name("burbuja-" + m.id);
  // Notices are settled before sides, gestures and reactions are considered: they span the row and
  // take no menu from here.
  if (m.type == MessageType::system) {
    ponerCuerpo(pastillaDeAviso(), Lado::todo);
    return;
  }
  // A message that does not say whose it is counts as somebody else's, here and in the other
  // methods that read `isMe`.
  const bool propio = m.isMe.value_or(false);
  const Lado lado = propio ? Lado::derecha : Lado::izquierda;
  // Asked before the type, so a deleted sticker shows the deletion notice and not its picture. The
  // menu is still offered on it, while the tap that explains a failure is not, whatever the
  // status.
  if (m.deleted.value_or(false)) {
    ponerCuerpo(conGestos(eliminada(), false), lado);
    return;
  }
  Gtk::Widget* cuerpo = nullptr;
  // `sticker` places its own mouse buttons and reactions, since it has no bubble to put them
  // around. That is why neither is added here for it.
  if (m.type == MessageType::sticker) {
    cuerpo = &sticker();
  } else {
    // With the mouse over it, a bubble offers its options and a reaction.
    cuerpo = &normal();
    // The hover buttons depend on the menu alone: with no `onMenu` they are left out even when
    // `onReact` is given.
    if (e_.acciones.onMenu) {
      auto* acciones = Gtk::make_managed<AccionesConMouse>(*cuerpo, propio, abrirMenu(), reaccionar());
      // `normal` has just filled `rellenables_`, if this shape can be refilled, but the buttons
      // did not exist then. They are added to the record here so that `rellenar` can hide them.
      if (rellenables_) rellenables_->acciones = acciones;
      cuerpo = acciones;
    }
    // The reactions go outside the mouse's buttons, so the pill is not part of what the buttons
    // cover. It also means that `conGestos` gets an overlay for a message with reactions and takes
    // its general path.
    cuerpo = &conReacciones(*cuerpo, m, propio, e_.acciones.contenido.onReacciones);
  }
  ponerCuerpo(conGestos(*cuerpo, m.status == MessageStatus::failed), lado);
  if (feed::conBotonAlCostado(m)) ponerAlCostado(botonAlCostado());
}

Gtk::Widget& ChatMessageBubble::pastillaDeAviso() {
  auto& fila = caja(Gtk::ORIENTATION_HORIZONTAL, 8);
  fila.get_style_context()->add_class("zavilo-aviso-de-sistema");
  auto* icono = Gtk::make_managed<Gtk::Image>();
  icono->set_from_icon_name("dialog-information-symbolic", Gtk::ICON_SIZE_MENU);
  icono->set_pixel_size(14);
  fila.pack_start(*icono, false, false);
  auto& texto = etiqueta(e_.message.text, {});
  texto.set_line_wrap(true);
  // Breaking inside a word is allowed as a last resort, so one very long word cannot force the row
  // wider than the feed.
  texto.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  fila.pack_start(texto, true, true);
  return fila;
}

// A deleted message shows a fixed sentence and its time. Its old text, quote, content and ticks
// are not read, and `propio` changes only the wording and the background.
Gtk::Widget& ChatMessageBubble::eliminada() {
  const Message& m = e_.message;
  auto& fila = caja(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto estilo = fila.get_style_context();
  estilo->add_class("zavilo-burbuja");
  estilo->add_class("zavilo-eliminada");
  if (m.isMe.value_or(false)) estilo->add_class("zavilo-propia");
  auto* icono = Gtk::make_managed<Gtk::Image>();
  icono->set_from_icon_name("action-unavailable-symbolic", Gtk::ICON_SIZE_MENU);
  icono->set_pixel_size(14);
  fila.pack_start(*icono, false, false);
  fila.pack_start(etiqueta(m.isMe.value_or(false) ? "Eliminaste este mensaje" : "Se eliminó este mensaje",
                           {"zavilo-hora"}),
                  false, false);
  fila.pack_start(etiqueta(clockLabel(m.createdAtMs, m.time, e_.zona), {"zavilo-hora"}), false, false, 2);
  return fila;
}

// The parts are gathered first and packed last, because the outer widget depends on what was
// gathered: a text with nothing else becomes the bubble itself, and anything more goes into a
// column. The footer ends up beside the text, on the "Leer más" line, on a row of its own, or
// inside the content.
Gtk::Widget& ChatMessageBubble::normal() {
  const Message& m = e_.message;
  const bool propio = m.isMe.value_or(false);
  // The bubble's parts in column order, each with the room around it.
  std::vector<std::pair<Gtk::Widget*, int>> partes;
  // The name is kept apart from `partes`, so a bubble of a name and a text still counts as a text
  // alone. It shows only on others' messages, at the start of a group, and when there is a name to
  // show.
  Gtk::Widget* nombre = !propio && e_.isGroupStart && !m.sender.empty() ? &remitente() : nullptr;
  if (m.forwarded.value_or(false)) partes.emplace_back(&etiqueta("Reenviado", {"zavilo-reenviado"}), 0);
  std::optional<LineasDeCita> lineasDeCita;
  // The field can be present and still hold something other than an object, such as a JSON null;
  // then there is no quote.
  if (m.replyTo && m.replyTo->is_object()) {
    LineasDeCita lineas;
    partes.emplace_back(&cita(*m.replyTo, &lineas), 0);
    lineasDeCita = lineas;
  }
  // The content gets a way to build the footer instead of a finished one. Each call to `pie` makes
  // a new widget, so one built ahead for content that never asks would have no parent.
  const auto contenido = construirContenido(m, e_.acciones.contenido, [this]() -> Gtk::Widget& { return pie(); });
  for (Gtk::Widget* parte : contenido.partes) partes.emplace_back(parte, 0);

  std::string cuerpo = cuerpoDelTexto();

  // The label is made before it is used, since only the content says whether the text is shown.
  // When it is not, the label never gets a container to own it, and is deleted by hand below.
  auto* texto = Gtk::make_managed<EtiquetaDeMensaje>();
  texto->set_name("texto-de-mensaje");
  texto->get_style_context()->add_class("zavilo-texto-de-mensaje");
  texto->set_xalign(0);
  texto->set_line_wrap(true);
  texto->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  // Selected with the mouse; a right click on it is the bubble's.
  seleccionableConMouse(*texto);
  // The label takes no keyboard focus, so moving through the feed with Tab does not stop at the
  // text of each message.
  texto->set_can_focus(false);
  // A long text shows 20 lines and "Leer más" until the user opens it. Pango
  // counts lines per paragraph, so the text is cut at its 20th line first.
  const bool cortado = feed::esTextoLargo(cuerpo) && !feed::textoAbierto(m.id);
  // A text already opened by its id is built whole, so the choice outlives this widget: a later
  // bubble for the same message is not cut again.
  if (cortado) {
    cuerpo = feed::primerosRenglones(cuerpo, feed::kRenglonesDeTextoLargo);
    // After the cut, one paragraph may still wrap to more rows once its width is known. The limit
    // and the ellipsis hold that case, which the cut by lines cannot foresee.
    texto->set_lines(feed::kRenglonesDeTextoLargo);
    texto->set_ellipsize(Pango::ELLIPSIZE_END);
  }
  // The markup is made from the text already cut. Cutting the markup instead could leave a tag
  // open or split an entity, and Pango rejects such a string.
  texto->ponerMarkup(markupDe(cuerpo));
  // Addresses open through the application's opener (web addresses only),
  // never through the label's own handler.
  texto->signal_activate_link().connect(
      [](const Glib::ustring& uri) {
        abrirUrl(uri.raw());
        // Returning true ends the signal, and connecting with `after` as false runs this ahead of
        // the label's own handler. Both are needed, or GTK would open the address as well.
        return true;
      },
      false);
  const bool horaJunto = contenido.conTexto && contenidos::horaJuntoAlTexto(m);
  // A cut text does not take the footer beside it: its last line is followed by "Leer más", and
  // the footer goes on that line.
  if (horaJunto && !cortado) {
    Gtk::Widget& pieJunto = pie();
    auto& textoConHora = *Gtk::make_managed<TextoConHora>(*texto, pieJunto);
    // Its text alone, or a quote and its text, with the footer drawn whole
    // (no task mark, no tick that retries): it can take another such
    // message's values.
    auto* dibujado = dynamic_cast<PieDibujado*>(&pieJunto);
    // The count tells whether anything else is in the bubble. With a quote, `partes` must hold
    // exactly that quote: a forwarded reply has 2 and fails, as does a forwarded text with 1 where
    // 0 is expected. The text itself is not counted, as it is added further down. A footer with a
    // task mark or a retry button is a box, so the cast gives null.
    if (dibujado && partes.size() == (lineasDeCita ? 1u : 0u) && !feed::noSalio(m)) {
      rellenables_ = PartesRellenables{&textoConHora, texto, dibujado, dynamic_cast<RemitenteDibujado*>(nombre), nullptr,
                               lineasDeCita};
    }
    // A bubble of its text alone (and the sender's name) is that text's widget.
    if (partes.empty() && !feed::noSalio(m)) {
      // With no column around it, the text's widget has to carry the name too, and the bubble's
      // style classes go on it directly.
      if (nombre) textoConHora.ponerArriba(*nombre);
      darEstiloDeBurbuja(textoConHora);
      return textoConHora;
    }
    partes.emplace_back(&textoConHora, 0);
  } else {
    if (contenido.conTexto) partes.emplace_back(texto, 0);
    if (contenido.conTexto && cortado) {
      // "Leer más" ends the cut text: the footer that goes with the text
      // sits at the end of its line.
      auto& linea = caja(Gtk::ORIENTATION_HORIZONTAL, 6);
      linea.pack_start(leerMas(), false, false);
      // When the footer does not belong beside the text, it is not built here; `conPie` decides
      // below whether it gets a row.
      if (horaJunto) {
        auto& pieJunto = pie();
        pieJunto.set_valign(Gtk::ALIGN_CENTER);
        linea.pack_end(pieJunto, false, false);
      }
      partes.emplace_back(&linea, 4);
    }
    if (contenido.conPie) {
      auto& pieSolo = pie();
      pieSolo.set_halign(Gtk::ALIGN_END);
      partes.emplace_back(&pieSolo, 2);
    }
  }
  // A body that carries its own text (a file's name, say) leaves the label unused.
  if (!contenido.conTexto) delete texto;
  auto& columna = *Gtk::make_managed<CajaDeBurbuja>(TextoConHora::kSobreElTexto);
  darEstiloDeBurbuja(columna);
  if (nombre) columna.pack_start(*nombre, false, false);
  // The padding goes on both sides of a part: the "Leer más" line, with 4, has 4 px above it and 4
  // px below. The failure notice comes after all the parts.
  for (const auto& [parte, relleno] : partes) columna.pack_start(*parte, false, false, relleno);
  if (feed::noSalio(m)) columna.pack_start(avisoDeFallo(), false, false);
  return columna;
}

// Classes are only added here, none is taken off. It is meant for a widget just built, and
// `rellenar` does not call it, so a refilled bubble keeps its side, corners and border.
void ChatMessageBubble::darEstiloDeBurbuja(Gtk::Widget& burbuja) {
  const Message& m = e_.message;
  const bool propio = m.isMe.value_or(false);
  auto estilo = burbuja.get_style_context();
  estilo->add_class("zavilo-burbuja");
  if (propio) estilo->add_class("zavilo-propia");
  if (propio) estilo->add_class("zavilo-burbuja-propia");
  const auto esquinas = feed::esquinasDe(propio, e_.isGroupStart);
  // 18 is the radius the style gives each corner of a bubble. A rule that answers less for a top
  // corner selects the class that makes it 6 px; an answer of 18 adds no class and the corner
  // stays round.
  if (esquinas.arribaIzquierda < 18) estilo->add_class("zavilo-cola-izquierda");
  if (esquinas.arribaDerecha < 18) estilo->add_class("zavilo-cola-derecha");
  if (m.isMilestone.value_or(false)) {
    estilo->add_class("zavilo-borde-de-tarea");
    // The closed class only changes the border's colour, and the style matches it together with
    // the task border class. On its own it would draw nothing.
    if (m.milestoneClosed.value_or(false)) estilo->add_class("zavilo-borde-cerrado");
  }
}

Gtk::Widget& ChatMessageBubble::remitente() {
  return *Gtk::make_managed<RemitenteDibujado>(e_.message.sender, colorDelRemitente(), tocarRemitente());
}

// An author without a colour gives none. `remitente` and `rellenar` both ask here, so a refilled
// name gets its colour by the same rule as a new one.
std::optional<Argb> ChatMessageBubble::colorDelRemitente() const {
  return e_.authorColor ? colorDeTexto(*e_.authorColor) : std::nullopt;
}

// With no action, an empty function is returned, so the name can tell that it has nothing to do.
// The inner check is needed as well, because `e_` may have been replaced by the time of the tap.
std::function<void()> ChatMessageBubble::tocarRemitente() {
  if (!e_.acciones.onSenderTap) return nullptr;
  return [this] {
    if (e_.acciones.onSenderTap) e_.acciones.onSenderTap();
  };
}

// The function returned is never empty, even without `onMenu`, so callers test `onMenu` themselves
// before offering a menu. It captures the bubble, not the action, and so follows a refill.
std::function<void(double, double)> ChatMessageBubble::abrirMenu() {
  return [this](double x, double y) {
    if (e_.acciones.onMenu) e_.acciones.onMenu(x, y);
  };
}

std::function<void(double, double)> ChatMessageBubble::reaccionar() {
  // Where the user may not react, the reaction button opens the options too.
  return [this](double x, double y) {
    // The choice between the two actions is made at the click, from the inputs held at that
    // moment.
    const auto& a = e_.acciones;
    if (a.onReact) a.onReact(x, y);
    else if (a.onMenu) a.onMenu(x, y);
  };
}

std::string ChatMessageBubble::cuerpoDelTexto() const {
  const Message& m = e_.message;
  const bool deTexto = m.type == MessageType::user || m.type == MessageType::system;
  // A caption wins over the other texts. Images are asked for a photo caption and every other type
  // for a video caption, so the cases below are reached only when there is none.
  if (auto pie = m.type == MessageType::image ? m.pieDeFoto() : m.pieDeVideo()) return *pie;
  // The remaining types get a label by type instead of their `text`, which is returned for user
  // and system messages only.
  if (!deTexto) return feed::etiquetaDe(m.type);
  return m.text;
}

// The member names are read from `e_`, so during a refill the new inputs must be in place before
// this is called.
std::string ChatMessageBubble::markupDe(const std::string& cuerpo) const {
  // The text takes the label's own colour; the accent comes from the theme
  // on screen, so links and mentions follow theme switches on rebuild.
  return feed::markupPango(feed::tramosDeMensaje(cuerpo, e_.memberNames), {"", acentoDelTema()});
}

// Returns false, with nothing changed, when this bubble was not built in a shape that can be
// refilled. Otherwise the caller must give a message of the same shape: the side, the corners, the
// reactions, the gestures and the presence of a name or a quote stay as they were built.
bool ChatMessageBubble::rellenar(EntradasDeBurbuja entradas) {
  if (!rellenables_) return false;
  // This comes first because everything below, and each handler that reads `e_` later, must see
  // the new message.
  e_ = std::move(entradas);
  const Message& m = e_.message;
  set_name("burbuja-" + m.id);
  // The text is set whole. The record exists only for bubbles whose text was not cut, so a long
  // text still folded does not belong in one.
  rellenables_->texto->ponerMarkup(markupDe(cuerpoDelTexto()));
  // The drawn footer has no retry button, so a tick that retries, which `vistaDePie` hands over
  // here, would not show. Such a message needs a bubble of its own.
  std::optional<feed::TickDeEstado> reintenta;
  if (rellenables_->pie->ponerVista(vistaDePie(true, reintenta))) rellenables_->textoConHora->horaCambiada();
  // Only the two labels change. The tap on the quote needs no new handler, as it looks up the
  // quoted id in `e_` each time.
  if (rellenables_->cita && m.replyTo) {
    const auto [titulo, texto] = textosDeCita(*m.replyTo);
    ponerTextoSiCambia(*rellenables_->cita->titulo, titulo);
    ponerTextoSiCambia(*rellenables_->cita->texto, texto);
  }
  if (rellenables_->remitente) rellenables_->remitente->poner(m.sender, colorDelRemitente(), tocarRemitente());
  // The pointer's buttons come back when the pointer next comes over it.
  if (rellenables_->acciones) rellenables_->acciones->ponerEncima(false);
  return true;
}

// The parts are stacked in a column with no background: name, quote, picture, reactions and
// footer. Nothing here is recorded for refilling, so a sticker's bubble is always built anew.
Gtk::Widget& ChatMessageBubble::sticker() {
  const Message& m = e_.message;
  const bool propio = m.isMe.value_or(false);
  const Gtk::Align lado = propio ? Gtk::ALIGN_END : Gtk::ALIGN_START;
  auto& columna = caja(Gtk::ORIENTATION_VERTICAL, 0);
  columna.set_name("sticker-de-mensaje");
  // Each part leans to the message's side by itself, since the column may be as wide as its widest
  // part. `abajo` is the room left under the part.
  auto poner = [&](Gtk::Widget& parte, int abajo) {
    parte.set_halign(lado);
    parte.set_margin_bottom(abajo);
    columna.pack_start(parte, false, false);
  };
  if (!propio && e_.isGroupStart && !m.sender.empty()) poner(remitente(), 2);
  if (m.replyTo && m.replyTo->is_object()) poner(cita(*m.replyTo), 4);
  // A sticker has no bubble: the mouse's buttons go around its picture alone.
  for (Gtk::Widget* imagen : construirContenido(m, e_.acciones.contenido, [this]() -> Gtk::Widget& { return pie(); }).partes) {
    Gtk::Widget* cuerpo = imagen;
    if (e_.acciones.onMenu) {
      cuerpo = Gtk::make_managed<AccionesConMouse>(*imagen, propio, abrirMenu(), reaccionar());
    }
    poner(*cuerpo, 0);
  }
  const auto reacciones = ReaccionesDeMensaje::desde(m.reactions, m.myReaction);
  if (reacciones.isNotEmpty()) {
    // The pill is a row of the column here and not an overlay, so no 28 px are kept for it.
    poner(*Gtk::make_managed<PastillaDeReacciones>(reacciones, e_.acciones.contenido.onReacciones), 0);
  }
  // The short footer leaves out the edited mark and the task mark; the time, the star and the tick
  // stay.
  auto& pieDelSticker = pie(false);
  // The gap of 2 px is added only when the footer comes right under the picture. `poner` sets the
  // bottom margin alone, so this one is kept.
  if (!reacciones.isNotEmpty()) pieDelSticker.set_margin_top(2);
  poner(pieDelSticker, 0);
  return columna;
}

// Adds the right click for the menu and, on a failed message, the tap that opens its failure. With
// neither to offer, the body is returned with no box around it.
Gtk::Widget& ChatMessageBubble::conGestos(Gtk::Widget& cuerpo, bool fallido) {
  const bool conFallo = fallido && e_.acciones.onFailureInfo;
  if (!e_.acciones.onMenu && !conFallo) return cuerpo;
  // The mouse's buttons already cover the whole bubble with an input window
  // of their own: the right click is theirs, with no other box around.
  if (auto* acciones = dynamic_cast<AccionesConMouse*>(&cuerpo); acciones && !conFallo) {
    // This path needs the buttons to be the outermost widget, which holds only for a bubble
    // without reactions. With a failure to open as well, the general path below is taken.
    abrirMenuConClicDerechoEn(*acciones, abrirMenu());
    return cuerpo;
  }
  Gtk::EventBox* capa = nullptr;
  if (e_.acciones.onMenu) {
    capa = &abrirMenuConClicDerecho(cuerpo, abrirMenu());
  } else {
    capa = Gtk::make_managed<Gtk::EventBox>();
    // An event box without a visible window receives the input and paints nothing, so the bubble's
    // rounded corners and shadow are not set on a rectangle.
    capa->set_visible_window(false);
    capa->add(cuerpo);
  }
  // The tap goes on the same box as the menu, so one widget receives both.
  if (conFallo) alTocar(*capa, e_.acciones.onFailureInfo);
  return *capa;
}

Gtk::Widget& ChatMessageBubble::marcaDeTarea() {
  const bool cerrada = e_.message.milestoneClosed.value_or(false);
  auto& marca = caja(Gtk::ORIENTATION_HORIZONTAL, 4);
  marca.set_name("marca-de-tarea");
  marca.get_style_context()->add_class(cerrada ? "zavilo-tarea-cerrada" : "zavilo-tarea-abierta");
  // The task's place on its board is preferred. When there is none to show, the mark falls back to
  // an icon and a word that tell only whether the task is closed.
  if (Gtk::Widget* lugar = lugarDeLaTarea()) {
    marca.pack_start(*lugar, false, false);
  } else {
    auto* icono = Gtk::make_managed<Gtk::Image>();
    icono->set_from_icon_name(cerrada ? "emblem-ok-symbolic" : "emoji-flags-symbolic", Gtk::ICON_SIZE_MENU);
    icono->set_pixel_size(12);
    marca.pack_start(*icono, false, false);
    marca.pack_start(etiqueta(cerrada ? "Tarea completada" : "Tarea", {"zavilo-marca-de-tarea"}), false, false);
  }
  if (!e_.acciones.onTaskMarkTap) return marca;
  // The mark opens the task it stands for.
  marca.set_name("");
  auto* zona = Gtk::make_managed<ZonaActivable>();
  zona->set_name("marca-de-tarea");
  zona->add(marca);
  // The keyboard and the pointer are wired separately, both to the same action, with a spoken
  // label that tells open from closed.
  activableConTeclado(*zona, cerrada ? "Abrir la tarea completada" : "Abrir la tarea", e_.acciones.onTaskMarkTap);
  alTocar(*zona, e_.acciones.onTaskMarkTap);
  return *zona;
}

// Null stands for each way of having no place to show: no builder, no state in the message, a
// state that cannot be read, or a builder that gives nothing. `marcaDeTarea` treats them alike.
Gtk::Widget* ChatMessageBubble::lugarDeLaTarea() {
  const Message& m = e_.message;
  if (!e_.ubicacionDeTarea || !m.milestoneEstado) return nullptr;
  const std::optional<UbicacionDeTarea> ubicacion = UbicacionDeTarea::fromJson(&*m.milestoneEstado);
  if (!ubicacion) return nullptr;
  const ZaviloColors colores = coloresDelTema(*this);
  // The view is told the background it will stand on, which differs between own and others'
  // bubbles. The colours are read at this moment, so a change of theme shows only once the mark is
  // built again.
  Gtk::Widget* vista = e_.ubicacionDeTarea(*ubicacion, m.isMe.value_or(false) ? colores.bubbleMine : colores.bubble);
  if (!vista) return nullptr;
  // Keeps a long place name from widening the footer, and the bubble with it, beyond 190 px.
  auto& limite = *Gtk::make_managed<AnchoLimitado>(190);
  limite.set_name("burbuja-estado-de-tarea");
  limite.add(*vista);
  return &limite;
}

Gtk::Widget& ChatMessageBubble::leerMas() {
  auto& enlace = etiqueta("Leer más", {"zavilo-leer-mas"});
  auto* zona = Gtk::make_managed<ZonaActivable>();
  zona->set_name("leer-mas");
  zona->set_halign(Gtk::ALIGN_START);
  // The words are small, so the zone around them is 44 px tall to give a finger enough to hit; the
  // label is centred in it.
  zona->set_size_request(-1, 44);
  enlace.set_valign(Gtk::ALIGN_CENTER);
  zona->add(enlace);
  auto abrir = [this] {
    // The text is marked open before the screen is told. The rebuild that follows asks whether
    // this id is open, and in the opposite order it could find the text still folded.
    feed::abrirTexto(e_.message.id);
    if (e_.acciones.onLeerMas) e_.acciones.onLeerMas();
  };
  activableConTeclado(*zona, "Leer más", abrir);
  alTocar(*zona, abrir);
  return *zona;
}

// Works out what the footer draws, for a new footer and for a refill alike. A tick that can retry
// is not drawn but handed out through `reintenta`, so that the caller can make a button of it.
VistaDePie ChatMessageBubble::vistaDePie(bool completo, std::optional<feed::TickDeEstado>& reintenta) const {
  const Message& m = e_.message;
  VistaDePie vista;
  vista.hora = clockLabel(m.createdAtMs, m.time, e_.zona);
  vista.editado = completo && m.edited.value_or(false);
  vista.destacado = m.starred.value_or(false);
  if (m.isMe.value_or(false)) {
    feed::TickDeEstado tick = feed::tickDe(m);
    // An own message gets its tick in one place only. If it can be tapped and there is a retry
    // action, it goes to `reintenta` and `vista.tick` stays empty; without the action the same
    // tick is just drawn.
    if (tick.tocable && e_.acciones.onRetry) reintenta = std::move(tick);
    else vista.tick = std::move(tick);
  }
  return vista;
}

Gtk::Widget& ChatMessageBubble::pie(bool completo) {
  const Message& m = e_.message;
  std::optional<feed::TickDeEstado> reintenta;
  // `vistaDePie` fills `reintenta` while the drawing is being made, so the tests below must come
  // after this line.
  auto& dibujo = *Gtk::make_managed<PieDibujado>(vistaDePie(completo, reintenta));
  const bool conMarca = completo && m.isMilestone.value_or(false);
  // Most footers are drawn whole: no row around them.
  if (!conMarca && !reintenta) return dibujo;
  auto& fila = caja(Gtk::ORIENTATION_HORIZONTAL, static_cast<int>(feed::kSeparacionDelPie));
  fila.set_name("pie-con-controles");
  if (conMarca) fila.pack_start(marcaDeTarea(), false, false, 2);
  fila.pack_start(dibujo, false, false);
  if (reintenta) fila.pack_start(tickQueReintenta(*reintenta), false, false);
  return fila;
}

Gtk::Widget& ChatMessageBubble::tickQueReintenta(const feed::TickDeEstado& tick) {
  auto* boton = Gtk::make_managed<Gtk::Button>();
  boton->set_image_from_icon_name("dialog-error-symbolic", Gtk::ICON_SIZE_MENU);
  boton->get_style_context()->add_class("zavilo-tick-fallido");
  boton->set_name("tick-reintentar");
  boton->set_relief(Gtk::RELIEF_NONE);
  // The button has only an icon, so a screen reader depends on this name to say what happened.
  boton->get_accessible()->set_name(tick.etiqueta);
  // The action is connected without a check: `vistaDePie` hands out a tick to retry only when
  // `onRetry` is set.
  boton->signal_clicked().connect(e_.acciones.onRetry);
  return *boton;
}

// Shared by `cita` and `rellenar`, so a quote reads the same built or refilled. A quoted message
// with no sender is titled "Mensaje", which keeps the first line from being empty.
std::pair<std::string, std::string> ChatMessageBubble::textosDeCita(const Json& citado) {
  const std::string remitente = json::text(citado, "sender");
  return {remitente.empty() ? "Mensaje" : remitente,
          vistaPreviaDeMensaje(json::optionalText(citado, "type"), json::text(citado, "text")).texto};
}

Gtk::Widget& ChatMessageBubble::cita(const Json& citado, LineasDeCita* lineas) {
  const auto [titulo, texto] = textosDeCita(citado);
  auto& columna = tituloYTexto(titulo, "zavilo-remitente", texto, "zavilo-vista-previa", 1);
  columna.get_style_context()->add_class("zavilo-cita");
  // Only a caller that may refill the quote later asks for its labels; the sticker passes nothing.
  // The labels belong to the column, so the pointers are good only while it lives.
  if (lineas) {
    const auto hijos = columna.get_children();
    *lineas = {dynamic_cast<Gtk::Label*>(hijos.at(0)), dynamic_cast<Gtk::Label*>(hijos.at(1))};
  }
  auto* zona = Gtk::make_managed<Gtk::EventBox>();
  zona->set_name("cita-de-respuesta");
  zona->add(columna);
  // The quote reaches the message the bubble's message replies to when tapped.
  if (!json::text(citado, "id").empty() && e_.acciones.onQuoteTap) {
    // The id is looked up at the tap instead of being captured. `citado` refers to the inputs of
    // this build, and after a refill it would no longer be the quoted message on screen.
    alTocar(*zona, [this] {
      if (e_.acciones.onQuoteTap && e_.message.replyTo) e_.acciones.onQuoteTap(json::text(*e_.message.replyTo, "id"));
    });
  }
  return *zona;
}

Gtk::Widget& ChatMessageBubble::avisoDeFallo() {
  const Message& m = e_.message;
  auto& columna = caja(Gtk::ORIENTATION_VERTICAL, 0);
  // A cancelled message changes what is spoken and nothing else: its reason is read alone, while
  // other failures are introduced by "No se envió: ".
  const bool cancelado = m.fallo && m.fallo->codigo == CodigoDeFallo::cancelado;
  // A failure with no text, or a message with no failure recorded, gets a general reason, so the
  // line is never blank.
  const std::string motivo = m.fallo && !m.fallo->texto.empty() ? m.fallo->texto : "No se pudo enviar";
  auto& razon = etiqueta(motivo, {"zavilo-motivo"});
  razon.set_name("motivo-del-fallo");
  razon.set_line_wrap(true);
  razon.set_lines(2);
  razon.set_ellipsize(Pango::ELLIPSIZE_END);
  // Without a cap the label would ask for the width of its whole text, and a long reason would
  // stretch a bubble that holds a short message.
  razon.set_max_width_chars(30);
  razon.get_accessible()->set_name(cancelado ? motivo : "No se envió: " + motivo);
  razon.get_accessible()->set_description("Tocá para ver el detalle");
  // A tap on the reason opens the whole failure, with its actions.
  auto* linea = Gtk::make_managed<ZonaActivable>();
  linea->set_name("linea-de-fallo");
  linea->add(razon);
  // The window is looked up at the tap, since the line is in no window yet while it is being
  // built. The failure and the actions are also read then, from `e_`.
  auto detalle = [this, linea] {
    verDetalleDeFallo(dynamic_cast<Gtk::Window*>(linea->get_toplevel()), e_.message.fallo, e_.acciones.onRetry,
                      e_.acciones.onDiscard);
  };
  activableConTeclado(*linea, razon.get_accessible()->get_name(), detalle);
  linea->get_accessible()->set_description("Ver el detalle del fallo");
  alTocar(*linea, detalle);
  columna.pack_start(*linea, false, false, 4);
  auto& acciones = caja(Gtk::ORIENTATION_HORIZONTAL, 4);
  // Builds one button of the row and packs it, so the order of the calls below is the order on
  // screen. An empty action is not connected, though its button still shows.
  auto accion = [&](const char* clave, const char* texto, bool principal, const std::function<void()>& hacer) {
    auto* boton = Gtk::make_managed<Gtk::Button>(texto);
    boton->set_name(clave);
    boton->get_style_context()->add_class("zavilo-accion-de-fallo");
    if (principal) boton->get_style_context()->add_class("zavilo-principal");
    if (hacer) boton->signal_clicked().connect(hacer);
    acciones.pack_start(*boton, false, false);
  };
  // Retrying is offered only for a failure that allows it, while "Quitar" is on every failed
  // bubble.
  if (feed::reintentable(m)) accion("reintentar-envio", "Reintentar", true, e_.acciones.onRetry);
  accion("quitar-envio", "Quitar", false, e_.acciones.onDiscard);
  columna.pack_start(acciones, false, false);
  return columna;
}

Gtk::Widget& ChatMessageBubble::botonAlCostado() {
  const bool reintentar = feed::reintentable(e_.message);
  auto* boton = Gtk::make_managed<Gtk::Button>();
  boton->set_name("reintentar-al-costado");
  boton->set_image_from_icon_name(reintentar ? "view-refresh-symbolic" : "dialog-warning-symbolic",
                                  Gtk::ICON_SIZE_LARGE_TOOLBAR);
  boton->get_style_context()->add_class("zavilo-reintentar-al-costado");
  // Centred so that it keeps its round shape beside a tall bubble, instead of being stretched to
  // its height.
  boton->set_valign(Gtk::ALIGN_CENTER);
  boton->set_tooltip_text(reintentar ? "Reintentar" : "Por qué no se envió");
  boton->get_accessible()->set_name(reintentar ? "Reintentar envío" : "No se envió. Ver por qué");
  if (e_.acciones.onRetry) boton->signal_clicked().connect(e_.acciones.onRetry);
  return *boton;
}

Gtk::Widget& burbujaDeRespaldo(const Message& mensaje) {
  // This widget is made without a `ChatMessageBubble`, whose constructor installs the style, so it
  // has to do so itself.
  instalarEstiloDelFeed();
  const auto textos = feed::textosDeRespaldo(mensaje);
  const bool propio = mensaje.isMe.value_or(false);
  auto& fila = caja(Gtk::ORIENTATION_HORIZONTAL, 8);
  fila.set_name("burbuja-de-respaldo");
  fila.get_style_context()->add_class("zavilo-respaldo");
  if (propio) fila.get_style_context()->add_class("zavilo-propia");
  fila.set_halign(propio ? Gtk::ALIGN_END : Gtk::ALIGN_START);
  auto* icono = Gtk::make_managed<Gtk::Image>();
  icono->set_from_icon_name("dialog-question-symbolic", Gtk::ICON_SIZE_LARGE_TOOLBAR);
  icono->set_pixel_size(22);
  fila.pack_start(*icono, false, false);
  // The texts take the width the icon leaves. The title is cut at one line and the subtitle at
  // two, so the row's height stays bounded however long they are.
  fila.pack_start(tituloYTexto(textos.titulo, "zavilo-titulo", textos.subtitulo, "zavilo-subtitulo", 0), true, true);
  return fila;
}

}  // namespace zavilo
