#pragma once
// The application's GTK window as the desktop services see it.

#include <functional>
#include <vector>

#include <gtkmm/window.h>

#include "core/desktop/desktop_window.h"

namespace zavilo {

// `DesktopWindow` over a Gtk::Window that outlives it. Destroying takes the
// window out of its application, so the application's run ends with it.
class GtkDesktopWindow : public DesktopWindow {
 public:
  explicit GtkDesktopWindow(Gtk::Window& window);

  bool isFocused() override { return window_.is_active(); }
  bool isVisible() override { return window_.get_visible(); }
  void show() override { window_.show(); }
  void focus() override { window_.present(); }
  void hide() override { window_.hide(); }
  void destroy() override;
  void setPreventClose(bool on) override { preventClose_ = on; }
  bool isPreventClose() override { return preventClose_; }
  void onFocus(std::function<void()> listener) override { focusListeners_.push_back(std::move(listener)); }
  void onClose(std::function<void()> listener) override { closeListeners_.push_back(std::move(listener)); }

 private:
  Gtk::Window& window_;
  bool preventClose_ = false;
  std::vector<std::function<void()>> focusListeners_;
  std::vector<std::function<void()>> closeListeners_;
};

}  // namespace zavilo
