// The process-wide desktop services, each created on first use over the
// platform's implementation of its interface. They are never destroyed: the
// window they listen to goes first, when the run ends.

#include <stdexcept>

#include "core/desktop/desktop_notifier.h"
#include "core/desktop/libnotify_service.h"
#include "core/desktop/plugins_del_proceso.h"
#include "core/desktop/tray_service.h"
#include "core/preferences/preferences.h"

#include <glib.h>

namespace zavilo {
namespace {

// What the tray service gets when the registry has no tray plugin: a tray
// that is never there, so the close button keeps quitting.
class SinBandeja : public plugins::SystemTray {
 public:
  Task<> setIcon(std::string) override {
    throw std::runtime_error("falta el plugin system_tray");
    co_return;
  }
  void setToolTip(const std::string&) override {}
  void setContextMenu(const std::vector<plugins::ItemDeBandeja>&) override {}
  void popUpContextMenu() override {}
  void destroy() override {}
  void setListener(plugins::OyenteDeBandeja) override {}
};

}  // namespace

DesktopNotifier& DesktopNotifier::instance() {
  static auto* service = new LibnotifyService(g_get_user_runtime_dir());
  static auto* notifier = new DesktopNotifier(*service, Preferences::instance());
  return *notifier;
}

TrayService& TrayService::instance() {
  static std::shared_ptr<plugins::SystemTray> tray = [] {
    std::shared_ptr<plugins::SystemTray> plugin = pluginDe<plugins::SystemTray>(engine::PluginKind::SystemTray);
    return plugin ? plugin : std::make_shared<SinBandeja>();
  }();
  static auto* service = new TrayService(*tray, Preferences::instance());
  return *service;
}

}  // namespace zavilo
