#include "engine/plugin_registry.h"

#include <algorithm>
#include <utility>

namespace zavilo::engine {

// Anchors the base's vtable and type information in the engine, so that a
// cast in zavilo_app agrees with a plugin built into another library.
Plugin::~Plugin() = default;

std::string_view registrarName(PluginKind kind) {
  const auto* entry = std::find_if(kPluginKinds.begin(), kPluginKinds.end(),
                                   [kind](const PluginKindName& each) { return each.kind == kind; });
  return entry->registrarName;
}

PluginRegistrar::PluginRegistrar(PluginRegistry& registry, std::string name)
    : registry_(registry), name_(std::move(name)) {}

View& PluginRegistrar::view() const { return registry_.view(); }

void PluginRegistrar::publish(std::shared_ptr<Plugin> implementation) {
  registry_.plugins_.insert_or_assign(name_, std::move(implementation));
}

PluginRegistrar PluginRegistry::registrarFor(std::string name) {
  return PluginRegistrar(*this, std::move(name));
}

PluginRegistrar PluginRegistry::registrarFor(PluginKind kind) {
  return registrarFor(std::string(registrarName(kind)));
}

std::shared_ptr<Plugin> PluginRegistry::find(std::string_view name) const {
  const auto found = plugins_.find(name);
  return found == plugins_.end() ? nullptr : found->second;
}

}  // namespace zavilo::engine
