#pragma once
// Window management as the application sees it: the one top-level window's
// bounds, state, title, minimum size, the close it may hold back, moves and
// the window menu driven by the window system, and the events it reports.
// The runner publishes the GTK implementation under "window_manager".

#include "engine/plugin_registry.h"

namespace zavilo::plugins {

// A rectangle in logical pixels by its edges.
struct Limites {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  double width() const { return right - left; }
  double height() const { return bottom - top; }
  bool operator==(const Limites&) const = default;
};

// Told of the window's changes; every handler does nothing unless overridden.
class OyenteDeVentana {
 public:
  virtual ~OyenteDeVentana() = default;
  virtual void onWindowMoved() {}
  virtual void onWindowResized() {}
  virtual void onWindowMaximize() {}
  virtual void onWindowUnmaximize() {}
  virtual void onWindowEnterFullScreen() {}
  virtual void onWindowLeaveFullScreen() {}
  virtual void onWindowFocus() {}
  virtual void onWindowBlur() {}
  // The user asked to close while closing is held back.
  virtual void onWindowClose() {}
};

// The application window, reached through the plugin registry.
class WindowManager : public engine::Plugin {
 public:
  // Idempotent; the window is known from the view the plugin serves.
  virtual void ensureInitialized() = 0;

  virtual void setTitle(const std::string& title) = 0;
  // `pixelRatio` is the device pixel ratio the size was measured in.
  virtual void setMinimumSize(double width, double height, double pixelRatio) = 0;
  virtual double devicePixelRatio() const = 0;
  virtual Limites getBounds() const = 0;
  virtual void setBounds(const Limites& bounds) = 0;

  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void focus() = 0;
  virtual void maximize() = 0;
  virtual void unmaximize() = 0;
  virtual void minimize() = 0;
  // Closes for good unless closing is held back; then it only tells the listeners.
  virtual void close() = 0;
  // Holds back the window system's close: the listeners get onWindowClose instead.
  virtual void setPreventClose(bool prevent) = 0;
  virtual bool isPreventClose() const = 0;
  // Ends the process's window even while closing is held back.
  virtual void destroy() = 0;

  // Lets the window system move the window with the pointer from now on.
  virtual void startDragging() = 0;
  // The window system's own window menu at the pointer.
  virtual void popUpWindowMenu() = 0;

  virtual bool isMaximized() const = 0;
  virtual bool isFullScreen() const = 0;
  virtual bool isFocused() const = 0;
  virtual bool isVisible() const = 0;

  // A listener stays registered until removed; it must outlive its registration.
  virtual void addListener(OyenteDeVentana& listener) = 0;
  virtual void removeListener(OyenteDeVentana& listener) = 0;
};

}  // namespace zavilo::plugins
