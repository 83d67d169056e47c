/*
 * Registers the plugins on its own view's registry after keeping the process's current one, which
 * the destructor puts back.
 */
#include "widget_support/plugins_del_runner.h"

#include "core/desktop/plugins_del_proceso.h"
#include "generated_plugin_registrant.h"

namespace zavilo::testing {

PluginsDelRunner::PluginsDelRunner() : view_(engine::Project(".", {})), anteriores_(registroDePlugins()) {
  fl_register_plugins(view_.registry());
  usarPluginsDe(&view_.registry());
}

PluginsDelRunner::~PluginsDelRunner() { usarPluginsDe(anteriores_); }

}  // namespace zavilo::testing
