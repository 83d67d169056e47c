#pragma once
// What the desktop services need of the application's one window: queries,
// show/hide/focus, closing turned into hiding (prevent-close) and the window's
// focus and close events. The GTK window implements it; tests use a double.

#include <functional>

namespace zavilo {

// The window as the tray and the notifier see it. Calls may throw when the
// window is gone.
class DesktopWindow {
 public:
  virtual ~DesktopWindow() = default;

  virtual bool isFocused() = 0;
  virtual bool isVisible() = 0;
  virtual void show() = 0;
  virtual void focus() = 0;
  virtual void hide() = 0;
  // Ends the window for good; with the last window gone the program ends.
  virtual void destroy() = 0;

  // While on, the close button only raises the close event.
  virtual void setPreventClose(bool on) = 0;
  virtual bool isPreventClose() = 0;

  // The window events: the window gained focus; the user asked to close it.
  virtual void onFocus(std::function<void()> listener) = 0;
  virtual void onClose(std::function<void()> listener) = 0;
};

}  // namespace zavilo
