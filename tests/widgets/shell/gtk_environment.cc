// Starts GTK once for this test program; the shell's tests run on the test
// command's Xvfb display.

#include "widget_support/arnes.h"

#include <gtest/gtest.h>

namespace {

class GtkEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(zavilo::testing::iniciarGtk()) << "GTK needs a display (run under Xvfb)"; }
};

const ::testing::Environment* const kGtk = ::testing::AddGlobalTestEnvironment(new GtkEnvironment);

}  // namespace
