#pragma once
// Which of the user's chats a personal agent may read: a short question right
// after a new connection (none, choose, all) and the page on which chats are
// ticked one by one, with search, quick filters, a bulk choice and the 300
// limit. Both talk to the server through the agents repository and report
// failures in toasts.

#include <functional>
#include <optional>

#include <gtkmm/box.h>
#include <gtkmm/entry.h>

#include "core/runtime/alive.h"
#include "core/runtime/clock.h"
#include "core/runtime/task.h"
#include "features/workspace/domain/models/acceso_delegado.h"
#include "features/workspace/presentation/reglas_de_paneles/eleccion_de_chats.h"

namespace zavilo {

class AgentesRepository;

class ElegirChatsPage : public Gtk::Box {
 public:
  // Pushed as a page; it closes with the number of chosen chats (an int)
  // after a save, with none when left by the back button.
  ElegirChatsPage(AccesoDelegado acceso, AgentesRepository& repositorio, Clock& reloj);

 private:
  Task<> cargar();
  Task<> guardar();
  void dibujar();
  Gtk::Widget& cuerpo();
  Gtk::Widget& fila(const ChatElegible& chat);
  Gtk::Widget& pie();

  AccesoDelegado acceso_;
  AgentesRepository& repositorio_;
  Clock& reloj_;
  std::optional<EleccionDeChats> eleccion_;
  std::optional<std::string> error_;
  bool guardando_ = false;
  Gtk::Entry busqueda_;
  Gtk::Box contenido_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box* lista_ = nullptr;
  Alive vida_;
};

// Asks which chats the newly connected agent may read; the updated access, or
// none when nothing changed or the save failed.
Task<std::optional<AccesoDelegado>> preguntarQueChats(Gtk::Widget& contexto, AccesoDelegado acceso,
                                                      AgentesRepository& repositorio);

}  // namespace zavilo
