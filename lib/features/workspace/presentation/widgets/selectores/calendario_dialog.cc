/*
 * Shows one month as a grid of days and gives back the day the user accepts. Two dates are kept
 * apart: `focusedMonth_` is the month on view, moved by the arrows and the typed year, and
 * `selectedDate_` is the choice, changed by pressing a day. Changes to either end in `dibujarMes`,
 * which builds the grid again from both. `mostrarCalendario` opens the dialog through the
 * navigator and waits for its result. While a year is being typed, `editingYear_` is true and the
 * field stands in the title's place.
 */
#include "features/workspace/presentation/widgets/selectores/calendario_dialog.h"

#include <glib.h>
#include <glibmm/main.h>
#include <gtkmm/button.h>

#include <tuple>

#include "core/navegacion/navegacion_segura.h"
#include "core/navegacion/navegador.h"
#include "features/workspace/presentation/widgets/selectores/piezas.h"

namespace zavilo {
namespace {

Gtk::Button& botonChico(const char* texto, const char* nombre, bool acento) {
  auto* boton = Gtk::make_managed<Gtk::Button>(texto);
  boton->set_name(nombre);
  boton->get_style_context()->add_class("selector-boton-chico");
  if (acento) boton->get_style_context()->add_class("selector-acento");
  return *boton;
}

}  // namespace

FechaLocal hoyLocal(const Clock& reloj) {
  // GLib takes seconds, so the clock's milliseconds are divided: 1999 ms is second 1. It returns
  // null for a time it cannot represent, which gives a default `FechaLocal` here. The fields are
  // read before the reference is released.
  GDateTime* ahora = g_date_time_new_from_unix_local(reloj.nowMs() / 1000);
  if (!ahora) return {};
  FechaLocal hoy{g_date_time_get_year(ahora), g_date_time_get_month(ahora), g_date_time_get_day_of_month(ahora)};
  g_date_time_unref(ahora);
  return hoy;
}

CustomCalendarDialog::CustomCalendarDialog(FechaLocal initialDate, FechaLocal hoy, OpcionesDeCalendario opciones)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      focusedMonth_(MesDeCalendario::de(initialDate)),
      selectedDate_(initialDate),
      hoy_(hoy),
      opciones_(std::move(opciones)) {
  selectores::usarEstilos();
  set_name("calendario-caja");
  get_style_context()->add_class("zavilo-dialogo");
  set_size_request(320, -1);
  set_border_width(16);
  // Room kept between the card and the window's edges.
  set_margin_start(16);
  set_margin_end(16);
  set_margin_top(24);
  set_margin_bottom(24);

  if (!opciones_.ayuda.empty()) {
    auto* ayuda = Gtk::make_managed<Gtk::Label>(opciones_.ayuda);
    ayuda->set_name("calendario-ayuda");
    ayuda->set_xalign(0);
    ayuda->get_style_context()->add_class("dim-label");
    ayuda->set_margin_bottom(8);
    pack_start(*ayuda, Gtk::PACK_SHRINK);
  }
  auto* cabecera = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  cabecera->pack_start(flecha("go-first-symbolic", "Año anterior", "calendario-anio-anterior", -1, 0),
                       Gtk::PACK_SHRINK);
  cabecera->pack_start(flecha("go-previous-symbolic", "Mes anterior", "calendario-mes-anterior", 0, -1),
                       Gtk::PACK_SHRINK);
  titulo_.set_name("calendario-titulo");
  titulo_.get_style_context()->add_class("selector-calendario-titulo");
  titulo_.set_ellipsize(Pango::ELLIPSIZE_END);
  tituloCaja_.add(titulo_);
  tituloCaja_.set_tooltip_text("Doble click o pulsación larga para escribir año");
  // Marks the press as handled, so it does not travel on to the parents.
  tituloCaja_.signal_button_press_event().connect([](GdkEventButton*) { return true; });
  dobleToque_ = Gtk::GestureMultiPress::create(tituloCaja_);
  dobleToque_->set_propagation_phase(Gtk::PHASE_TARGET);
  dobleToque_->signal_pressed().connect([this](int veces, double, double) {
    if (veces == 2) editarAnio();
  });
  toqueLargo_ = Gtk::GestureLongPress::create(tituloCaja_);
  toqueLargo_->set_propagation_phase(Gtk::PHASE_TARGET);
  toqueLargo_->signal_pressed().connect([this](double, double) { editarAnio(); });
  yearController_.set_name("calendario-anio");
  yearController_.get_style_context()->add_class("selector-anio");
  yearController_.set_alignment(0.5);
  yearController_.set_width_chars(4);
  yearController_.set_input_purpose(Gtk::INPUT_PURPOSE_DIGITS);
  yearController_.set_halign(Gtk::ALIGN_CENTER);
  yearController_.set_size_request(72, 32);
  yearController_.get_accessible()->set_name("Año");
  yearController_.signal_activate().connect([this] { consolidarCampo(); });
  yearController_.signal_focus_out_event().connect(
      [this](GdkEventFocus*) {
        // Leaving the field by the keyboard ends the typing too.
        Glib::signal_idle().connect_once(sigc::mem_fun(*this, &CustomCalendarDialog::consolidarCampo));
        return false;
      },
      false);
  // A press anywhere else in the dialog while the year is typed applies it,
  // once the press is over (it may fall on a day the new month replaces).
  afuera_ = Gtk::GestureMultiPress::create(*this);
  // In the capture phase the dialog sees the press before the buttons and day cells inside it do.
  afuera_->set_propagation_phase(Gtk::PHASE_CAPTURE);
  afuera_->signal_pressed().connect([this](int, double x, double y) {
    int ex = 0, ey = 0;
    if (!editingYear_ || !translate_coordinates(yearController_, static_cast<int>(x), static_cast<int>(y), ex, ey))
      return;
    // The press is now in the field's own coordinates: with a field of 72 by 32 px, (71, 31) is
    // inside and (72, 10) is outside. A press inside leaves the typing alone.
    const bool dentro =
        ex >= 0 && ey >= 0 && ex < yearController_.get_allocated_width() && ey < yearController_.get_allocated_height();
    if (!dentro) Glib::signal_idle().connect_once(sigc::mem_fun(*this, &CustomCalendarDialog::consolidarCampo));
  });
  cabeza_.add(tituloCaja_, "titulo");
  cabeza_.add(yearController_, "anio");
  cabecera->pack_start(cabeza_, Gtk::PACK_EXPAND_WIDGET);
  cabecera->pack_start(flecha("go-next-symbolic", "Mes siguiente", "calendario-mes-siguiente", 0, 1), Gtk::PACK_SHRINK);
  cabecera->pack_start(flecha("go-last-symbolic", "Año siguiente", "calendario-anio-siguiente", 1, 0),
                       Gtk::PACK_SHRINK);
  pack_start(*cabecera, Gtk::PACK_SHRINK);

  auto* iniciales = Gtk::make_managed<Gtk::Grid>();
  iniciales->set_column_homogeneous(true);
  iniciales->set_margin_top(12);
  for (int i = 0; i < 7; ++i) {
    auto* inicial = Gtk::make_managed<Gtk::Label>(inicialesDeDias()[static_cast<std::size_t>(i)]);
    inicial->set_name("calendario-inicial-" + std::to_string(i));
    inicial->get_style_context()->add_class("selector-inicial");
    iniciales->attach(*inicial, i, 0);
  }
  pack_start(*iniciales, Gtk::PACK_SHRINK);
  semanas_.set_column_homogeneous(true);
  semanas_.set_margin_top(6);
  pack_start(semanas_, Gtk::PACK_SHRINK);

  auto* botones = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  botones->set_halign(Gtk::ALIGN_END);
  botones->set_margin_top(14);
  auto& cancelar = botonChico(opciones_.cancelar.c_str(), "calendario-cancelar", false);
  // Cancelling closes without a date, whatever day was pressed before; only the accept button
  // hands over `selectedDate_`.
  cancelar.signal_clicked().connect([this] { cerrarSiSigueAbierta(*this); });
  auto& aceptar = botonChico(opciones_.aceptar.c_str(), "calendario-aceptar", true);
  aceptar.signal_clicked().connect([this] { cerrarSiSigueAbierta(*this, selectedDate_); });
  botones->pack_start(cancelar, Gtk::PACK_SHRINK);
  botones->pack_start(aceptar, Gtk::PACK_SHRINK);
  pack_start(*botones, Gtk::PACK_SHRINK);
  // A stack switches only to a child that is itself visible, so the year field has to be shown
  // here too, although the title is what appears first.
  show_all();
  dibujarMes();
}

Gtk::Widget& CustomCalendarDialog::flecha(const char* icono, const char* ayuda, const char* nombre, int anios,
                                          int meses) {
  auto* boton = Gtk::make_managed<Gtk::Button>();
  boton->set_name(nombre);
  boton->set_image_from_icon_name(icono);
  boton->set_tooltip_text(ayuda);
  boton->get_accessible()->set_name(ayuda);
  boton->get_style_context()->add_class("selector-flecha");
  boton->signal_clicked().connect([this, anios, meses] { mover(anios, meses); });
  return *boton;
}

// Only the month on view changes. `selectedDate_` stays, so accepting after browsing returns the
// date chosen before. The arrows pass steps such as (-1, 0) for a year back and (0, 1) for a month
// on.
void CustomCalendarDialog::mover(int anios, int meses) {
  focusedMonth_ = focusedMonth_.mover(anios, meses);
  dibujarMes();
}

void CustomCalendarDialog::editarAnio() {
  editingYear_ = true;
  yearController_.set_text(std::to_string(focusedMonth_.anio));
  cabeza_.set_visible_child(yearController_);
  // Comes after the switch, since a field that is not on view cannot take the focus.
  yearController_.grab_focus();
}

// Applies the typed year and keeps the month: on March 2024, typing 2030 leads to March 2030. Text
// that `anioEscrito` does not accept leaves the month as it was but still ends the typing. Enter,
// a focus loss and a press outside can each ask for this during one edit; the flag lets only the
// first act.
void CustomCalendarDialog::consolidarAnio(const std::string& texto) {
  if (!editingYear_) return;
  if (auto anio = anioEscrito(texto)) focusedMonth_ = {*anio, focusedMonth_.mes};
  editingYear_ = false;
  cabeza_.set_visible_child(tituloCaja_);
  dibujarMes();
}

void CustomCalendarDialog::consolidarCampo() { consolidarAnio(yearController_.get_text()); }

// Must run after a change of month or of chosen day, because the title, the cells and their marks
// are set only while the grid is being built.
void CustomCalendarDialog::dibujarMes() {
  titulo_.set_text(focusedMonth_.titulo());
  vaciar(semanas_);
  for (int fila = 0; fila < focusedMonth_.filas(); ++fila) {
    for (int columna = 0; columna < 7; ++columna) {
      const std::optional<int> dia = focusedMonth_.diaEn(fila, columna);
      // A place with no day of this month gets an empty box, so the days keep their columns and
      // the row its height of 40.
      Gtk::Widget& contenido = dia ? celda(*dia) : *Gtk::make_managed<Gtk::Box>();
      contenido.set_size_request(-1, 40);
      semanas_.attach(contenido, columna, fila);
    }
  }
  semanas_.show_all();
}

Gtk::Widget& CustomCalendarDialog::celda(int dia) {
  const FechaLocal fecha{focusedMonth_.anio, focusedMonth_.mes, dia};
  auto* boton = Gtk::make_managed<Gtk::Button>();
  boton->set_name("calendario-dia-" + std::to_string(dia));
  boton->get_style_context()->add_class("selector-dia");
  auto* circulo = Gtk::make_managed<Gtk::Label>(std::to_string(dia));
  circulo->set_halign(Gtk::ALIGN_CENTER);
  circulo->set_valign(Gtk::ALIGN_CENTER);
  auto estilo = circulo->get_style_context();
  estilo->add_class("selector-circulo");
  if (fecha.mismoDia(hoy_)) estilo->add_class("selector-hoy");
  if (fecha.mismoDia(selectedDate_)) estilo->add_class("selector-elegido-dia");
  boton->add(*circulo);
  boton->get_accessible()->set_name(std::to_string(dia));
  // Compares the year, then the month, then the day: 31 December 2023 comes before 1 January 2024
  // because the year already decides.
  auto antes = [](const FechaLocal& a, const FechaLocal& b) {
    return std::tie(a.anio, a.mes, a.dia) < std::tie(b.anio, b.mes, b.dia);
  };
  // The limits themselves can be chosen: with `primera` on 10 May, the 9th is disabled and the
  // 10th is not. A limit that is not given bounds nothing.
  const bool fuera = (opciones_.primera && antes(fecha, *opciones_.primera)) ||
                     (opciones_.ultima && antes(*opciones_.ultima, fecha));
  boton->set_sensitive(!fuera);
  boton->signal_clicked().connect([this, fecha] {
    // The choice is stored first because the redraw reads it to mark the chosen day. The redraw
    // also replaces the button being clicked, so nothing after it may rely on that button.
    selectedDate_ = fecha;
    dibujarMes();
  });
  return *boton;
}

Task<std::optional<FechaLocal>> mostrarCalendario(Gtk::Widget& contexto, FechaLocal inicial, const Clock& reloj,
                                                  OpcionesDeCalendario opciones) {
  Navegador* navegador = Navegador::de(contexto);
  // Checked before the dialog is made, as a managed widget needs a container to own it. The caller
  // gets an empty result at once.
  if (!navegador) co_return std::nullopt;
  // Today is read once, on opening, and stays fixed for the marks of this dialog.
  auto& dialogo = *Gtk::make_managed<CustomCalendarDialog>(inicial, hoyLocal(reloj), std::move(opciones));
  co_return co_await navegador->abrir<FechaLocal>(Capa::dialogo, dialogo);
}

}  // namespace zavilo
