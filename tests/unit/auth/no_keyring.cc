// Every test of this program runs with a session bus address that leads
// nowhere, so libsecret fails at once and the owner-only file is used: no
// test ever reads or writes the user's real keyring, even when it is run
// from a desktop session.

#include <glib.h>

namespace {

const bool kKeyringOutOfReach = [] {
  g_setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zavilo-tests-bus", TRUE);
  return true;
}();

}  // namespace
