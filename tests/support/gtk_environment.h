#pragma once
// Starts GTK once for a widget test program (on the test command's Xvfb
// display): include it in the program's test files; the registration is
// one inline variable, so it runs once however many files include it.

#include <gtest/gtest.h>
#include <gtkmm/main.h>

namespace zavilo::testing {

class GtkEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "GTK needs a display (run under Xvfb)";
    Gtk::Main::init_gtkmm_internals();
  }
};

inline ::testing::Environment* const kGtkEnvironment = ::testing::AddGlobalTestEnvironment(new GtkEnvironment);

}  // namespace zavilo::testing
