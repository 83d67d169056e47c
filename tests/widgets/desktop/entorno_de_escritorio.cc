// The order every test program of this folder starts in: GTK on the test
// command's display first (when there is one), then the private session bus.
// The bus must come before anything that could reach the user's own bus
// (libsoup's proxy lookup does), and it unsets DISPLAY, so GTK goes first.
// Settings stay in memory: the tests neither read nor write the user's, and
// the settings service the proxy lookup would start never meets the private
// bus (it ended the test program with SIGTERM at exit).

#include <gtest/gtest.h>
#include <gtkmm/main.h>

#include "support/carpetas_privadas.h"
#include "support/private_bus.h"

namespace {

class EntornoDeEscritorio : public ::testing::Environment {
 public:
  void SetUp() override {
    zavilo::testing::usarCarpetasPrivadas();
    g_setenv("GSETTINGS_BACKEND", "memory", TRUE);
    if (gtk_init_check(nullptr, nullptr)) Gtk::Main::init_gtkmm_internals();
    zavilo::testing::PrivateSessionBus::shared();
  }
};

const ::testing::Environment* const kEntorno = ::testing::AddGlobalTestEnvironment(new EntornoDeEscritorio);

}  // namespace
