#pragma once
// The host widget of the application: it holds the application's root
// widget, paints the background behind it, owns the plugin registry, and
// tells the window when to show and when the first frame is on screen.

#include "engine/plugin_registry.h"
#include "engine/project.h"

#include <gdkmm/rgba.h>
#include <gtkmm/eventbox.h>
#include <sigc++/sigc++.h>

#include <gdk/gdk.h>

namespace zavilo::engine {

// The widget the runner puts into its window and the application fills.
class View : public Gtk::EventBox {
 public:
  explicit View(Project project);
  ~View() override;

  const Project& project() const { return project_; }
  PluginRegistry& registry() { return registry_; }

  // Painted behind the root; transparent until set.
  void setBackgroundColor(const Gdk::RGBA& color);

  // Puts the application's root widget in the view, replacing any earlier
  // one the way a container replaces its child.
  void setRoot(Gtk::Widget& root);

  // Emitted once, when the first root goes into the view: the window has
  // something to show now, and its first frame is laid out and drawn where
  // it is shown, in the window itself.
  sigc::signal<void()>& signal_root_ready() { return rootReady_; }

  // Emitted once, after the first frame of a root has been drawn in the
  // shown window.
  sigc::signal<void()>& signal_first_frame() { return firstFrame_; }
  bool hasFirstFrame() const { return hasFirstFrame_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  static void onAfterPaint(GdkFrameClock* clock, gpointer self);
  void stopWatching();

  Project project_;
  PluginRegistry registry_;
  Gdk::RGBA background_;
  bool hasRoot_ = false;
  bool hasFirstFrame_ = false;
  // The frame clock of the frame that first drew the root, until it ends.
  GdkFrameClock* clock_ = nullptr;
  gulong afterPaint_ = 0;
  sigc::signal<void()> rootReady_;
  sigc::signal<void()> firstFrame_;
};

}  // namespace zavilo::engine
