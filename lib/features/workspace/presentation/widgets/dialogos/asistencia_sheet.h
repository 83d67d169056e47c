#pragma once
// The detail of an event message: its title and date with its state, day and
// time, place and description, "Agregar a mi calendario", the user's own
// answer, edit and cancel for its author, and who goes, may go, does not go
// or has not answered. It follows the message live while it is open; every
// action goes back to the screen that opened it.

#include <functional>
#include <optional>
#include <vector>

#include <gtkmm/box.h>

#include "core/runtime/clock.h"
#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "core/runtime/valor_en_vivo.h"
#include "features/workspace/domain/models/evento.h"
#include "features/workspace/presentation/contenidos/estructurados.h"

namespace zavilo {

// The event of one message, read again on every change of its sources.
using EventoEnVivo = ValorEnVivo<Evento>;

// What the screen hands the sheet.
struct DatosDeAsistencia {
  bool mia = false;            // the event message is the user's own
  bool puedeResponder = false;  // neither pending nor failed
  std::vector<Notifier*> cambios;
  EventoEnVivo::Lector evento;
  std::function<Task<>(contenidos::AccionDeEvento)> alElegir;
  std::function<void()> alCalendario;
  Clock* reloj = nullptr;  // none: the system clock
};

class AsistenciaSheet : public Gtk::Box {
 public:
  AsistenciaSheet(EventoEnVivo& vivo, DatosDeAsistencia datos);

 private:
  void reconstruir();
  void elegir(contenidos::AccionDeEvento accion);

  EventoEnVivo& vivo_;
  DatosDeAsistencia datos_;
  Gtk::Box contenido_{Gtk::ORIENTATION_VERTICAL, 8};
  ScopedConnection escucha_;
};

// Shows the sheet; completes when it closes.
Task<> mostrarAsistencia(const Gtk::Widget& contexto, DatosDeAsistencia datos);

}  // namespace zavilo
