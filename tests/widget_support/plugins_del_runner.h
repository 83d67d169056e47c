#pragma once
// The runner's own plugins for a test: registered as the runner registers
// them, for a view of the test's own outside any application window (so
// without the application-access plugin), and set as the process's plugins
// while the object lives; the plugins set before come back after it. GTK
// must be up first.

#include "engine/view.h"

namespace zavilo::testing {

class PluginsDelRunner {
 public:
  PluginsDelRunner();
  ~PluginsDelRunner();
  PluginsDelRunner(const PluginsDelRunner&) = delete;
  PluginsDelRunner& operator=(const PluginsDelRunner&) = delete;

  engine::PluginRegistry& registry() { return view_.registry(); }

 private:
  engine::View view_;
  engine::PluginRegistry* anteriores_;
};

}  // namespace zavilo::testing
