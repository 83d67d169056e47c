#include "plugins/time_zone_name/time_zone_name_plugin.h"

#include "plugins/time_zone_name/time_zone_name.h"

#include <glib.h>

namespace zavilo::plugins {
namespace {

// GLib's local zone: TZ when set, else the system's own (/etc/localtime).
class GlibTimeZoneName : public TimeZoneName {
 public:
  std::string localTimeZone() const override {
    GTimeZone* zona = g_time_zone_new_local();
    std::string nombre = g_time_zone_get_identifier(zona);
    g_time_zone_unref(zona);
    return nombre;
  }
};

}  // namespace
}  // namespace zavilo::plugins

void time_zone_name_plugin_register_with_registrar(zavilo::engine::PluginRegistrar& registrar) {
  registrar.publish(std::make_shared<zavilo::plugins::GlibTimeZoneName>());
}
