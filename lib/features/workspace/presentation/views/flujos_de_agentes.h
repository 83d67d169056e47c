#pragma once
// The workspace screen's flows around agents and settings: the agents hub
// of the main menu, the sheet "Charlar con…", the creation of an external access link with its dialog
// and generated-link sheet, and the four settings dialogs of the left panel.
// Every step after a wait first checks that the screen is still there.

#include <functional>
#include <memory>
#include <string>

#include <gtkmm/widget.h>

#include "core/runtime/task.h"

namespace zavilo {

class WorkspaceController;

class FlujosDeAgentes {
 public:
  // `abrirChatDirecto` opens the chat with an agent (name, id) the way the
  // screen opens every direct chat.
  FlujosDeAgentes(Gtk::Widget& vista, WorkspaceController& controller,
                  std::function<void(const std::string& nombre, const std::string& id)> abrirChatDirecto);
  ~FlujosDeAgentes();
  FlujosDeAgentes(const FlujosDeAgentes&) = delete;
  FlujosDeAgentes& operator=(const FlujosDeAgentes&) = delete;

  // Opens the sheet "Charlar con…" and returns at once.
  void showAgentsSheet();
  // Opens the agents hub of the main menu and returns at once.
  void showAgentesHub();
  // The name dialog, the creation and the generated-link sheet or the
  // failure toast; completes when done.
  Task<> startExternalAccessFlow();
  void showHelpDialog();
  void showChatWallpaperSettingsDialog();
  void showThemeSettingsDialog();
  void showNotificationsSettingsDialog();

 private:
  Task<> agentes();

  Gtk::Widget& vista_;
  WorkspaceController& controller_;
  std::function<void(const std::string&, const std::string&)> abrirChatDirecto_;
  std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
};

}  // namespace zavilo
