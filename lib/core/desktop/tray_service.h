#pragma once
// The application in the system tray: closing the window hides it there, a
// click on the icon brings it back, and only the menu's "Salir de Zavilo"
// quits. The first hide tells the user, once, that the application still
// runs. Without a tray nothing is intercepted and the close button quits.

#include <functional>
#include <string>
#include <vector>

#include "core/desktop/desktop_window.h"
#include "core/desktop/system_tray.h"
#include "core/runtime/task.h"

namespace zavilo {

class Preferences;

// The process's tray service.
class TrayService {
 public:
  using Aviso = std::function<void(const std::string& title, const std::string& body)>;

  static constexpr const char* kPreferencia = "zavilo_aviso_bandeja";
  static constexpr const char* kTitulo = "Zavilo sigue abierto";
  static constexpr const char* kCuerpo =
      "Quedó en la bandeja del sistema y te va a avisar los mensajes nuevos. Para salir, usá «Salir de "
      "Zavilo» en el menú de su ícono.";

  TrayService(SystemTray& tray, Preferences& preferences);

  // The one tray service of the process, over the StatusNotifierItem tray.
  static TrayService& instance();

  // The notice of the first hide (start-up gives `DesktopNotifier::avisar`).
  void setAviso(Aviso aviso) { aviso_ = std::move(aviso); }

  // Once per process. Tray failures are logged and leave the close button
  // quitting; only a failing window call reaches the caller.
  Task<> init(DesktopWindow& window);

  // Switches the icon (the notifier's unread badge); errors are ignored.
  void setIcon(const std::string& asset);

  void onTrayMenuItemClick(const std::string& key);
  void onWindowClose();

  bool enLaBandeja() const { return listening_; }
  static const std::vector<ItemDeBandeja>& menu();

 private:
  void restore();
  void avisarLaPrimeraVez();

  SystemTray& tray_;
  Preferences& preferences_;
  DesktopWindow* window_ = nullptr;
  Aviso aviso_;
  bool initialised_ = false;
  bool listening_ = false;
};

}  // namespace zavilo
