#pragma once
// The information of one of the user's own messages: who read it, who has it
// delivered, who is pending and who has no record. It loads the receipts when
// it opens and again, quietly, whenever a receipt event concerns the message;
// only the latest load's answer is shown.

#include <optional>
#include <string>

#include <gtkmm/box.h>

#include "core/runtime/alive.h"
#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "features/workspace/domain/models/acuses_de_mensaje.h"

namespace zavilo {

class WorkspaceController;

class InfoMensajeSheet : public Gtk::Box {
 public:
  InfoMensajeSheet(WorkspaceController& controller, std::string chatId, Json message);

  int cargas() const { return contador_; }

 private:
  Task<> cargar(bool enSilencio);
  void alLlegarUnAcuse();
  void dibujar();
  Gtk::Widget& secciones();

  WorkspaceController& controller_;
  std::string chatId_;
  Json message_;
  std::optional<AcusesDeMensaje> acuses_;
  bool cargando_ = true;
  bool error_ = false;
  int contador_ = 0;
  Gtk::Box contenido_{Gtk::ORIENTATION_VERTICAL, 0};
  ScopedConnection escucha_;
  Alive vida_;
};

// Opens the sheet (a centred dialog above 900 px, else a bottom sheet) for
// the active chat; completes when it closes.
Task<> mostrarInfoDeMensaje(Gtk::Widget& contexto, WorkspaceController& controller, Json message);

}  // namespace zavilo
