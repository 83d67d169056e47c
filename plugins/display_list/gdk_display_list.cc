/*
 * Lists the attached monitors by asking GDK afresh at each call. Nothing is cached, so a monitor
 * plugged in or removed shows up on the caller's next call.
 */
#include "plugins/display_list/display_list_plugin.h"

#include "plugins/display_list/display_list.h"

#include <gdk/gdk.h>

namespace zavilo::plugins {
namespace {

// Turns origin and size into edges: x 1920 with width 1280 gives 1920 and 3200.
Limites limitesDe(const GdkRectangle& area) {
  return {double(area.x), double(area.y), double(area.x + area.width), double(area.y + area.height)};
}

// The monitors of the default GDK display, in logical pixels.
class GdkDisplayList : public DisplayList {
 public:
  std::vector<Pantalla> getAllDisplays() const override {
    std::vector<Pantalla> pantallas;
    GdkDisplay* display = gdk_display_get_default();
    // Without a default display the list is empty, not an error.
    if (display == nullptr) return pantallas;
    const int count = gdk_display_get_n_monitors(display);
    for (int i = 0; i < count; ++i) {
      GdkMonitor* monitor = gdk_display_get_monitor(display, i);
      GdkRectangle geometry{}, workarea{};
      gdk_monitor_get_geometry(monitor, &geometry);
      gdk_monitor_get_workarea(monitor, &workarea);
      Pantalla pantalla{limitesDe(geometry), std::nullopt};
      // An empty work area counts as not reported and leaves visible unset.
      if (workarea.width > 0 && workarea.height > 0) pantalla.visible = limitesDe(workarea);
      pantallas.push_back(pantalla);
    }
    return pantallas;
  }
};

}  // namespace
}  // namespace zavilo::plugins

void display_list_plugin_register_with_registrar(zavilo::engine::PluginRegistrar& registrar) {
  registrar.publish(std::make_shared<zavilo::plugins::GdkDisplayList>());
}
