/*
 * Builds the part of a ticket's detail that deals with questions, and rebuilds it whole when its
 * state changes. construir reads the task, the callbacks, the sending flag and the last error, and
 * picks between a link to the origin, the answer, a notice or the form. responder drives the form:
 * it raises the flag, rebuilds, awaits the callback, then records the outcome and rebuilds again.
 * Typed text survives these rebuilds through borrador_, which construir fills from the old field
 * before dropping it.
 */
#include "features/tareas/presentation/widgets/detalle/seccion_de_pregunta.h"

#include <glibmm/markup.h>
#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"
#include "core/utils/utf16.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/tareas/presentation/widgets/detalle/piezas_de_ticket.h"
#include "features/workspace/domain/models/tipo_de_ticket.h"

namespace zavilo {
namespace {

constexpr int kLargoMaximo = 4000;

Gtk::Image& icono(const std::string& nombre, const char* clase) {
  auto& imagen = *Gtk::make_managed<Gtk::Image>();
  imagen.set_from_icon_name(nombre, Gtk::ICON_SIZE_BUTTON);
  imagen.set_pixel_size(18);
  if (clase) imagen.get_style_context()->add_class(clase);
  return imagen;
}

Gtk::Label& texto(const std::string& contenido, const char* clase) {
  auto& etiqueta = *Gtk::make_managed<Gtk::Label>(contenido);
  etiqueta.set_xalign(0);
  etiqueta.set_line_wrap(true);
  if (clase) etiqueta.get_style_context()->add_class(clase);
  return etiqueta;
}

}  // namespace

bool SeccionDePregunta::aplica(const Json& tarea) {
  if (tipoDeTicketDe(tarea) == TipoDeTicket::pregunta) return true;
  // Other types count only when their "question" parses as a linked ticket, the same test
  // construir makes before it calls enlace.
  const Json* pregunta = json::find(tarea, "question");
  return pregunta != nullptr && TicketEnlazado::de(*pregunta).has_value();
}

SeccionDePregunta::SeccionDePregunta(Json tarea, Responder onResponder, AbrirEnlazada onAbrirEnlazada)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      tarea_(std::move(tarea)),
      onResponder_(std::move(onResponder)),
      onAbrirEnlazada_(std::move(onAbrirEnlazada)) {
  instalarEstiloDelTicket();
  construir();
}

void SeccionDePregunta::ponerTarea(Json tarea) {
  // An equal task is ignored because a rebuild makes a new text field, which would cost the user
  // the focus and the cursor position.
  if (tarea == tarea_) return;
  tarea_ = std::move(tarea);
  construir();
}

void SeccionDePregunta::construir() {
  // Saved before the field goes; without this, a task update in the middle of typing would bring
  // back an older draft.
  if (campo_) borrador_ = campo_->texto();
  // These point at widgets of the form about to be emptied out, and the branches without a form
  // leave them null. actualizarBotones and responder take a null campo_ to mean that there is no
  // form.
  campo_ = nullptr;
  responder_ = responderYCrear_ = nullptr;
  vaciar(*this);
  if (tipoDeTicketDe(tarea_) != TipoDeTicket::pregunta) {
    const Json* origen = json::find(tarea_, "question");
    if (origen && TicketEnlazado::de(*origen))
      pack_start(enlace("help-about-symbolic", "Nació de la pregunta", *origen, "pregunta-de-origen"), Gtk::PACK_SHRINK);
    show_all();
    return;
  }
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  caja.set_name("seccion-pregunta");
  caja.get_style_context()->add_class("seccion-pregunta");
  // An existing answer wins over the form, even when onResponder_ is set.
  const std::optional<RespuestaDePregunta> respuesta = RespuestaDePregunta::de(tarea_);
  auto& cabeza = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  cabeza.pack_start(icono("help-about-symbolic", "pregunta-icono"), Gtk::PACK_SHRINK);
  cabeza.pack_start(texto(respuesta ? "Pregunta respondida" : "Pregunta sin responder", "seccion-pregunta-estado"),
                    Gtk::PACK_EXPAND_WIDGET);
  caja.pack_start(cabeza, Gtk::PACK_SHRINK);
  if (respuesta) {
    Gtk::Label& dicho = texto(respuesta->text, nullptr);
    dicho.set_name("pregunta-respuesta");
    dicho.set_selectable(true);
    dicho.set_margin_top(8);
    caja.pack_start(dicho, Gtk::PACK_SHRINK);
    if (!respuesta->byName.empty()) {
      Gtk::Label& quien = texto("Respondió " + respuesta->byName, "tarea-creador");
      quien.set_margin_top(4);
      caja.pack_start(quien, Gtk::PACK_SHRINK);
    }
    const Json* creada = json::find(tarea_, "answerTask");
    if (creada && TicketEnlazado::de(*creada))
      caja.pack_start(enlace("list-add-symbolic", "Tarea creada con la respuesta", *creada, "pregunta-tarea-creada"),
                      Gtk::PACK_SHRINK);
  } else if (!onResponder_) {
    Gtk::Label& nadie = texto("Todavía nadie la respondió.", "tarea-creador");
    nadie.set_margin_top(4);
    caja.pack_start(nadie, Gtk::PACK_SHRINK);
  } else {
    campo_ = Gtk::make_managed<CampoDeVariasLineas>("Escribí la respuesta", 2, 6);
    campo_->set_name("pregunta-campo-respuesta");
    campo_->vista().get_accessible()->set_name("Escribí la respuesta");
    // Filled before the changed handler is connected, so restoring a draft does not run it; the
    // call to actualizarBotones further down sets the buttons instead.
    campo_->ponerTexto(borrador_);
    // A rebuild while an answer is on its way, for example through ponerTarea, must keep the field
    // locked.
    campo_->set_sensitive(!enviando_);
    campo_->set_margin_top(8);
    campo_->vista().get_buffer()->signal_changed().connect([this] {
      auto buffer = campo_->vista().get_buffer();
      // At most 4000 characters, without a counter.
      if (buffer->get_char_count() > kLargoMaximo) {
        // The erase emits changed again, and that nested run refreshes the buttons, hence the
        // return. With 4100 characters in the buffer, the last 100 go.
        buffer->erase(buffer->get_iter_at_offset(kLargoMaximo), buffer->end());
        return;
      }
      actualizarBotones();
    });
    caja.pack_start(*campo_, Gtk::PACK_SHRINK);
    Gtk::FlowBox& botones = filaQueEnvuelve(8, 8);
    botones.set_margin_top(8);
    responder_ = Gtk::make_managed<Gtk::Button>("Responder");
    responder_->set_name("pregunta-responder");
    responder_->get_style_context()->add_class("zavilo-lleno");
    responder_->signal_clicked().connect([this] { spawn(responder(false), "[pregunta] "); });
    responderYCrear_ = Gtk::make_managed<Gtk::Button>("Responder y crear tarea");
    responderYCrear_->set_name("pregunta-responder-y-crear");
    responderYCrear_->set_image_from_icon_name("list-add-symbolic", Gtk::ICON_SIZE_BUTTON);
    responderYCrear_->set_always_show_image(true);
    responderYCrear_->get_style_context()->add_class("zavilo-borde");
    responderYCrear_->signal_clicked().connect([this] { spawn(responder(true), "[pregunta] "); });
    agregarEnFila(botones, *responder_);
    agregarEnFila(botones, *responderYCrear_);
    caja.pack_start(botones, Gtk::PACK_SHRINK);
    actualizarBotones();
    // The message is kept outside the widgets, so it stays through rebuilds until the next attempt
    // resets it.
    if (error_) {
      Gtk::Label& error = texto(*error_, "zavilo-error");
      error.set_name("pregunta-error");
      error.set_margin_top(8);
      caja.pack_start(error, Gtk::PACK_SHRINK);
    }
  }
  pack_start(caja, Gtk::PACK_SHRINK);
  show_all();
}

void SeccionDePregunta::actualizarBotones() {
  if (!campo_) return;
  const bool listo = !trim(campo_->texto()).empty() && !enviando_;
  if (responder_) responder_->set_sensitive(listo);
  if (responderYCrear_) responderYCrear_->set_sensitive(listo);
}

Gtk::Widget& SeccionDePregunta::enlace(const std::string& nombreDeIcono, const std::string& rotulo, const Json& valor,
                                       const std::string& clave) {
  // Dereferenced without a check: the caller must already have made sure that valor parses.
  const TicketEnlazado enlazado = *TicketEnlazado::de(valor);
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  fila.pack_start(icono(nombreDeIcono, "zavilo-acento"), Gtk::PACK_SHRINK);
  auto& etiqueta = *Gtk::make_managed<Gtk::Label>();
  // Both texts are escaped because set_markup parses them; a title such as "A < B" would otherwise
  // break the markup.
  etiqueta.set_markup("<span foreground=\"" + hexDelTema(*this, "inkMuted", 0xFF6B6B6B) + "\">" +
                      Glib::Markup::escape_text(rotulo + ": ") + "</span><b>" +
                      Glib::Markup::escape_text(enlazado.title) + "</b>");
  etiqueta.set_lines(2);
  etiqueta.set_line_wrap(true);
  etiqueta.set_ellipsize(Pango::ELLIPSIZE_END);
  etiqueta.set_xalign(0);
  fila.pack_start(etiqueta, Gtk::PACK_EXPAND_WIDGET);
  fila.set_margin_top(8);
  fila.set_margin_bottom(8);
  // Without a callback the bare row is returned, with no arrow or button. The name in clave goes
  // on the outer widget in both cases.
  if (!onAbrirEnlazada_) {
    fila.set_name(clave);
    return fila;
  }
  fila.pack_start(icono("go-next-symbolic", "zavilo-apagado"), Gtk::PACK_SHRINK);
  auto& boton = *Gtk::make_managed<Gtk::Button>();
  boton.set_name(clave);
  boton.set_relief(Gtk::RELIEF_NONE);
  boton.set_size_request(-1, 44);
  boton.get_accessible()->set_name(rotulo + ": " + enlazado.title);
  boton.add(fila);
  boton.signal_clicked().connect([this, id = enlazado.id] { onAbrirEnlazada_(id); });
  return boton;
}

Task<> SeccionDePregunta::responder(bool crearTarea) {
  // The flag turns away a second send while the first is still waiting.
  if (!onResponder_ || !campo_ || enviando_) co_return;
  const std::string texto(trim(campo_->texto()));
  if (texto.empty()) co_return;
  // Taken before the wait, since the section may be destroyed during it; afterwards no member may
  // be touched until the token has been checked.
  const AliveToken vivo = vida_.token();
  enviando_ = true;
  error_.reset();
  construir();
  bool ok = false;
  try {
    ok = co_await onResponder_(texto, crearTarea);
  } catch (...) {
    // An exception leaves ok false, so it ends in the same message as a refused answer.
    debugLog("[pregunta] ", "no se pudo responder: " + describeError(std::current_exception()));
  }
  if (!vivo) co_return;
  enviando_ = false;
  if (ok) {
    borrador_.clear();
    // construir copies the field back into borrador_, so clearing the draft alone would bring the
    // sent text back. The field may be gone if an answered task arrived during the wait.
    if (campo_) campo_->ponerTexto("");
  } else {
    error_ = "No se pudo enviar la respuesta. Probá de nuevo.";
  }
  construir();
}

}  // namespace zavilo
