#pragma once
// "Crear evento": the full-screen form of a new calendar event (a title, a
// day, a time of day or all day, an optional place and description), the day
// and time chosen with the application's own pickers; "Editar evento" when
// it is opened on an existing event. It answers the event, or nothing when
// left another way; it sends nothing itself.

#include <optional>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/textview.h>

#include "core/runtime/alive.h"
#include "core/runtime/clock.h"
#include "core/runtime/task.h"
#include "features/workspace/domain/models/calendar_time.h"
#include "features/workspace/domain/models/evento.h"

namespace zavilo {

class CrearEventoScreen : public Gtk::Box {
 public:
  // Proposes tomorrow at the next full hour of `reloj`'s local time, or
  // shows `inicial` to edit it.
  explicit CrearEventoScreen(const Clock& reloj, std::optional<Evento> inicial = std::nullopt);

  // The event as the form reads now; none when it is not valid.
  std::optional<Evento> evento() const;

 private:
  Gtk::Button& filaElegible(const std::string& nombre, const std::string& icono, const std::string& etiqueta,
                            Gtk::Label& valor);
  Task<> elegirDia();
  Task<> elegirHora();
  void refrescar();
  void enviar();

  const Clock& reloj_;
  std::optional<Evento> inicial_;
  CivilDate dia_;
  int hora_ = 0;
  int minuto_ = 0;
  bool todoElDia_ = false;
  Gtk::Entry* titulo_ = nullptr;
  Gtk::Entry* lugar_ = nullptr;
  Gtk::TextView descripcion_;
  Gtk::Label diaTexto_, horaTexto_;
  Gtk::Button* filaDeHora_ = nullptr;
  Gtk::Button enviar_;
  Alive vida_;
};

// Pushes the form as a page over `contexto`'s navigator.
Task<std::optional<Evento>> abrirCrearEvento(const Gtk::Widget& contexto, const Clock& reloj = Clock::system(),
                                             std::optional<Evento> inicial = std::nullopt);

}  // namespace zavilo
