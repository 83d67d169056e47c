/*
 * Collects a new poll in a full-screen form and hands it back through the navigator. opciones_
 * holds the option texts and their order, and the rows only mirror it: an edit reaches opciones_
 * first, then sincronizar() brings the rows in line and refrescar() judges the send button again.
 * Rows are tied to options by serial, since positions shift as options come, go and move. The
 * closing time lives in cierre_: elegirCierre() asks for it and mostrarCierre() shows it. Idle
 * calls and pickers can outlast the form, so they check a token of vida_ before touching it.
 */
#include "features/workspace/presentation/widgets/formularios/crear_encuesta_screen.h"

#include <glibmm/main.h>

#include <algorithm>

#include "core/navegacion/navegacion_segura.h"
#include "core/navegacion/navegador.h"
#include "core/widgets/asa_de_orden.h"
#include "core/widgets/limite_utf16.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/workspace/presentation/formularios/fechas_de_formulario.h"
#include "features/workspace/presentation/widgets/formularios/piezas_de_formulario.h"
#include "features/workspace/presentation/widgets/selectores/calendario_dialog.h"
#include "features/workspace/presentation/widgets/selectores/hora_dialog.h"
#include "features/workspace/presentation/widgets/selectores/piezas.h"

namespace zavilo {
namespace {

using formularios::ControlDeOpcion;

constexpr const char* kTag = "[encuesta] ";
// Given both to the field and to its counter, which have to agree on the limit.
constexpr int kMaximoDePregunta = 255;
constexpr int kMaximoDeOpcion = 100;

}  // namespace

// The clock is kept by reference and read again whenever the closing date is chosen, so it must
// outlive the form.
CrearEncuestaScreen::CrearEncuestaScreen(const Clock& reloj)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), reloj_(reloj) {
  set_name("crear-encuesta");
  pack_start(selectores::barraSuperior("Crear encuesta", "Atrás", [this] { cerrarSiSigueAbierta(*this); }),
             Gtk::PACK_SHRINK);
  auto& columna = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  columna.set_border_width(16);
  // Room under the last control, so the send button never covers it.
  columna.set_margin_bottom(96 - 16);
  columna.pack_start(formularios::encabezado("Pregunta"), Gtk::PACK_SHRINK);
  pregunta_ = &formularios::campo("Hacé una pregunta", "encuesta-pregunta", kMaximoDePregunta);
  pregunta_->signal_changed().connect([this] { refrescar(); });
  columna.pack_start(*pregunta_, Gtk::PACK_SHRINK);
  columna.pack_start(contadorUtf16(*pregunta_, kMaximoDePregunta), Gtk::PACK_SHRINK);
  columna.pack_start(formularios::encabezado("Opciones"), Gtk::PACK_SHRINK);
  lista_.set_name("encuesta-opciones");
  columna.pack_start(lista_, Gtk::PACK_SHRINK);
  columna.pack_start(formularios::encabezado("Ajustes de la encuesta"), Gtk::PACK_SHRINK);
  columna.pack_start(formularios::filaConInterruptor("Permitir varias respuestas", "encuesta-varias", varias_,
                                                     [this](bool si) { varias_ = si; }),
                     Gtk::PACK_SHRINK);
  columna.pack_start(formularios::filaConInterruptor("Ocultar quién votó", "encuesta-ocultar", ocultarVotantes_,
                                                     [this](bool si) { ocultarVotantes_ = si; }),
                     Gtk::PACK_SHRINK);
  auto& nota = formularios::encabezado("Se ve cuántos votaron cada opción, no quiénes.");
  nota.set_margin_top(0);
  columna.pack_start(nota, Gtk::PACK_SHRINK);
  columna.pack_start(filaDeCierre(), Gtk::PACK_SHRINK);
  pack_start(formularios::cuerpo(columna, enviar_, "encuesta-enviar", [this] { enviar(); }, 640),
             Gtk::PACK_EXPAND_WIDGET);
  // Makes the rows for the fields opciones_ starts with; nothing else fills lista_ while the form
  // is being built.
  sincronizar();
  refrescar();
  show_all();
  // Comes after show_all(), which would leave the date subtitle visible although no closing time
  // is set yet.
  mostrarCierre();
  formularios::enfocarAlAbrir(*pregunta_);
}

// Reads pregunta_ unchecked, so the constructor has to create that field before the first
// refrescar(), which calls this.
NuevaEncuesta CrearEncuestaScreen::encuesta() const {
  return NuevaEncuesta(pregunta_->get_text(), opciones_.textos(), varias_, ocultarVotantes_, cierre_);
}

// Builds the row without placing it: sincronizar() packs it on finding it has no parent. The
// handlers capture the serial and look the row up again, because the row may have been erased by
// the time a signal or idle call arrives. The reference returned stays good while other rows are
// added, as std::map does not move its elements.
CrearEncuestaScreen::Fila& CrearEncuestaScreen::filaNueva(int serial) {
  Fila& fila = filas_[serial];
  fila.caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  fila.campo = &formularios::campo("+ Agregar", "", kMaximoDeOpcion);
  fila.campo->set_activates_default(false);
  fila.campo->signal_changed().connect([this, serial] {
    auto es = filas_.find(serial);
    if (es == filas_.end()) return;
    // The model takes the text before the rows are compared with it, so that a field or control
    // which depends on this text appears at the same keystroke.
    opciones_.escribir(serial, es->second.campo->get_text());
    sincronizar();
    refrescar();
  });
  // Leaving the field, by whatever means and whether or not the window is
  // the active one: its window's focus moved elsewhere.
  fila.campo->property_is_focus().signal_changed().connect([this, serial] {
    auto es = filas_.find(serial);
    // The property notifies on gaining the focus as well as on losing it; only the loss goes on to
    // salir().
    if (es == filas_.end() || es->second.campo->is_focus()) return;
    despues([this, serial] {
      if (opciones_.salir(serial)) sincronizar();
    });
  });
  // "next": Enter goes on to the following field.
  fila.campo->signal_activate().connect([this, serial] {
    const std::size_t i = opciones_.posicionDe(serial);
    // In the last field there is nothing to go on to, and Enter does nothing.
    if (i + 1 < opciones_.campos().size()) filas_[opciones_.campos()[i + 1].serial].campo->grab_focus();
  });
  fila.caja->pack_start(*fila.campo, Gtk::PACK_EXPAND_WIDGET);
  fila.final = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  // Keeps the room of a control even while the row has none, so the text fields line up from row
  // to row.
  fila.final->set_size_request(44, -1);
  fila.caja->pack_start(*fila.final, Gtk::PACK_SHRINK);
  fila.caja->show_all();
  return fila;
}

// Works in two passes: rows whose serial has left the model go first, then the fields are walked
// in order, reusing or making a row for each. Rows that stay keep their widgets, and with them the
// caret and focus of a field being typed in.
void CrearEncuestaScreen::sincronizar() {
  const auto& campos = opciones_.campos();
  for (auto es = filas_.begin(); es != filas_.end();) {
    const bool sigue = opciones_.posicionDe(es->first) < campos.size();
    if (sigue) {
      ++es;
      continue;
    }
    // The box is managed, so leaving the list destroys it with its field; the entry holding those
    // pointers is erased right after.
    lista_.remove(*es->second.caja);
    es = filas_.erase(es);
  }
  for (std::size_t i = 0; i < campos.size(); ++i) {
    const int serial = campos[i].serial;
    Fila& fila = filas_.count(serial) ? filas_[serial] : filaNueva(serial);
    if (!fila.caja->get_parent()) lista_.pack_start(*fila.caja, Gtk::PACK_SHRINK);
    // Walking upwards, places 0 to i-1 are already settled. To turn A, B, C into C, A, B, the
    // first turn moves C to place 0, and A and B then stand at 1 and 2 already.
    lista_.reorder_child(*fila.caja, static_cast<int>(i));
    fila.caja->set_name(campos[i].clave());
    fila.campo->set_name("encuesta-campo-" + std::to_string(i));
    // The trailing control follows the field's text and place.
    const ControlDeOpcion control = opciones_.controlEn(i);
    // The control's own name records its kind and place, so comparing names tells whether it still
    // fits: a handle called "encuesta-mover-1" is replaced once its row stands at 2. An empty name
    // stands for no control.
    const std::string actual = fila.final->get_children().empty() ? "" : fila.final->get_children()[0]->get_name();
    const std::string buscado = control == ControlDeOpcion::mover    ? "encuesta-mover-" + std::to_string(i)
                                : control == ControlDeOpcion::quitar ? "encuesta-quitar-" + std::to_string(i)
                                                                     : "";
    if (actual == buscado) continue;
    vaciar(*fila.final);
    if (control == ControlDeOpcion::mover) {
      // The callback holds the serial and not i, so the move starts from wherever the option
      // stands when it is dragged.
      auto& asa = *Gtk::make_managed<AsaDeOrden>("Mover opción", i, campos.size(), *fila.caja, 6,
                                                 [this, serial](int pasos) { mover(serial, pasos); });
      asa.set_name(buscado);
      asa.set_tooltip_text("Mover opción");
      asa.set_size_request(44, 44);
      fila.final->pack_start(asa, Gtk::PACK_EXPAND_WIDGET);
    } else if (control == ControlDeOpcion::quitar) {
      auto& quitar = *Gtk::make_managed<Gtk::Button>();
      quitar.set_name(buscado);
      quitar.set_image_from_icon_name("window-close-symbolic");
      quitar.set_relief(Gtk::RELIEF_NONE);
      quitar.set_tooltip_text("Quitar opción");
      quitar.get_accessible()->set_name("Quitar opción");
      // Put off because sincronizar() destroys this very button along with its row.
      quitar.signal_clicked().connect([this, serial] {
        despues([this, serial] {
          opciones_.quitar(serial);
          sincronizar();
          refrescar();
        });
      });
      fila.final->pack_start(quitar, Gtk::PACK_EXPAND_WIDGET);
    }
    fila.final->show_all();
  }
}

// The token is taken now and tested when the idle call runs; if the form has gone in between,
// `cambio` is dropped, as the `this` it captured no longer points to anything.
void CrearEncuestaScreen::despues(std::function<void()> cambio) {
  Glib::signal_idle().connect_once([vida = vida_.token(), cambio = std::move(cambio)] {
    if (vida) cambio();
  });
}

// Moves an option by `pasos` places, negative for up, stopping at either end. With four options,
// one at place 1 moved by 1 goes to 2 and calls reordenar(1, 3); moved by -1 it calls reordenar(1,
// 0); moved by 5 it is held at 3 and calls reordenar(1, 4).
void CrearEncuestaScreen::mover(int serial, int pasos) {
  const std::size_t desde = opciones_.posicionDe(serial);
  const long ultimo = static_cast<long>(opciones_.campos().size()) - 1;
  const long destino = std::clamp<long>(static_cast<long>(desde) + pasos, 0, ultimo);
  if (destino == static_cast<long>(desde)) return;
  // A drop position: one place down is two rows on, counted before the move.
  opciones_.reordenar(desde, static_cast<std::size_t>(destino > static_cast<long>(desde) ? destino + 1 : destino));
  sincronizar();
  refrescar();
  // The keyboard goes on with the moved row's handle.
  const Fila& fila = filas_[serial];
  // A new place means a new name, for which sincronizar() swaps the handle for a fresh widget, so
  // the focus has to be given again. A row left without a control takes none.
  const auto hijos = fila.final->get_children();
  if (!hijos.empty()) hijos[0]->grab_focus();
}

Gtk::Widget& CrearEncuestaScreen::filaDeCierre() {
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto& textos = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto& titulo = *Gtk::make_managed<Gtk::Label>("Fijar fecha de cierre");
  titulo.set_xalign(0);
  textos.pack_start(titulo, Gtk::PACK_SHRINK);
  subtituloDeCierre_.set_name("encuesta-cierre-fecha");
  subtituloDeCierre_.set_relief(Gtk::RELIEF_NONE);
  subtituloDeCierre_.set_halign(Gtk::ALIGN_START);
  subtituloDeCierre_.get_style_context()->add_class("dim-label");
  // Pressing the date shown opens the pickers again, with cierre_ as a starting point for the
  // proposal.
  subtituloDeCierre_.signal_clicked().connect([this] { spawn(elegirCierre(), kTag); });
  textos.pack_start(subtituloDeCierre_, Gtk::PACK_SHRINK);
  fila.pack_start(textos, Gtk::PACK_EXPAND_WIDGET);
  interruptorDeCierre_.set_name("encuesta-cierre");
  interruptorDeCierre_.set_valign(Gtk::ALIGN_CENTER);
  interruptorDeCierre_.get_accessible()->set_name("Fijar fecha de cierre");
  // Notifies also when mostrarCierre() sets the switch from code; without the flag, showing a
  // chosen date would open the pickers again. Turning it on stores nothing by itself: cierre_
  // changes only once a day is picked.
  interruptorDeCierre_.property_active().signal_changed().connect([this] {
    if (mostrandoCierre_) return;
    if (interruptorDeCierre_.get_active()) {
      spawn(elegirCierre(), kTag);
    } else {
      cierre_.reset();
      mostrarCierre();
    }
  });
  fila.pack_end(interruptorDeCierre_, Gtk::PACK_SHRINK);
  return fila;
}

// Asks for the day, then the hour. The form may be closed while either picker is open, so the
// token is tested after each wait, before any member is used.
Task<> CrearEncuestaScreen::elegirCierre() {
  auto vida = vida_.token();
  // Read once, so that the proposal, the days on offer and the final result are all worked out
  // from the same instant, however long the pickers stay open.
  const std::int64_t ahora = reloj_.nowMs();
  const std::int64_t propuesta = formularios::propuestaDeCierre(cierre_, ahora);
  const CivilTime p = localCivil(propuesta);
  const auto fecha = co_await mostrarCalendario(*this, FechaLocal{p.year, p.month, p.day, p.hour, p.minute}, reloj_,
                                                formularios::opcionesDeFecha("Fecha de cierre",
                                                                             formularios::diasDeCierre(ahora)));
  if (!vida) co_return;
  if (!fecha) {
    // Cancelled: the switch goes back to what the form holds.
    mostrarCierre();
    co_return;
  }
  const auto hora = co_await mostrarSelectorDeHora(*this, p.hour, p.minute, {"Hora de cierre", "Cancelar", "Listo"});
  if (!vida) co_return;
  std::optional<formularios::HoraYMinuto> elegida;
  if (hora) elegida = formularios::HoraYMinuto{hora->hora, hora->minuto};
  // Dismissing the hour picker does not cancel the choice: the day is still used, with `elegida`
  // empty and the proposal passed along.
  cierre_ = formularios::cierreElegido({fecha->anio, fecha->mes, fecha->dia}, elegida, propuesta, ahora);
  mostrarCierre();
}

// Makes the switch and subtitle follow cierre_, which also undoes a switch turned on and then
// cancelled. The flag surrounds set_active() alone, since the notification arrives before that
// call returns.
void CrearEncuestaScreen::mostrarCierre() {
  mostrandoCierre_ = true;
  interruptorDeCierre_.set_active(cierre_.has_value());
  mostrandoCierre_ = false;
  subtituloDeCierre_.set_visible(cierre_.has_value());
  if (cierre_) {
    const std::string texto = "Cierra el " + formularios::textoDeFecha(*cierre_);
    subtituloDeCierre_.set_label(texto);
    subtituloDeCierre_.get_accessible()->set_name(texto);
  }
  refrescar();
}

void CrearEncuestaScreen::refrescar() {
  formularios::ponerEnviable(enviar_, encuesta().valida(), "Enviar encuesta", "Escribí la pregunta y dos opciones");
}

// Builds and checks the poll afresh instead of relying on the button's state; an incomplete one
// leaves the form open.
void CrearEncuestaScreen::enviar() {
  NuevaEncuesta nueva = encuesta();
  if (nueva.valida()) cerrarSiSigueAbierta(*this, std::move(nueva));
}

// Without a navigator around `contexto` no form is made, and the caller gets the same empty answer
// as when the user leaves it.
Task<std::optional<NuevaEncuesta>> abrirCrearEncuesta(const Gtk::Widget& contexto, const Clock& reloj) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return std::nullopt;
  co_return co_await navegador->push<NuevaEncuesta>(*Gtk::make_managed<CrearEncuestaScreen>(reloj));
}

}  // namespace zavilo
