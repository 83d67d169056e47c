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

#include <memory>

namespace zavilo::engine {

// The widget the runner puts into its window and the application fills.
class View : public Gtk::EventBox {
  struct Holds;

 public:
  // Keeps the window from showing while the application still brings in
  // what its first root must show. Released when destroyed or by
  // `release()`; outliving the view is harmless.
  class ShowHold {
   public:
    ShowHold() = default;
    ShowHold(ShowHold&& other) noexcept = default;
    ShowHold& operator=(ShowHold&& other) noexcept;
    ShowHold(const ShowHold&) = delete;
    ShowHold& operator=(const ShowHold&) = delete;
    ~ShowHold() { release(); }

    // Lets the window show, if no other hold is left; once only.
    void release();
    bool held() const { return !holds_.expired(); }

   private:
    friend class View;
    explicit ShowHold(std::weak_ptr<Holds> holds) : holds_(std::move(holds)) {}
    std::weak_ptr<Holds> holds_;
  };

  explicit View(Project project);
  ~View() override;

  const Project& project() const { return project_; }
  PluginRegistry& registry() { return registry_; }

  // Painted behind the root; transparent until set.
  void setBackgroundColor(const Gdk::RGBA& color);

  // Puts the application's root widget in the view, replacing any earlier
  // one the way a container replaces its child.
  void setRoot(Gtk::Widget& root);

  // Holds the showing back until the hold is released. Taken before or
  // after the first root; one taken once the window was asked for holds
  // nothing.
  ShowHold holdShowing();

  // Emitted once, when the first root is in the view and no hold is left:
  // the window has something to show now, and its first frame is laid out
  // and drawn where it is shown, in the window itself.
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
  // Asks for the window once the first root is in and nothing holds it.
  void readyIfFree();

  Project project_;
  PluginRegistry registry_;
  Gdk::RGBA background_;
  bool hasRoot_ = false;
  bool rootReadySent_ = false;
  std::shared_ptr<Holds> holds_;
  bool hasFirstFrame_ = false;
  // The frame clock of the frame that first drew the root, until it ends.
  GdkFrameClock* clock_ = nullptr;
  gulong afterPaint_ = 0;
  sigc::signal<void()> rootReady_;
  sigc::signal<void()> firstFrame_;
};

}  // namespace zavilo::engine
