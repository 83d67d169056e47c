#pragma once
// The runner's native plugins as the application reaches them: the plugin
// registry of the view the application runs in. The entry sets it before
// anything asks, and with it the core's own ways out to the desktop (opening
// links and files, recording) go through the plugins. Tests set a registry of
// their own, with fakes or real plugins in it.

#include <memory>

#include "engine/plugin_registry.h"

namespace zavilo {

// The registry from now on; null for none, and every plugin is then missing.
// The registry must outlive its use.
void usarPluginsDe(engine::PluginRegistry* registry);
engine::PluginRegistry* registroDePlugins();

// The plugin of `kind` when the registry holds one that implements
// `Interface`; null otherwise.
template <class Interface>
std::shared_ptr<Interface> pluginDe(engine::PluginKind kind) {
  engine::PluginRegistry* registry = registroDePlugins();
  return registry ? registry->lookup<Interface>(kind) : nullptr;
}

}  // namespace zavilo
