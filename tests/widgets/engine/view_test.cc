/*
 * Covers a view's life in its window: the request to show the window, the first frame, the tokens
 * that delay showing, and the painted background. A hidden window with a realized view is the
 * common start, and a counter of draws lets tests wait for real frames instead of for time.
 * Setting a root triggers the request to show once no token holds it back, and the first frame is
 * reported after the root has been drawn.
 */
#include "engine/view.h"

#include "support/main_loop_pump.h"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zavilo::engine {
namespace {

using zavilo::testing::pumpUntil;

// A hidden window holding a realized view, as the runner builds it.
class ViewTest : public ::testing::Test {
 protected:
  // The window is declared before the view and takes it over here; the view is a managed widget,
  // so the fixture keeps only a reference.
  ViewTest() : view_(*Gtk::make_managed<View>(Project(".", {}))) {
    window_.set_default_size(320, 240);
    view_.show();
    window_.add(view_);
    // Realizes the view, and with it the window, without showing either on screen.
    gtk_widget_realize(GTK_WIDGET(view_.gobj()));
    // Connected to run before the view's own drawing, and the false result lets that drawing go
    // on, so counting does not alter what is painted.
    view_.signal_draw().connect(
        [this](const Cairo::RefPtr<Cairo::Context>&) {
          ++viewDraws_;
          return false;
        },
        false);
  }

  // Shows the window and lets the view be drawn `frames` more times.
  void showAndDraw(int frames) {
    window_.show();
    for (int frame = 0; frame < frames; ++frame) {
      // Waits for each frame in turn, because GTK merges draw requests made close together: three
      // in a row could end in a single draw.
      const int before = viewDraws_;
      view_.queue_draw();
      ASSERT_TRUE(pumpUntil([&] { return viewDraws_ > before; }));
    }
  }

  Gtk::Window window_;
  View& view_;
  int viewDraws_ = 0;
};

TEST_F(ViewTest, TheFirstRootAsksForTheWindowAndItsFirstFrameIsDrawnThere) {
  Gtk::Label& root = *Gtk::make_managed<Gtk::Label>("Hola");
  root.show();
  std::optional<Gdk::Rectangle> firstDraw;
  bool mappedAtFirstDraw = false;
  root.signal_draw().connect([&](const Cairo::RefPtr<Cairo::Context>&) {
    // Only the first draw is recorded; later ones would overwrite the size and the mapped state
    // being checked.
    if (!firstDraw) {
      firstDraw = root.get_allocation();
      mappedAtFirstDraw = window_.get_mapped();
    }
    return false;
  });
  int ready = 0;
  bool rootInViewWhenReady = false;
  // Connected before the root is set, because the signal fires within that call, as the count of 1
  // right after it shows.
  view_.signal_root_ready().connect([&] {
    ++ready;
    rootInViewWhenReady = root.get_parent() == &view_;
    // As the runner does: the window shows with the root in it.
    window_.show();
  });
  int frames = 0;
  bool drawnAtFirstFrame = false;
  view_.signal_first_frame().connect([&] {
    ++frames;
    drawnAtFirstFrame = firstDraw.has_value();
  });

  view_.setRoot(root);
  EXPECT_EQ(ready, 1);
  EXPECT_TRUE(rootInViewWhenReady);
  EXPECT_EQ(frames, 0) << "nothing is drawn before the window shows";
  ASSERT_TRUE(pumpUntil([&] { return frames > 0; }));

  EXPECT_TRUE(view_.hasFirstFrame());
  EXPECT_TRUE(drawnAtFirstFrame);
  EXPECT_TRUE(mappedAtFirstDraw) << "the root is first drawn in the shown window";
  ASSERT_TRUE(firstDraw.has_value());
  // The size given to the window in the fixture, so the root was not first drawn at a smaller size
  // and then laid out again.
  EXPECT_EQ(firstDraw->get_width(), 320) << "the first frame is laid out at the window's size";
  EXPECT_EQ(firstDraw->get_height(), 240);

  // Further frames, and then a second root, must leave both counts at 1: the two signals belong to
  // the start alone.
  showAndDraw(3);
  Gtk::Box& next = *Gtk::make_managed<Gtk::Box>();
  next.show();
  view_.setRoot(next);
  EXPECT_EQ(next.get_parent(), &view_) << "a later root goes straight in";
  showAndDraw(2);
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(frames, 1);
}

TEST_F(ViewTest, NoFirstFrameWithoutARoot) {
  int frames = 0, ready = 0;
  view_.signal_first_frame().connect([&] { ++frames; });
  view_.signal_root_ready().connect([&] { ++ready; });

  // The view really is drawn three times here, so the zero counts below are due to the missing
  // root and not to a lack of frames.
  showAndDraw(3);

  EXPECT_EQ(frames, 0);
  EXPECT_EQ(ready, 0);
  EXPECT_FALSE(view_.hasFirstFrame());
}

// A start's steps and, after each, whether the window was asked for yet.
enum class Step { holdA, holdB, root, releaseA, releaseB, dropA, releaseAAgain, moveBIntoA };
// The expected string is read beside the steps: in "001" the request to show comes with the third
// step.
struct HoldCase {
  std::string name;
  std::vector<Step> steps;
  std::string readyAfterEach;  // one '0' or '1' per step
};
void PrintTo(const HoldCase& each, std::ostream* out) { *out << each.name; }

class ViewHoldTest : public ViewTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(ViewHoldTest, TheWindowIsAskedForOnceTheRootIsInAndNothingHoldsIt) {
  Gtk::Label& root = *Gtk::make_managed<Gtk::Label>("Hola");
  root.show();
  int ready = 0;
  view_.signal_root_ready().connect([&] { ++ready; });
  // The first token is optional so that a step can destroy it without releasing it; the other
  // starts out holding nothing until its step assigns it.
  std::optional<View::ShowHold> a;
  View::ShowHold b;
  std::string seen;
  for (Step step : GetParam().steps) {
    switch (step) {
      case Step::holdA: a = view_.holdShowing(); break;
      case Step::holdB: b = view_.holdShowing(); break;
      case Step::root: view_.setRoot(root); break;
      // Steps that use the first token need an earlier step that took it, since the optional is
      // empty until then.
      case Step::releaseA: a->release(); break;
      case Step::releaseB: b.release(); break;
      case Step::dropA: a.reset(); break;
      case Step::releaseAAgain: a->release(); break;
      // Assigning over a token gives up the hold it had and takes the other's, so one hold is left
      // and the first token now owns it.
      case Step::moveBIntoA: *a = std::move(b); break;
    }
    // Records whether the request has been made so far, not how often; the count is checked after
    // the loop.
    seen += ready == 0 ? '0' : '1';
  }
  EXPECT_EQ(seen, GetParam().readyAfterEach);
  EXPECT_LE(ready, 1);
}

// With two holds, the root and the first release still give 0 and only the last release gives 1.
// Releasing the same token twice must not count for the other one, hence the sixth step. A hold
// taken after the request cannot withdraw it, so that case reads 1 throughout.
INSTANTIATE_TEST_SUITE_P(
    Holds, ViewHoldTest,
    ::testing::Values(HoldCase{"no_hold", {Step::root}, "1"},
                      HoldCase{"released_before_the_root", {Step::holdA, Step::releaseA, Step::root}, "001"},
                      HoldCase{"released_after_the_root", {Step::holdA, Step::root, Step::releaseA}, "001"},
                      HoldCase{"taken_after_the_root", {Step::root, Step::holdA, Step::releaseA}, "111"},
                      HoldCase{"two_holds", {Step::holdA, Step::holdB, Step::root, Step::releaseA, Step::releaseB},
                               "00001"},
                      HoldCase{"released_twice_still_waits_for_the_other",
                               {Step::holdA, Step::holdB, Step::root, Step::releaseA, Step::releaseAAgain,
                                Step::releaseB},
                               "000001"},
                      HoldCase{"a_token_dropped", {Step::holdA, Step::root, Step::dropA}, "001"},
                      HoldCase{"a_token_moved_over_another",
                               {Step::holdA, Step::holdB, Step::root, Step::moveBIntoA, Step::releaseA}, "00001"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ViewTest, AHoldOutlivingItsViewIsHarmless) {
  View::ShowHold hold;
  {
    // Owned by a plain pointer and not by a window, so it is destroyed at the end of the block
    // while the token lives on.
    auto other = std::make_unique<View>(Project(".", {}));
    hold = other->holdShowing();
    EXPECT_TRUE(hold.held());
  }
  // The token notices that its view is gone, and releasing it then does nothing.
  EXPECT_FALSE(hold.held());
  hold.release();
}

struct BackgroundCase {
  std::string name;
  std::optional<std::string> color;  // none: never set
  uint32_t pixel;                    // premultiplied ARGB, as cairo stores it
};
void PrintTo(const BackgroundCase& each, std::ostream* out) { *out << each.name; }

class ViewBackgroundTest : public ViewTest, public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(ViewBackgroundTest, PaintsItsBackground) {
  if (GetParam().color) view_.setBackgroundColor(Gdk::RGBA(*GetParam().color));
  // Gives the view its size of 320 by 240 before it is drawn by hand into a surface of the same
  // size.
  showAndDraw(1);

  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 320, 240);
  gtk_widget_draw(GTK_WIDGET(view_.gobj()), Cairo::Context::create(surface)->cobj());
  // Cairo may still have drawing pending; flushing finishes it before the pixels are read
  // directly.
  surface->flush();
  // Row 120 and column 160 are the middle of the surface. The stride is in bytes, so the row is
  // found first and only then read as 32-bit pixels.
  const auto* row = surface->get_data() + 120 * surface->get_stride();
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(row)[160], GetParam().pixel);
}

// Premultiplied means each color is scaled by its alpha: half-transparent blue has alpha 0x80 and
// blue 0xff halved to 0x80, giving 0x80000080. With no color set, the cleared surface stays at 0.
INSTANTIATE_TEST_SUITE_P(Colors, ViewBackgroundTest,
                         ::testing::Values(BackgroundCase{"unset", std::nullopt, 0x00000000},
                                           BackgroundCase{"black", "#000000", 0xff000000},
                                           BackgroundCase{"red", "#ff0000", 0xffff0000},
                                           BackgroundCase{"half_blue", "rgba(0,0,255,0.5)", 0x80000080}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace zavilo::engine
