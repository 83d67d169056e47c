#include "core/desktop/gtk_desktop_window.h"

#include <gtest/gtest.h>
#include <gtkmm/main.h>

#include "support/main_loop_pump.h"

namespace zavilo {
namespace {

class GtkDesktopWindowTest : public ::testing::Test {
 protected:
  // Only this suite needs a display; the other desktop tests run without one.
  static void SetUpTestSuite() {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "GTK needs a display (run under Xvfb)";
    Gtk::Main::init_gtkmm_internals();
  }

  Gtk::Window window;
  GtkDesktopWindow desktop{window};
  int closes = 0;
};

TEST_F(GtkDesktopWindowTest, WhilePreventCloseIsOnTheCloseButtonOnlyReportsTheRequest) {
  desktop.onClose([this] { ++closes; });
  desktop.show();
  desktop.setPreventClose(true);
  ASSERT_TRUE(testing::pumpUntil([&] { return window.get_mapped(); }));
  window.close();
  ASSERT_TRUE(testing::pumpUntil([&] { return closes == 1; }));
  EXPECT_TRUE(desktop.isVisible());

  desktop.setPreventClose(false);
  window.close();
  ASSERT_TRUE(testing::pumpUntil([&] { return !desktop.isVisible(); }));
  EXPECT_EQ(closes, 1);
}

TEST_F(GtkDesktopWindowTest, HidingAndShowingFollowTheWindow) {
  desktop.show();
  EXPECT_TRUE(desktop.isVisible());
  desktop.hide();
  EXPECT_FALSE(desktop.isVisible());
  EXPECT_FALSE(desktop.isFocused());
}

}  // namespace
}  // namespace zavilo
