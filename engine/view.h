#pragma once
// The host widget of the application: it holds the application's root
// widget, paints the background behind it, owns the plugin registry, and
// tells the window when the first frame is ready.

#include "engine/first_frame_stage.h"
#include "engine/plugin_registry.h"
#include "engine/project.h"

#include <gdkmm/rgba.h>
#include <gtkmm/eventbox.h>
#include <sigc++/sigc++.h>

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
  // one the way a container replaces its child. Until the first frame the
  // root is laid out and drawn off-screen (at the window's default size), so
  // the window can stay hidden until there is something to show.
  void setRoot(Gtk::Widget& root);

  // Emitted once, after the first complete draw of a root; the root is in
  // the view by then.
  sigc::signal<void()>& signal_first_frame() { return firstFrame_; }
  bool hasFirstFrame() const { return hasFirstFrame_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void mountFirstFrame(Gtk::Widget& root);
  FrameSize firstFrameSize();

  Project project_;
  PluginRegistry registry_;
  Gdk::RGBA background_;
  FirstFrameStage stage_;
  bool hasFirstFrame_ = false;
  sigc::signal<void()> firstFrame_;
};

}  // namespace zavilo::engine
