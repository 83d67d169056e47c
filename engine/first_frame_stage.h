#pragma once
// Draws a widget once in an off-screen window, so that the window it is
// meant for can be shown with its content already laid out and painted.

#include <gtkmm/offscreenwindow.h>
#include <sigc++/sigc++.h>

#include <gdk/gdk.h>

namespace zavilo::engine {

// A size in pixels; -1 in either side means the natural size.
struct FrameSize {
  int width = -1;
  int height = -1;
};

// Holds one widget off-screen until its first complete draw, then hands it
// back out of the off-screen window. GTK paints nothing inside a window that
// is not shown, so this is how a hidden window gets its first frame.
class FirstFrameStage {
 public:
  // `drawn` receives the widget, already taken out of the stage.
  explicit FirstFrameStage(sigc::slot<void(Gtk::Widget&)> drawn);
  ~FirstFrameStage();
  FirstFrameStage(const FirstFrameStage&) = delete;
  FirstFrameStage& operator=(const FirstFrameStage&) = delete;

  // Lays out `widget` at `size` and draws it.
  // A widget staged before is dropped, as a container drops a replaced child.
  void stage(Gtk::Widget& widget, FrameSize size);

 private:
  static void onAfterPaint(GdkFrameClock* clock, gpointer self);
  void handBack();
  void stopWatching();

  sigc::slot<void(Gtk::Widget&)> drawn_;
  Gtk::OffscreenWindow window_;
  bool painted_ = false;
  GdkFrameClock* clock_ = nullptr;
  gulong afterPaint_ = 0;
};

}  // namespace zavilo::engine
