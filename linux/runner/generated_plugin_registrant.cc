#include "generated_plugin_registrant.h"

#include "engine/project.h"

#include <cstdio>
#include <string>

namespace zavilo::runner {

// Registered in the order of kPluginKinds: the clipboard plugins find the
// engine context registered before them. Each kind's library and its
// registration function are named after the kind, by the build
// (plugins/CMakeLists.txt) and by the kind's header.
PluginLibraries::PluginLibraries(const std::filesystem::path& directory) {
  openings_.reserve(engine::kPluginKinds.size());
  for (const engine::PluginKindName& kind : engine::kPluginKinds) {
    const std::string name(kind.registrarName);
    openings_.push_back(std::make_shared<engine::LibraryOpening>(directory / ("libzavilo_" + name + "_plugin.so"),
                                                                 "el plugin " + name,
                                                                 name + "_plugin_register_with_registrar"));
  }
}

PluginLibraries& PluginLibraries::ofRunningProgram() {
  static PluginLibraries libraries(engine::Project::ofRunningProgram({}).libraryDirectory());
  return libraries;
}

void PluginLibraries::registerWith(engine::PluginRegistry& registry) const {
  for (std::size_t i = 0; i < openings_.size(); ++i) {
    const engine::LibraryOpening::Result& opened = openings_[i]->open();
    if (opened.function == nullptr) {
      // Each path that needs the plugin gives up with a line of its own.
      std::fprintf(stderr, "[plugins] %s\n", opened.error.c_str());
      continue;
    }
    // The registrar lives for this one registration.
    engine::PluginRegistrar registrar = registry.registrarFor(engine::kPluginKinds[i].kind);
    reinterpret_cast<engine::PluginRegistration*>(opened.function)(registrar);
  }
}

}  // namespace zavilo::runner

void fl_register_plugins(zavilo::engine::PluginRegistry& registry) {
  zavilo::runner::PluginLibraries::ofRunningProgram().registerWith(registry);
}
