/*
 * Creates an event, or edits the one it is given, in a full-screen form that answers the finished
 * event through the navigator. The day, hour and minute live in members which the pickers
 * overwrite, while title, place and description are read straight from their widgets. Each picker
 * ends in refrescar(), which rewrites the day and hour texts, hides the hour for an all-day event
 * and judges the send button. evento() is the one place where the form becomes an event, used both
 * for that judgement and for sending.
 */
#include "features/workspace/presentation/widgets/formularios/crear_evento_screen.h"

#include <gtkmm/image.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/navegacion/navegador.h"
#include "core/widgets/limite_utf16.h"
#include "features/workspace/presentation/formularios/fechas_de_formulario.h"
#include "features/workspace/presentation/widgets/formularios/piezas_de_formulario.h"
#include "features/workspace/presentation/widgets/selectores/calendario_dialog.h"
#include "features/workspace/presentation/widgets/selectores/hora_dialog.h"
#include "features/workspace/presentation/widgets/selectores/piezas.h"

namespace zavilo {
namespace {

constexpr const char* kTag = "[eventos] ";

// Used for the title field and its counter alike, which have to agree on it.
constexpr int kMaximoDeTitulo = 200;
constexpr int kMaximoDeLugar = 200;
constexpr std::size_t kMaximoDeDescripcion = 1000;

}  // namespace

// Settles the day and hour first, from the proposal or from `inicial`, as the rows and their texts
// are built on them. The clock is kept by reference and must outlive the form.
CrearEventoScreen::CrearEventoScreen(const Clock& reloj, std::optional<Evento> inicial)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), reloj_(reloj), inicial_(std::move(inicial)) {
  set_name("crear-evento");
  // Tomorrow, at the hour after this one (so at 23:40, tomorrow at 0:00).
  const formularios::DiaYHora propuesta = formularios::propuestaDeEvento(reloj_.nowMs());
  dia_ = propuesta.dia;
  hora_ = propuesta.hora.hora;
  minuto_ = propuesta.hora.minuto;
  if (inicial_) {
    // An all-day event's day is its UTC date; a timed one is read locally.
    todoElDia_ = inicial_->allDay;
    // Read locally, an all-day event starting at midnight UTC on the 10th would show as the 9th
    // anywhere west of Greenwich: at UTC-3 that instant is 21:00 the day before.
    const CivilTime inicio = todoElDia_ ? utcCivil(inicial_->startsAt) : localCivil(inicial_->startsAt);
    dia_ = {inicio.year, inicio.month, inicio.day};
    if (!todoElDia_) {
      hora_ = inicio.hour;
      minuto_ = inicio.minute;
    }
  }

  pack_start(selectores::barraSuperior(inicial_ ? "Editar evento" : "Crear evento", "Atrás",
                                       [this] { cerrarSiSigueAbierta(*this); }),
             Gtk::PACK_SHRINK);
  auto& columna = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  columna.set_border_width(16);
  columna.set_margin_bottom(80 - 16);
  columna.pack_start(formularios::encabezado("Nombre del evento"), Gtk::PACK_SHRINK);
  titulo_ = &formularios::campo("Por ejemplo: Reunión de equipo", "evento-titulo", kMaximoDeTitulo);
  titulo_->get_accessible()->set_name("Nombre del evento");
  titulo_->signal_changed().connect([this] { refrescar(); });
  columna.pack_start(*titulo_, Gtk::PACK_SHRINK);
  columna.pack_start(contadorUtf16(*titulo_, kMaximoDeTitulo), Gtk::PACK_SHRINK);
  columna.pack_start(filaElegible("evento-dia", "x-office-calendar-symbolic", "Día", diaTexto_), Gtk::PACK_SHRINK);
  columna.pack_start(formularios::filaConInterruptor("Todo el día", "evento-todo-el-dia", todoElDia_,
                                                     [this](bool si) {
                                                       todoElDia_ = si;
                                                       refrescar();
                                                     }),
                     Gtk::PACK_SHRINK);
  // Kept in a member because refrescar() shows or hides the whole row.
  filaDeHora_ = &filaElegible("evento-hora", "alarm-symbolic", "Hora", horaTexto_);
  columna.pack_start(*filaDeHora_, Gtk::PACK_SHRINK);
  columna.pack_start(formularios::encabezado("Lugar (opcional)"), Gtk::PACK_SHRINK);
  lugar_ = &formularios::campo("Lugar (opcional)", "evento-lugar", kMaximoDeLugar);
  lugar_->set_icon_from_icon_name("mark-location-symbolic");
  columna.pack_start(*lugar_, Gtk::PACK_SHRINK);
  columna.pack_start(formularios::encabezado("Descripción (opcional)"), Gtk::PACK_SHRINK);
  descripcion_.set_name("evento-descripcion");
  descripcion_.get_accessible()->set_name("Descripción (opcional)");
  descripcion_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  descripcion_.set_size_request(-1, 48);
  limitarEnUtf16(descripcion_, kMaximoDeDescripcion);
  columna.pack_start(descripcion_, Gtk::PACK_SHRINK);
  pack_start(formularios::cuerpo(columna, enviar_, "evento-enviar", [this] { enviar(); }), Gtk::PACK_EXPAND_WIDGET);
  if (inicial_) {
    // Setting the title fires its changed signal, and with it refrescar(), which reads the hour
    // row, the place and the description; the fields are therefore filled only after all of them
    // exist.
    titulo_->set_text(inicial_->title);
    lugar_->set_text(inicial_->place.value_or(""));
    descripcion_.get_buffer()->set_text(inicial_->description.value_or(""));
    enviar_.set_image_from_icon_name("object-select-symbolic");
  }
  show_all();
  // Has to follow show_all(), which would bring back the hour row of an all-day event.
  refrescar();
  if (!inicial_) formularios::enfocarAlAbrir(*titulo_);
}

// A button laid out as a row, with the label on the left and the current value on the right.
// `valor` is a member label of the form, so refrescar() can change its text without looking for
// the row.
Gtk::Button& CrearEventoScreen::filaElegible(const std::string& nombre, const std::string& icono,
                                             const std::string& etiqueta, Gtk::Label& valor) {
  auto& fila = *Gtk::make_managed<Gtk::Button>();
  fila.set_name(nombre);
  fila.set_relief(Gtk::RELIEF_NONE);
  fila.get_accessible()->set_name(etiqueta);
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  caja.pack_start(*Gtk::make_managed<Gtk::Image>(icono, Gtk::ICON_SIZE_BUTTON), Gtk::PACK_SHRINK);
  auto& texto = *Gtk::make_managed<Gtk::Label>(etiqueta);
  texto.set_xalign(0);
  caja.pack_start(texto, Gtk::PACK_EXPAND_WIDGET);
  valor.set_name(nombre + "-valor");
  caja.pack_end(valor, Gtk::PACK_SHRINK);
  fila.add(caja);
  // The name chooses the picker: "evento-dia" opens the calendar, and another name opens the hour
  // picker.
  const bool esDia = nombre == "evento-dia";
  fila.signal_clicked().connect([this, esDia] { spawn(esDia ? elegirDia() : elegirHora(), kTag); });
  return fila;
}

// Gives nothing both when desdeLocal() cannot make an event and when the one made is not valid, so
// callers have a single case to test. Hour and minute are left out together for an all-day event.
std::optional<Evento> CrearEventoScreen::evento() const {
  auto buffer = descripcion_.get_buffer();
  auto evento = Evento::desdeLocal(titulo_->get_text().raw(), dia_,
                                   todoElDia_ ? std::nullopt : std::optional<int>(hora_),
                                   todoElDia_ ? std::nullopt : std::optional<int>(minuto_), lugar_->get_text().raw(),
                                   buffer->get_text().raw());
  if (!evento || !evento->valido()) return std::nullopt;
  return evento;
}

void CrearEventoScreen::refrescar() {
  // The texts of the day and hour need no title: the date alone is read.
  const auto muestra = Evento::desdeLocal("·", dia_, todoElDia_ ? std::nullopt : std::optional<int>(hora_),
                                          todoElDia_ ? std::nullopt : std::optional<int>(minuto_), "", "");
  // If no event can be made from the date, the labels keep the texts they had.
  if (muestra) {
    diaTexto_.set_text(formularios::primeraMayuscula(muestra->fechaLarga()));
    horaTexto_.set_text(muestra->horaTexto());
  }
  // Only hidden: hora_ and minuto_ keep their values and are back when the event stops being
  // all-day.
  filaDeHora_->set_visible(!todoElDia_);
  const char* texto = inicial_ ? "Guardar cambios" : "Enviar evento";
  formularios::ponerEnviable(enviar_, evento().has_value(), texto, texto);
}

// Dismissing the calendar leaves dia_ as it was. The token is tested before that, since the form
// may have closed during the wait and its members would be gone.
Task<> CrearEventoScreen::elegirDia() {
  auto vida = vida_.token();
  const auto elegido =
      co_await mostrarCalendario(*this, FechaLocal{dia_.year, dia_.month, dia_.day}, reloj_,
                                 formularios::opcionesDeFecha("Día del evento", formularios::diasDeEvento(reloj_.nowMs())));
  if (!vida || !elegido) co_return;
  dia_ = {elegido->anio, elegido->mes, elegido->dia};
  refrescar();
}

Task<> CrearEventoScreen::elegirHora() {
  auto vida = vida_.token();
  const auto elegida = co_await mostrarSelectorDeHora(*this, hora_, minuto_, {"Hora del evento", "Cancelar", "Listo"});
  if (!vida || !elegida) co_return;
  // Both parts change before refrescar() runs, so no text is made from the new hour with the old
  // minute.
  hora_ = elegida->hora;
  minuto_ = elegida->minuto;
  refrescar();
}

// Reads the form once more; while it does not make a valid event, nothing is sent and the form
// stays open.
void CrearEventoScreen::enviar() {
  if (auto listo = evento()) cerrarSiSigueAbierta(*this, std::move(*listo));
}

// `inicial` decides between editing and creating, and is moved into the form. Without a navigator
// around `contexto` the answer is empty and no form is built.
Task<std::optional<Evento>> abrirCrearEvento(const Gtk::Widget& contexto, const Clock& reloj,
                                             std::optional<Evento> inicial) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return std::nullopt;
  co_return co_await navegador->push<Evento>(*Gtk::make_managed<CrearEventoScreen>(reloj, std::move(inicial)));
}

}  // namespace zavilo
