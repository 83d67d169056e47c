#pragma once
// The suites of this folder that need a display (the test command runs them
// under Xvfb) check that the folder's environment could start GTK on it.

#include <gtest/gtest.h>
#include <gdk/gdk.h>

namespace zavilo::testing {

inline void iniciarGtk() {
  ASSERT_NE(gdk_display_get_default(), nullptr) << "GTK needs a display (run under Xvfb)";
}

}  // namespace zavilo::testing
