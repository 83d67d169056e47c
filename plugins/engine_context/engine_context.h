#pragma once
// The engine's own objects, for the plugins that work beside its view (the
// clipboard plugins): the view, and the display it is shown on. The runner
// publishes them under "engine_context".

#include "core/runtime/debug_log.h"
#include "engine/plugin_registry.h"
#include "engine/view.h"

#include <gdkmm/display.h>

#include <memory>

namespace zavilo::plugins {

class EngineContext : public engine::Plugin {
 public:
  virtual engine::View& view() const = 0;
  // The display of the view's window; the default display while it has none.
  virtual Glib::RefPtr<Gdk::Display> display() const = 0;
};

// Publishes an `Implementation` made over the engine context registered
// before it; without one nothing is published, and a line says why.
template <class Implementation>
void publishOverEngineContext(engine::PluginRegistrar& registrar) {
  auto context = registrar.view().registry().lookup<EngineContext>(engine::PluginKind::EngineContext);
  if (!context) {
    debugLog("[" + registrar.name() + "] ", "sin el contexto del motor: no se publica");
    return;
  }
  registrar.publish(std::make_shared<Implementation>(std::move(context)));
}

}  // namespace zavilo::plugins
