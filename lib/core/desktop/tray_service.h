#pragma once
// The application in the system tray: closing the window hides it there, a
// click on the icon brings it back, and only the menu's "Salir de Zavilo"
// quits. The first hide tells the user, once, that the application still
// runs. Without a tray nothing is intercepted and the close button quits.

#include <functional>
#include <string>
#include <vector>

#include "core/runtime/task.h"
#include "plugins/system_tray/system_tray.h"
#include "plugins/window_manager/window_manager.h"

namespace zavilo {

class Preferences;

// The process's tray service, over the runner's tray and window plugins.
class TrayService : private plugins::OyenteDeVentana {
 public:
  using Aviso = std::function<void(const std::string& title, const std::string& body)>;

  static constexpr const char* kPreferencia = "zavilo_aviso_bandeja";
  static constexpr const char* kTitulo = "Zavilo sigue abierto";
  static constexpr const char* kCuerpo =
      "Quedó en la bandeja del sistema y te va a avisar los mensajes nuevos. Para salir, usá «Salir de "
      "Zavilo» en el menú de su ícono.";

  TrayService(plugins::SystemTray& tray, Preferences& preferences);
  ~TrayService() override;
  TrayService(const TrayService&) = delete;
  TrayService& operator=(const TrayService&) = delete;

  // The one tray service of the process, over the tray plugin (a tray that
  // is never there when the registry has none).
  static TrayService& instance();

  // The notice of the first hide (start-up gives `DesktopNotifier::avisar`).
  void setAviso(Aviso aviso) { aviso_ = std::move(aviso); }

  // Once per process. Tray failures are logged and leave the close button
  // quitting; only a failing window call reaches the caller.
  Task<> init(plugins::WindowManager& window);

  // Switches the icon (the notifier's unread badge); errors are ignored.
  void setIcon(const std::string& asset);

  void onTrayMenuItemClick(const std::string& key);
  void onWindowClose() override;

  bool enLaBandeja() const { return listening_; }
  static const std::vector<plugins::ItemDeBandeja>& menu();

 private:
  void restore();
  void avisarLaPrimeraVez();

  plugins::SystemTray& tray_;
  Preferences& preferences_;
  plugins::WindowManager* window_ = nullptr;
  Aviso aviso_;
  bool initialised_ = false;
  bool listening_ = false;
};

}  // namespace zavilo
