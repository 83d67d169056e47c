#include "engine/view.h"

#include <gdkmm/general.h>

#include <utility>

namespace zavilo::engine {

// The holds a view has handed out; a hold reaches its view through this,
// and finds none once the view is gone.
struct View::Holds {
  View* view;
  int count = 0;
};

View::ShowHold& View::ShowHold::operator=(ShowHold&& other) noexcept {
  if (this != &other) {
    release();
    holds_ = std::move(other.holds_);
  }
  return *this;
}

void View::ShowHold::release() {
  std::shared_ptr<Holds> holds = std::exchange(holds_, {}).lock();
  if (!holds) return;
  --holds->count;
  holds->view->readyIfFree();
}

View::View(Project project)
    : project_(std::move(project)),
      registry_(*this),
      background_("rgba(0,0,0,0)"),
      holds_(std::make_shared<Holds>(Holds{this})) {}

View::~View() { stopWatching(); }

View::ShowHold View::holdShowing() {
  if (rootReadySent_) return {};
  ++holds_->count;
  return ShowHold(holds_);
}

void View::setBackgroundColor(const Gdk::RGBA& color) {
  background_ = color;
  queue_draw();
}

void View::setRoot(Gtk::Widget& root) {
  if (get_child() != nullptr) remove();
  add(root);
  hasRoot_ = true;
  readyIfFree();
}

void View::readyIfFree() {
  if (!hasRoot_ || holds_->count > 0 || std::exchange(rootReadySent_, true)) return;
  // The root goes straight into the window it is shown in: laid out, styled
  // and realized once, where it stays.
  rootReady_.emit();
}

bool View::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  Gdk::Cairo::set_source_rgba(cr, background_);
  cr->paint();
  const bool handled = Gtk::EventBox::on_draw(cr);
  // The first frame is the one that drew a root; it ends once the whole
  // window has been painted, which the frame clock tells after its paint.
  if (hasRoot_ && !hasFirstFrame_ && clock_ == nullptr && get_mapped()) {
    if (GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(gobj())); clock != nullptr) {
      clock_ = GDK_FRAME_CLOCK(g_object_ref(clock));
      afterPaint_ = g_signal_connect(clock_, "after-paint", G_CALLBACK(&View::onAfterPaint), this);
    }
  }
  return handled;
}

void View::onAfterPaint(GdkFrameClock*, gpointer self) {
  auto* view = static_cast<View*>(self);
  view->stopWatching();
  view->hasFirstFrame_ = true;
  view->firstFrame_.emit();
}

void View::stopWatching() {
  if (clock_ == nullptr) return;
  g_signal_handler_disconnect(clock_, afterPaint_);
  g_object_unref(clock_);
  clock_ = nullptr;
  afterPaint_ = 0;
}

}  // namespace zavilo::engine
