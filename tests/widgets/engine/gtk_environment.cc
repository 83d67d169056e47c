// Starts GTK once for this test program; the widget tests run on the test
// command's Xvfb display.

#include <gtest/gtest.h>
#include <gtkmm/main.h>

namespace {

class GtkEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "GTK needs a display (run under Xvfb)";
    Gtk::Main::init_gtkmm_internals();
  }
};

const ::testing::Environment* const kGtk = ::testing::AddGlobalTestEnvironment(new GtkEnvironment);

}  // namespace
