#pragma once
// The system tray as the tray service uses it: an icon with a tooltip and a
// context menu, and the user's presses and menu clicks reported back. The
// runner publishes a StatusNotifierItem under "system_tray".

#include <functional>
#include <string>
#include <vector>

#include "core/runtime/task.h"
#include "engine/plugin_registry.h"

namespace zavilo::plugins {

// One entry of the tray's context menu; a separator has no key.
struct ItemDeBandeja {
  std::string key;
  std::string label;
  bool separator = false;
  bool operator==(const ItemDeBandeja&) const = default;
};

// What the user did on the tray icon.
struct OyenteDeBandeja {
  std::function<void()> primaryPress;
  std::function<void()> secondaryPress;
  std::function<void(const std::string& key)> menuClick;
};

// The first icon set puts the item in the tray and fails when there is no
// tray to put it in. An icon is named by its asset path in the bundle.
class SystemTray : public engine::Plugin {
 public:
  virtual Task<> setIcon(std::string asset) = 0;
  virtual void setToolTip(const std::string& text) = 0;
  virtual void setContextMenu(const std::vector<ItemDeBandeja>& items) = 0;
  virtual void popUpContextMenu() = 0;
  // Takes the item out of the tray.
  virtual void destroy() = 0;
  virtual void setListener(OyenteDeBandeja listener) = 0;
};

}  // namespace zavilo::plugins
