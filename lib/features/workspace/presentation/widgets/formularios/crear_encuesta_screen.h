#pragma once
// "Crear encuesta": the full-screen form of a new poll: the question, two to
// twelve options that grow as the last one is written and are reordered by
// their handles, several answers allowed or not, voters hidden or not, and
// an optional closing time chosen with the date and time pickers. It answers
// the poll, or nothing when left another way; it sends nothing itself.

#include <map>
#include <optional>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/switch.h>

#include "core/runtime/alive.h"
#include "core/runtime/clock.h"
#include "core/runtime/task.h"
#include "features/workspace/domain/models/encuesta.h"
#include "features/workspace/presentation/formularios/opciones_de_encuesta.h"

namespace zavilo {

class CrearEncuestaScreen : public Gtk::Box {
 public:
  explicit CrearEncuestaScreen(const Clock& reloj);

  // The poll as the form reads now (trimmed, empty options dropped).
  NuevaEncuesta encuesta() const;

 private:
  struct Fila {
    Gtk::Box* caja = nullptr;
    Gtk::Entry* campo = nullptr;
    Gtk::Box* final = nullptr;  // the one trailing control
  };

  Fila& filaNueva(int serial);
  // Brings the rows in line with the option fields: new rows, gone rows,
  // order, keys and trailing controls.
  void sincronizar();
  // Runs `cambio` after this turn of the main loop, while the form lives:
  // a field is never removed inside its own focus or click handler.
  void despues(std::function<void()> cambio);
  void mover(int serial, int pasos);
  Gtk::Widget& filaDeCierre();
  Task<> elegirCierre();
  void mostrarCierre();
  void refrescar();
  void enviar();

  const Clock& reloj_;
  formularios::OpcionesDeEncuesta opciones_;
  std::map<int, Fila> filas_;
  Gtk::Entry* pregunta_ = nullptr;
  Gtk::Box lista_{Gtk::ORIENTATION_VERTICAL, 6};
  bool varias_ = true;
  bool ocultarVotantes_ = false;
  std::optional<std::int64_t> cierre_;
  Gtk::Switch interruptorDeCierre_;
  Gtk::Button subtituloDeCierre_;
  bool mostrandoCierre_ = false;
  Gtk::Button enviar_;
  Alive vida_;
};

// Pushes the form as a page over `contexto`'s navigator.
Task<std::optional<NuevaEncuesta>> abrirCrearEncuesta(const Gtk::Widget& contexto,
                                                      const Clock& reloj = Clock::system());

}  // namespace zavilo
