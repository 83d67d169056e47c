#pragma once
// The tray as a StatusNotifierItem on the session bus, registered with the
// desktop's StatusNotifierWatcher, its menu exported through libdbusmenu.
// The icons are files named by their asset path under `assetsRoot`; the item
// gives the tray their folder and name.

#include <filesystem>
#include <string>
#include <vector>

#include "plugins/system_tray/system_tray.h"

typedef struct _GDBusConnection GDBusConnection;
typedef struct _DbusmenuServer DbusmenuServer;

namespace zavilo::plugins {

// `SystemTray` over D-Bus. Without a watcher on the bus, `setIcon` fails.
class StatusNotifierTray : public SystemTray {
 public:
  static constexpr const char* kItemPath = "/StatusNotifierItem";
  static constexpr const char* kMenuPath = "/MenuBar";

  explicit StatusNotifierTray(std::filesystem::path assetsRoot);
  ~StatusNotifierTray() override;
  StatusNotifierTray(const StatusNotifierTray&) = delete;
  StatusNotifierTray& operator=(const StatusNotifierTray&) = delete;

  Task<> setIcon(std::string asset) override;
  void setToolTip(const std::string& text) override;
  void setContextMenu(const std::vector<ItemDeBandeja>& items) override;
  // The tray host draws the exported menu itself on a secondary click.
  void popUpContextMenu() override {}
  void destroy() override;
  void setListener(OyenteDeBandeja listener) override { listener_ = std::move(listener); }

  // The bus name the item was registered under (empty before).
  const std::string& busName() const { return busName_; }

 private:
  struct Bus;
  void exportItem();
  void emit(const char* signal);
  void onMethod(const std::string& method);

  std::filesystem::path assetsRoot_;
  std::string iconName_;
  std::string iconThemePath_;
  std::string toolTip_;
  std::string busName_;
  OyenteDeBandeja listener_;
  GDBusConnection* connection_ = nullptr;
  unsigned registration_ = 0;
  DbusmenuServer* menu_ = nullptr;
  bool registered_ = false;
};

}  // namespace zavilo::plugins
