/*
 * Checks a GtkDesktopWindow against a real Gtk::Window on the test display: what the close button
 * does with and without prevention, and that visibility follows show and hide.
 */
#include "core/desktop/gtk_desktop_window.h"

#include <gtest/gtest.h>

#include "support/main_loop_pump.h"
#include "widgets/desktop/gtk_en_pantalla.h"

namespace zavilo {
namespace {

class GtkDesktopWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::iniciarGtk(); }

  Gtk::Window window;
  GtkDesktopWindow desktop{window};
  int closes = 0;
};

TEST_F(GtkDesktopWindowTest, WhilePreventCloseIsOnTheCloseButtonOnlyReportsTheRequest) {
  desktop.onClose([this] { ++closes; });
  desktop.show();
  desktop.setPreventClose(true);
  // Closing has to wait until the window is mapped, as GTK ignores a close on an unrealized
  // window. The close request itself is delivered later by the main loop, hence the pumping after
  // each one.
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
