#include "features/workspace/presentation/widgets/formularios/crear_evento_screen.h"

#include <glib.h>
#include <gtkmm/image.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/navegacion/navegador.h"
#include "features/workspace/presentation/widgets/formularios/piezas_de_formulario.h"
#include "features/workspace/presentation/widgets/selectores/calendario_dialog.h"
#include "features/workspace/presentation/widgets/selectores/hora_dialog.h"
#include "features/workspace/presentation/widgets/selectores/piezas.h"

namespace zavilo {
namespace {

constexpr const char* kTag = "[eventos] ";

// The text with its first character in upper case.
std::string primeraMayuscula(const std::string& texto) {
  Glib::ustring u(texto);
  if (u.empty()) return texto;
  return Glib::ustring(1, g_unichar_toupper(u[0])).raw() + u.substr(1).raw();
}

}  // namespace

CrearEventoScreen::CrearEventoScreen(const Clock& reloj) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), reloj_(reloj) {
  set_name("crear-evento");
  // Tomorrow, at the hour after this one (so at 23:40, tomorrow at 0:00).
  GDateTime* ahora = g_date_time_new_from_unix_local(reloj_.nowMs() / 1000);
  GDateTime* manana = g_date_time_add_days(ahora, 1);
  dia_ = {g_date_time_get_year(manana), g_date_time_get_month(manana), g_date_time_get_day_of_month(manana)};
  hora_ = (g_date_time_get_hour(ahora) + 1) % 24;
  g_date_time_unref(manana);
  g_date_time_unref(ahora);

  pack_start(selectores::barraSuperior("Crear evento", "Atrás", [this] { cerrarSiSigueAbierta(*this); }),
             Gtk::PACK_SHRINK);
  auto& columna = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  columna.set_border_width(16);
  columna.pack_start(formularios::encabezado("Nombre del evento"), Gtk::PACK_SHRINK);
  titulo_ = &formularios::campo("Por ejemplo: Reunión de equipo", "evento-titulo", 200);
  titulo_->signal_changed().connect([this] { refrescar(); });
  columna.pack_start(*titulo_, Gtk::PACK_SHRINK);
  columna.pack_start(filaElegible("evento-dia", "x-office-calendar-symbolic", "Día", diaTexto_), Gtk::PACK_SHRINK);
  columna.pack_start(formularios::filaConInterruptor("Todo el día", "evento-todo-el-dia", false,
                                                     [this](bool si) {
                                                       todoElDia_ = si;
                                                       refrescar();
                                                     }),
                     Gtk::PACK_SHRINK);
  filaDeHora_ = &filaElegible("evento-hora", "alarm-symbolic", "Hora", horaTexto_);
  columna.pack_start(*filaDeHora_, Gtk::PACK_SHRINK);
  columna.pack_start(formularios::encabezado("Lugar (opcional)"), Gtk::PACK_SHRINK);
  lugar_ = &formularios::campo("Lugar (opcional)", "evento-lugar", 200);
  columna.pack_start(*lugar_, Gtk::PACK_SHRINK);
  columna.pack_start(formularios::encabezado("Descripción (opcional)"), Gtk::PACK_SHRINK);
  descripcion_.set_name("evento-descripcion");
  descripcion_.get_accessible()->set_name("Descripción (opcional)");
  descripcion_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  descripcion_.set_size_request(-1, 64);
  // Too long a description is not sent: the button follows it.
  descripcion_.get_buffer()->signal_changed().connect([this] { refrescar(); });
  columna.pack_start(descripcion_, Gtk::PACK_SHRINK);
  pack_start(formularios::cuerpo(columna, enviar_, "evento-enviar", [this] { enviar(); }), Gtk::PACK_EXPAND_WIDGET);
  show_all();
  refrescar();
  titulo_->grab_focus();
}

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
  const bool esDia = nombre == "evento-dia";
  fila.signal_clicked().connect([this, esDia] { spawn(esDia ? elegirDia() : elegirHora(), kTag); });
  return fila;
}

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
  if (muestra) {
    diaTexto_.set_text(primeraMayuscula(muestra->fechaLarga()));
    horaTexto_.set_text(muestra->horaTexto());
  }
  filaDeHora_->set_visible(!todoElDia_);
  formularios::ponerEnviable(enviar_, evento().has_value(), "Enviar evento", "Enviar evento");
}

Task<> CrearEventoScreen::elegirDia() {
  auto vida = vida_.token();
  const auto elegido = co_await mostrarCalendario(*this, FechaLocal{dia_.year, dia_.month, dia_.day}, reloj_);
  if (!vida || !elegido) co_return;
  dia_ = {elegido->anio, elegido->mes, elegido->dia};
  refrescar();
}

Task<> CrearEventoScreen::elegirHora() {
  auto vida = vida_.token();
  const auto elegida = co_await mostrarSelectorDeHora(*this, hora_, minuto_);
  if (!vida || !elegida) co_return;
  hora_ = elegida->hora;
  minuto_ = elegida->minuto;
  refrescar();
}

void CrearEventoScreen::enviar() {
  if (auto listo = evento()) cerrarSiSigueAbierta(*this, std::move(*listo));
}

Task<std::optional<Evento>> abrirCrearEvento(const Gtk::Widget& contexto, const Clock& reloj) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return std::nullopt;
  co_return co_await navegador->push<Evento>(*Gtk::make_managed<CrearEventoScreen>(reloj));
}

}  // namespace zavilo
