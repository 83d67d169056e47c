#pragma once
// A StatusNotifierWatcher on the test's private bus: it owns the watcher's
// name while it lives and records every item registered with it.

#include <string>
#include <vector>

#include <gio/gio.h>

namespace zavilo::testing {

class FakeStatusNotifierWatcher {
 public:
  // Owns the name on `connection` and waits until the bus confirms it.
  explicit FakeStatusNotifierWatcher(GDBusConnection* connection);
  ~FakeStatusNotifierWatcher();
  FakeStatusNotifierWatcher(const FakeStatusNotifierWatcher&) = delete;
  FakeStatusNotifierWatcher& operator=(const FakeStatusNotifierWatcher&) = delete;

  // The services registered so far, as the items named them.
  const std::vector<std::string>& items() const { return items_; }

 private:
  static void onMethod(GDBusConnection*, const char* sender, const char*, const char*, const char* method,
                       GVariant* parameters, GDBusMethodInvocation* invocation, void* data);

  GDBusConnection* connection_;
  unsigned registration_ = 0;
  unsigned owner_ = 0;
  bool owned_ = false;
  std::vector<std::string> items_;
};

// Calls `method` of the item `busName` at `path` with `args` from `connection`
// without blocking the main loop the item may run on; false on failure.
bool callOnBus(GDBusConnection* connection, const std::string& busName, const std::string& path,
               const std::string& interface, const std::string& method, GVariant* args);

}  // namespace zavilo::testing
