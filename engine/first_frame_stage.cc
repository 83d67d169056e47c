#include "engine/first_frame_stage.h"

#include <utility>

namespace zavilo::engine {

FirstFrameStage::FirstFrameStage(sigc::slot<void(Gtk::Widget&)> drawn) : drawn_(std::move(drawn)) {
  // Runs after the window's own handler, when the children have been drawn.
  window_.signal_draw().connect(
      [this](const Cairo::RefPtr<Cairo::Context>&) {
        painted_ = true;
        return false;
      },
      true);
}

FirstFrameStage::~FirstFrameStage() { stopWatching(); }

void FirstFrameStage::stage(Gtk::Widget& widget, FrameSize size) {
  if (window_.get_child() != nullptr) window_.remove();
  painted_ = false;
  window_.set_default_size(size.width, size.height);
  window_.add(widget);
  window_.show();
  if (clock_ == nullptr) {
    clock_ = GDK_FRAME_CLOCK(g_object_ref(gtk_widget_get_frame_clock(GTK_WIDGET(window_.gobj()))));
    afterPaint_ = g_signal_connect(clock_, "after-paint", G_CALLBACK(&FirstFrameStage::onAfterPaint), this);
  }
  window_.queue_draw();
}

void FirstFrameStage::onAfterPaint(GdkFrameClock*, gpointer self) {
  auto* stage = static_cast<FirstFrameStage*>(self);
  // A frame may end with layout only; the first frame is the one that drew.
  if (stage->painted_) stage->handBack();
}

void FirstFrameStage::handBack() {
  stopWatching();
  Gtk::Widget* widget = window_.get_child();
  // The stage may hold the only reference; keep the widget alive across the move.
  widget->reference();
  window_.remove();
  window_.hide();
  drawn_(*widget);
  widget->unreference();
}

void FirstFrameStage::stopWatching() {
  if (clock_ == nullptr) return;
  g_signal_handler_disconnect(clock_, afterPaint_);
  g_object_unref(clock_);
  clock_ = nullptr;
  afterPaint_ = 0;
}

}  // namespace zavilo::engine
