#pragma once
// Approving a connection an outside AI program asked for: the user types
// the code its page showed, sees which program asks and for what, and
// approves (with or without changing tasks) or rejects. Two steps, with no
// way back from the second.

#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include "core/runtime/alive.h"
#include "core/runtime/task.h"
#include "features/workspace/data/agentes_repository.h"

namespace zavilo {

class AprobarConexionDialog : public Gtk::Box {
 public:
  explicit AprobarConexionDialog(AgentesRepository& repositorio);
  ~AprobarConexionDialog() override { vida_.dispose(); }

  // Shows the dialog over `contexto`; the approved access, or none when
  // cancelled, rejected or dismissed.
  static Task<std::optional<AccesoDelegado>> mostrar(Gtk::Widget& contexto, AgentesRepository& repositorio);

  Gtk::Entry& campo() { return codigo_; }

 private:
  Task<> ver();
  Task<> aprobar();
  Task<> rechazar();
  void dibujar();
  void pasoUno();
  void pasoDos();
  // Step one's controls follow the code, the busy flag and the error
  // without a rebuild, so the field keeps its focus while typing.
  void actualizarPasoUno();
  std::string codigo() const;

  AgentesRepository& repositorio_;
  Gtk::Entry codigo_;
  Gtk::Box cuerpo_{Gtk::ORIENTATION_VERTICAL, 12};
  Gtk::Button* cancelar_ = nullptr;
  Gtk::Button* continuar_ = nullptr;
  Gtk::Label* errorDelCodigo_ = nullptr;
  std::optional<SolicitudDeConexion> solicitud_;
  bool escritura_ = false;
  bool ocupado_ = false;
  std::optional<std::string> error_;
  Alive vida_;
};

}  // namespace zavilo
