#pragma once
// "Crear encuesta": the full-screen form of a new poll (the question, two to
// twelve options that grow as the last one is written, several answers
// allowed or not, voters hidden or not). It answers the poll, or nothing when
// left another way; it sends nothing itself.

#include <optional>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>

#include "core/runtime/task.h"
#include "features/workspace/domain/models/encuesta.h"

namespace zavilo {

class CrearEncuestaScreen : public Gtk::Box {
 public:
  static constexpr int kMaximoDeOpciones = 12;

  CrearEncuestaScreen();

  // The poll as the form reads now (trimmed, empty options dropped).
  NuevaEncuesta encuesta() const;

 private:
  void sumarCampo();
  void alEscribir(Gtk::Entry& campo);
  void refrescar();
  void enviar();

  Gtk::Entry* pregunta_ = nullptr;
  Gtk::Box opciones_{Gtk::ORIENTATION_VERTICAL, 6};
  std::vector<Gtk::Entry*> campos_;
  bool varias_ = true;
  bool ocultarVotantes_ = false;
  Gtk::Button enviar_;
};

// Pushes the form as a page over `contexto`'s navigator.
Task<std::optional<NuevaEncuesta>> abrirCrearEncuesta(const Gtk::Widget& contexto);

}  // namespace zavilo
