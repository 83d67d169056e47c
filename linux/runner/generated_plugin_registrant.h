#pragma once
// Registers the native plugins the runner ships with the view's registry.

#include "engine/library_opening.h"
#include "engine/plugin_registry.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace zavilo::runner {

// The runner's plugin libraries in one library directory, one per kind in
// the order of zavilo::engine::kPluginKinds, each opened by its file name
// once for the process by whichever thread asks first: the program does not
// link them, so the loader maps them on its own thread while GTK starts.
class PluginLibraries {
 public:
  explicit PluginLibraries(const std::filesystem::path& directory);

  // The libraries beside the running program (its project's library
  // directory), shared by the process.
  static PluginLibraries& ofRunningProgram();

  // In registration order, for a thread that opens them ahead.
  const std::vector<std::shared_ptr<engine::LibraryOpening>>& openings() const { return openings_; }

  // Registers each kind, in order, through the registration function of its
  // library, waiting for a library only while it is still opening. A library
  // that does not open or lacks its function is named in a log line on
  // stderr and its kind stays unregistered; the others register.
  void registerWith(engine::PluginRegistry& registry) const;

 private:
  std::vector<std::shared_ptr<engine::LibraryOpening>> openings_;
};

}  // namespace zavilo::runner

// Registers the plugins of the libraries beside the running program
// (PluginLibraries::ofRunningProgram). The view is realized in its
// application window by then.
void fl_register_plugins(zavilo::engine::PluginRegistry& registry);
