#pragma once
// The question part of a ticket: for a question, its state, its answer or
// the form to answer it (with or without a new task), and the task made from
// the answer; for a task born from a question, the way back to it. It never
// talks to the server: answering and opening a linked ticket are callbacks.

#include <functional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include "core/runtime/alive.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "core/widgets/campo_de_varias_lineas.h"

namespace zavilo {

class SeccionDePregunta : public Gtk::Box {
 public:
  using Responder = std::function<Task<bool>(std::string texto, bool crearTarea)>;
  using AbrirEnlazada = std::function<void(const std::string& id)>;

  SeccionDePregunta(Json tarea, Responder onResponder, AbrirEnlazada onAbrirEnlazada);

  // A question, or a task born from one.
  static bool aplica(const Json& tarea);
  // A newer version of the same task; what is typed stays.
  void ponerTarea(Json tarea);

 private:
  void construir();
  Gtk::Widget& enlace(const std::string& icono, const std::string& rotulo, const Json& valor, const std::string& clave);
  Task<> responder(bool crearTarea);
  void actualizarBotones();

  Json tarea_;
  Responder onResponder_;
  AbrirEnlazada onAbrirEnlazada_;
  CampoDeVariasLineas* campo_ = nullptr;
  Gtk::Button* responder_ = nullptr;
  Gtk::Button* responderYCrear_ = nullptr;
  bool enviando_ = false;
  std::optional<std::string> error_;
  std::string borrador_;
  Alive vida_;
};

}  // namespace zavilo
