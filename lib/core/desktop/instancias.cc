// The process-wide desktop services, each created on first use over the
// platform's implementation of its interface.

#include "core/desktop/desktop_notifier.h"
#include "core/desktop/libnotify_service.h"
#include "core/desktop/status_notifier_tray.h"
#include "core/desktop/tray_service.h"
#include "core/preferences/preferences.h"
#include "engine/project.h"

#include <glib.h>

namespace zavilo {

DesktopNotifier& DesktopNotifier::instance() {
  static LibnotifyService service(g_get_user_runtime_dir());
  static DesktopNotifier notifier(service, Preferences::instance());
  return notifier;
}

TrayService& TrayService::instance() {
  // The tray icons ship in the bundle's data folder, beside the program.
  static StatusNotifierTray tray(engine::Project::ofRunningProgram({}).dataDirectory());
  static TrayService service(tray, Preferences::instance());
  return service;
}

}  // namespace zavilo
