/*
 * Hands an address to the desktop's default application through GIO and turns a failure into a C++
 * exception.
 */
#include "plugins/url_launcher/url_launcher_plugin.h"

#include "core/runtime/gerror_failure.h"
#include "plugins/url_launcher/url_launcher.h"

#include <gio/gio.h>

namespace zavilo::plugins {
namespace {

class GioUrlLauncher : public UrlLauncher {
 public:
  void launch(const std::string& uri) override {
    GError* error = nullptr;
    // GIO fills `error` when the call returns false, so the throw has a reason to carry.
    if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) throwGError(error);
  }
};

}  // namespace
}  // namespace zavilo::plugins

void url_launcher_plugin_register_with_registrar(zavilo::engine::PluginRegistrar& registrar) {
  registrar.publish(std::make_shared<zavilo::plugins::GioUrlLauncher>());
}
