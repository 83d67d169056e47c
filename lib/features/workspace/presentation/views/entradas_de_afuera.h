#pragma once
// The workspace screen's side of what reaches it from outside: it binds the
// GTK-free entries to the screen's frames, toasts and navigator pages,
// listens to board and task links and to the system share from the screen's
// first show until it goes, and runs the first calls once the workspace has
// loaded.

#include "core/runtime/notifier.h"
#include "features/workspace/presentation/pantalla/entradas_de_afuera.h"

#include <gtkmm/widget.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zavilo {

class WorkspaceController;

class EntradasDeAfueraEnLaVista {
 public:
  // `mostrarDetalleDeGrupo` shows a task as inside its group's board;
  // `enviarArchivos` sends shared files to the open chat.
  EntradasDeAfueraEnLaVista(Gtk::Widget& pantalla, WorkspaceController& controller,
                            pantalla::NavegacionDelWorkspace& navegacion,
                            std::function<void(const std::string& chatId, const std::string& tareaId)> mostrarDetalleDeGrupo,
                            std::function<void(std::vector<std::filesystem::path>)> enviarArchivos);

  // At first show: the demo workspace opens a pending chat at once; a
  // connected one starts the tasks panel service and waits for its load.
  void alEmpezar();
  // The first load from the server ended, well or not.
  void trasLaPrimeraCarga();

  pantalla::EntradasDeAfuera& entradas() { return entradas_; }

 private:
  pantalla::EntradasDeAfuera::Vista vista(
      std::function<void(const std::string&, const std::string&)> mostrarDetalleDeGrupo,
      std::function<void(std::vector<std::filesystem::path>)> enviarArchivos);
  void abrirDestinoDelWidget();
  Task<std::optional<std::string>> elegirChat(std::vector<SharedItem> items);

  Gtk::Widget& pantalla_;
  WorkspaceController& controller_;
  // The share page this screen pushed last, while it is open.
  std::shared_ptr<Gtk::Widget*> paginaDelCompartir_ = std::make_shared<Gtk::Widget*>(nullptr);
  pantalla::EntradasDeAfuera entradas_;
  ScopedConnection escuchaDelDestino_, escuchaDelCompartir_;
};

}  // namespace zavilo
