#include "engine/view.h"

#include <gdkmm/general.h>
#include <gtkmm/window.h>

#include <utility>

namespace zavilo::engine {

View::View(Project project)
    : project_(std::move(project)),
      registry_(*this),
      background_("rgba(0,0,0,0)"),
      stage_([this](Gtk::Widget& root) { mountFirstFrame(root); }) {}

View::~View() = default;

void View::setBackgroundColor(const Gdk::RGBA& color) {
  background_ = color;
  queue_draw();
}

void View::setRoot(Gtk::Widget& root) {
  if (!hasFirstFrame_) {
    stage_.stage(root, firstFrameSize());
    return;
  }
  if (get_child() != nullptr) remove();
  add(root);
}

void View::mountFirstFrame(Gtk::Widget& root) {
  add(root);
  hasFirstFrame_ = true;
  firstFrame_.emit();
}

// The size the root will most likely get once the window shows: the view's
// own size when it already has one, else the default size of its window.
FrameSize View::firstFrameSize() {
  FrameSize size;
  if (get_mapped()) {
    size.width = get_allocated_width();
    size.height = get_allocated_height();
    return size;
  }
  Gtk::Widget* top = get_toplevel();
  if (auto* window = dynamic_cast<Gtk::Window*>(top); window != nullptr && top->get_is_toplevel()) {
    window->get_default_size(size.width, size.height);
  }
  return size;
}

bool View::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  Gdk::Cairo::set_source_rgba(cr, background_);
  cr->paint();
  return Gtk::EventBox::on_draw(cr);
}

}  // namespace zavilo::engine
