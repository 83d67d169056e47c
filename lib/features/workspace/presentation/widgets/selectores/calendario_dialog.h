#pragma once
// The application's own date picker: one month as a grid of days with arrows
// for months and years and a year typed on the title. "Aceptar" answers the
// selected date (the initial one, time of day included, until a day is
// tapped, then that day at midnight); "Cancelar" or dismissing answers none.

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/gesturelongpress.h>
#include <gtkmm/gesturemultipress.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/stack.h>

#include <optional>

#include "core/runtime/clock.h"
#include "core/runtime/task.h"
#include "features/workspace/presentation/selectores/calendario.h"

namespace zavilo {

// Today's date on the local clock of `reloj`.
FechaLocal hoyLocal(const Clock& reloj);

// What a form asks of the picker besides the initial date.
struct OpcionesDeCalendario {
  std::string ayuda;  // a line above the month, when not empty
  std::string cancelar = "Cancelar";
  std::string aceptar = "Aceptar";
  // Days outside these (both included) cannot be chosen.
  std::optional<FechaLocal> primera;
  std::optional<FechaLocal> ultima;
};

// The dialog's content box.
class CustomCalendarDialog : public Gtk::Box {
 public:
  CustomCalendarDialog(FechaLocal initialDate, FechaLocal hoy, OpcionesDeCalendario opciones = {});

  const MesDeCalendario& mesMostrado() const { return focusedMonth_; }
  const FechaLocal& seleccionada() const { return selectedDate_; }
  bool editandoAnio() const { return editingYear_; }

  // Runs `_mover`: moves the month shown, never the selection.
  void mover(int anios, int meses);
  // Enters the typed-year state with the year shown.
  void editarAnio();
  // Applies a typed year and leaves the typed-year state.
  void consolidarAnio(const std::string& texto);

 private:
  Gtk::Widget& flecha(const char* icono, const char* ayuda, const char* nombre, int anios, int meses);
  void consolidarCampo();
  void dibujarMes();
  Gtk::Widget& celda(int dia);

  MesDeCalendario focusedMonth_;
  FechaLocal selectedDate_;
  FechaLocal hoy_;
  OpcionesDeCalendario opciones_;
  bool editingYear_ = false;
  Gtk::Stack cabeza_;
  // The title's own window takes its presses, so none reaches the scrim.
  Gtk::EventBox tituloCaja_;
  Gtk::Label titulo_;
  Gtk::Entry yearController_;
  Gtk::Grid semanas_;
  Glib::RefPtr<Gtk::GestureMultiPress> dobleToque_;
  Glib::RefPtr<Gtk::GestureLongPress> toqueLargo_;
  Glib::RefPtr<Gtk::GestureMultiPress> afuera_;
};

// Opens the dialog on `inicial`; today is read from `reloj`.
Task<std::optional<FechaLocal>> mostrarCalendario(Gtk::Widget& contexto, FechaLocal inicial,
                                                  const Clock& reloj = Clock::system(),
                                                  OpcionesDeCalendario opciones = {});

}  // namespace zavilo
